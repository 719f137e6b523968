/*
 * Moves the camera, adds the wave to it and draws the map from the result. UpdateCamera works on a
 * local copy that passes through automatic scrolling, following, clamping and barriers in that
 * order, and only then reaches the globals. The scroll directions found first tell the later steps
 * which moves to leave alone. UpdateWave turns the camera into g_ViewX and g_ViewY, which DrawMap
 * reads, so it has to run before the drawing.
 */
#include "game/camera.h"

#include "framework/graphics.h"
#include "game/angle_tables.h"
#include "game/collision.h"
#include "game/hooks.h"
#include "game/state.h"

std::uint32_t g_WaveClock = 0;

namespace {

constexpr int kProbeRows = 16;
constexpr int kProbeColumns = 11;
constexpr int kWaveProbeRows = 10;
constexpr int kWaveProbeColumns = 12;
constexpr int kMapDrawRows = 10;
constexpr int kMapDrawColumns = 12;

std::uint16_t Cell(std::uint32_t x, std::uint32_t y) {
    return static_cast<std::uint16_t>(GetMapTile(x, y));
}

// Gates the slow scroll: a step every second frame, half a pixel per frame on average.
bool EvenFrame() {
    return g_FrameCount % 2 == 0;
}
// Gates the fast scroll: frames 0 and 1 of each three move, frame 2 rests.
bool TwoOfThreeFrames() {
    return g_FrameCount % 3 < 2;
}

struct Camera {
    std::uint32_t x;
    std::uint32_t y;
};

// -1 means up or left, 1 means down or right, 0 means no marker drives that axis.
struct ScrollDirections {
    int vertical = 0;
    int horizontal = 0;
};

// One pixel at most per frame, away from where the camera stood at entry.
ScrollDirections AutoScroll(Camera& cam) {
    ScrollDirections dir;
    const Camera start = cam;
    // The probes reach from 0 to 320 pixels across and 0 to 240 down. If opposite markers are both
    // in reach, the one probed later wins, because each test only skips its own direction.
    for (int r = 0; r < kProbeRows; ++r) {
        for (int c = 0; c < kProbeColumns; ++c) {
            const std::uint32_t px = cam.x + 32 * c;
            const std::uint32_t py = cam.y + 16 * r;
            if (dir.vertical != -1) {
                const std::uint16_t cell = Cell(px, py);
                if (cell == MARK_FAST_SCROLL_UP) {
                    if (TwoOfThreeFrames()) cam.y = start.y - 1;
                    // Set on resting frames too, so that Follow does not pull the camera back
                    // between two scroll steps.
                    dir.vertical = -1;
                } else if (cell == MARK_SCROLL_UP) {
                    if (EvenFrame()) cam.y = start.y - 1;
                    dir.vertical = -1;
                }
            }
            if (dir.horizontal != -1) {
                const std::uint16_t cell = Cell(cam.x + 32 * c, cam.y + 16 * r);
                if (cell == MARK_FAST_SCROLL_LEFT) {
                    if (TwoOfThreeFrames()) cam.x = start.x - 1;
                    dir.horizontal = -1;
                } else if (cell == MARK_SCROLL_LEFT) {
                    if (EvenFrame()) cam.x = start.x - 1;
                    dir.horizontal = -1;
                }
            }
            // Down and right markers are looked for 16 pixels higher, from 16 above the camera's
            // top to 224 below it.
            if (dir.vertical != 1) {
                const std::uint16_t cell = Cell(cam.x + 32 * c, cam.y + 16 * r - 16);
                if (cell == MARK_FAST_SCROLL_DOWN) {
                    if (TwoOfThreeFrames()) cam.y = start.y + 1;
                    dir.vertical = 1;
                } else if (cell == MARK_SCROLL_DOWN) {
                    if (EvenFrame()) cam.y = start.y + 1;
                    dir.vertical = 1;
                }
            }
            if (dir.horizontal != 1) {
                const std::uint16_t cell = Cell(cam.x + 32 * c, cam.y + 16 * r - 16);
                if (cell == MARK_FAST_SCROLL_RIGHT) {
                    if (TwoOfThreeFrames()) cam.x = start.x + 1;
                    dir.horizontal = 1;
                } else if (cell == MARK_SCROLL_RIGHT) {
                    if (EvenFrame()) cam.x = start.x + 1;
                    dir.horizontal = 1;
                }
            }
        }
    }
    return dir;
}

// Holds the player between screen x 128 and 144 and screen y 88 and 136.
void Follow(Camera& cam, const CObject& player, const ScrollDirections& dir) {
    const std::uint32_t px = player.x >> 8;
    const std::uint32_t py = player.y >> 8;
    // Only a rightward scroll suspends the horizontal follow, while either vertical scroll
    // suspends the vertical one.
    if (dir.horizontal != 1) {
        if (px < cam.x + 128) cam.x = px - 128;
        // With the camera at 100 and the player at 300, 300 exceeds 244 and the camera goes to
        // 156.
        if (px > cam.x + 144) cam.x = px - 144;
    }
    if (dir.vertical == 0) {
        if (py < cam.y + 88) cam.y = py - 88;
        if (py > cam.y + 136) cam.y = py - 136;
    }
}

void ClampToMap(Camera& cam) {
    // A camera left of or above the map has wrapped round: a player at pixel 100 gives 100 - 128,
    // a huge unsigned number, which becomes 0 here.
    if (cam.x > 0x7FFFFFFF) cam.x = 0;
    if (cam.y > 0x7FFFFFFF) cam.y = 0;
    // The furthest position at which the screen still ends at the map's edge, held signed in 64
    // bits so that the subtraction cannot wrap.
    const std::int64_t maxX = static_cast<std::int64_t>(g_MapWidth) * 32 - SCREEN_WIDTH;
    const std::int64_t maxY = static_cast<std::int64_t>(g_MapHeight) * 32 - SCREEN_HEIGHT;
    if (static_cast<std::int64_t>(cam.x) > maxX) cam.x = static_cast<std::uint32_t>(maxX);
    if (static_cast<std::int64_t>(cam.y) > maxY) cam.y = static_cast<std::uint32_t>(maxY);
}

// A barrier push walks at most the whole map; a map that is barrier all the way round (which
// no stage is) would otherwise hold the frame for ever.
std::uint32_t BarrierLimit() {
    // In pixels, 32 to a cell: a map of 100 by 20 cells allows 3904 steps.
    return (static_cast<std::uint32_t>(g_MapWidth) + g_MapHeight + 2) * 32;
}

// Steps the camera pixel by pixel until the probe in hand has left its barrier cell; later probes
// start from the moved camera. An axis already scrolling one way is not pushed that way as well.
// This runs after the clamp, so barriers have the last word on the position.
void PushOutOfBarriers(Camera& cam, const ScrollDirections& dir) {
    const std::uint32_t limit = BarrierLimit();
    for (int r = 0; r < kProbeRows; ++r) {
        for (int c = 0; c < kProbeColumns; ++c) {
            if (dir.vertical != -1) {
                for (std::uint32_t n = 0;
                     n < limit && Cell(cam.x + 32 * c, cam.y + 16 * r) == MARK_BARRIER_UP; ++n)
                    --cam.y;
            }
            if (dir.horizontal != -1) {
                for (std::uint32_t n = 0;
                     n < limit && Cell(cam.x + 32 * c, cam.y + 16 * r) == MARK_BARRIER_LEFT; ++n)
                    --cam.x;
            }
        }
    }
    // The second pass goes backwards from the bottom right and probes 15 pixels higher, so its
    // rows span 15 above the camera's top to 225 below it.
    for (int r = kProbeRows - 1; r >= 0; --r) {
        for (int c = kProbeColumns - 1; c >= 0; --c) {
            if (dir.vertical != 1) {
                for (std::uint32_t n = 0;
                     n < limit && Cell(cam.x + 32 * c, cam.y + 16 * r - 15) == MARK_BARRIER_DOWN;
                     ++n)
                    ++cam.y;
            }
            if (dir.horizontal != 1) {
                for (std::uint32_t n = 0;
                     n < limit && Cell(cam.x + 32 * c, cam.y + 16 * r - 15) == MARK_BARRIER_RIGHT;
                     ++n)
                    ++cam.x;
            }
        }
    }
}

// Reads the camera position, not the view, so the wave does not shift its own probes. With several
// markers in reach, the last one probed decides.
void PickWaveMode() {
    for (int r = 0; r < kWaveProbeRows; ++r) {
        for (int c = 0; c < kWaveProbeColumns; ++c) {
            const std::uint16_t cell = Cell(g_CameraX + 32 * c, g_CameraY + 16 * r);
            if (cell == MARK_WAVE_FLAT) {
                // Only the flat marker restarts the clock. A marker in reach is read on every
                // update, so a restart for the low or high wave would hold it at its first step.
                SetWaveMode(WAVE_FLAT);
            } else if (cell == MARK_WAVE_LOW) {
                g_WaveMode = WAVE_LOW;
            } else if (cell == MARK_WAVE_HIGH) {
                g_WaveMode = WAVE_HIGH;
            }
        }
    }
}

}  // namespace

void UpdateCamera(CObject* player) {
    // A fade-out freezes everything here, the wave included.
    if (g_FadeOutLevel != 0) return;
    if (player == nullptr || player->deathTimer != 0) {
        if (player != nullptr) player->scrollDir = 0;
        UpdateWave();
        return;
    }
    Camera cam{g_CameraX, g_CameraY};
    ScrollDirections dir;
    // During a fade-in, or before the camera has a position, the directions stay 0 and Follow is
    // free to place the camera straight at the player.
    if (g_FadeInLevel == 0 && g_CameraX != CAMERA_UNSET) dir = AutoScroll(cam);
    Follow(cam, *player, dir);
    ClampToMap(cam);
    PushOutOfBarriers(cam, dir);
    g_CameraX = cam.x;
    g_CameraY = cam.y;
    player->scrollDir = static_cast<std::int16_t>(dir.horizontal);
    // Comes after the globals are written, because the view is built from them.
    UpdateWave();
}

void SetWaveMode(std::uint16_t mode) {
    g_WaveMode = mode;
    g_WaveClock = 0;
}

void UpdateWave() {
    g_PrevWaveX = g_WaveX;
    g_PrevWaveY = g_WaveY;
    PickWaveMode();
    switch (g_WaveMode) {
        case WAVE_NONE:
            // The offsets keep their values for this update; the flat mode clears them at the next
            // one if no marker changes it.
            g_WaveMode = WAVE_FLAT;
            break;
        case WAVE_FLAT:
            g_WaveX = 0;
            g_WaveY = 0;
            break;
        case WAVE_LOW:
        case WAVE_HIGH: {
            const int amplitude = g_WaveMode == WAVE_LOW ? 8 : 24;
            // One swell lasts 512 updates, and each of the 256 sine steps is used twice.
            const int sine = g_SinTable[(g_WaveClock % 512) / 2];
            // The offset is never positive, so the wave only lifts the view: by 0 to 16 pixels
            // when low, 0 to 48 when high. The largest value, -24 * 512 = -12288, fits in 16 bits.
            g_WaveY = static_cast<std::int16_t>(-amplitude * (256 + sine));
            break;
        }
        default:
            break;
    }
    ++g_WaveClock;
    g_ViewX = g_CameraX + static_cast<std::uint32_t>(g_WaveX >> 8);
    g_ViewY = g_CameraY + static_cast<std::uint32_t>(g_WaveY >> 8);
}

void DrawMap() {
    const std::uint32_t cells = static_cast<std::uint32_t>(g_MapWidth) * g_MapHeight;
    if (g_Map == nullptr) return;
    const int offsetX = static_cast<int>(g_ViewX % 32);
    const int offsetY = static_cast<int>(g_ViewY % 32);
    for (int r = 0; r < kMapDrawRows; ++r) {
        for (int c = 0; c < kMapDrawColumns; ++c) {
            // The first row and column lie off the screen; -1 wraps and is skipped or drawn
            // where nobody sees it.
            const std::uint32_t column = g_ViewX / 32 + c - 1;
            // With the view at y 100, r = 1 gives map row 3, drawn at y -4 because offsetY is 4.
            const std::uint32_t row = g_ViewY / 32 + r - 1;
            const std::uint32_t index = column + row * g_MapWidth;
            if (index >= cells) continue;
            const std::uint16_t v = g_Map[index];
            if (v < FIRST_DRAWN_TILE) continue;
            // The tile sheet is 32 tiles wide: tile 70 is column 6 of row 2, taken from 192, 64.
            g_Graphics.effect.DrawSprite(TEX_TILES, (c - 1) * 32 - offsetX, (r - 1) * 32 - offsetY,
                                         (v % 32) * 32, (v / 32) * 32, 32, 32, 0);
        }
    }
}
