/*
 * Renders whole stages to PNG files by moving the view over the map in steps of one screen and
 * copying each frame read back into one large image. WriteStage loads a stage, spawns its objects
 * and updates them once, then DrawWindow draws each window with no further update, so the objects
 * stay put from one window to the next. All of this works on the game's own globals, whose stage
 * and camera are left changed.
 */
#include "stage_picture.h"

#include <cstdio>
#include <filesystem>

#include "framework/d3d.h"
#include "framework/graphics.h"
#include "game/camera.h"
#include "game/object_pool.h"
#include "game/sprite_font.h"
#include "game/stage.h"
#include "game/state.h"
#include "image.h"
#include "platform/testing.h"
#include "png_writer.h"

namespace stagerun {
namespace {

constexpr std::uint32_t kClearColor = 0xFF304858;
constexpr std::uint32_t kMarkColor = 0xFFFFE000;

// The cells the game never draws but that steer the camera or the platforms, tinted by what
// they do and labelled with their value: barriers red, auto-scroll blue, waves cyan, the
// reverse mark magenta.
void MarkCells() {
    // Rounds down to the cell holding the view's corner. With g_ViewY at 240 the first row is 7,
    // which starts at 224 and is drawn at y -16; the extra row and column in the loops cover the
    // far edge.
    const std::uint32_t firstCol = g_ViewX / 32, firstRow = g_ViewY / 32;
    for (std::uint32_t row = firstRow; row <= firstRow + SCREEN_HEIGHT / 32 + 1; ++row) {
        for (std::uint32_t col = firstCol; col <= firstCol + SCREEN_WIDTH / 32 + 1; ++col) {
            if (col >= g_MapWidth || row >= g_MapHeight) continue;
            const std::uint16_t v = g_Map[col + row * g_MapWidth];
            if (v == 0 || (v > 17 && v != 32)) continue;
            // Only 1 to 17 and 32 get this far: 3 is red, 9 blue, 16 cyan, and the last branch is
            // left for 32.
            const std::uint32_t color = v <= 4    ? 0x60FF2020
                                        : v <= 14 ? 0x602060FF
                                        : v <= 17 ? 0x6020E0E0
                                                  : 0x60FF20FF;
            const int x = static_cast<int>(col * 32 - g_ViewX);
            const int y = static_cast<int>(row * 32 - g_ViewY);
            // One pixel is left free on each side, so neighbouring cells of the same value stay
            // distinct.
            g_Graphics.effect.FillRect(x + 1, y + 1, 30, 30, color, color, color, color);
            g_TextFont.Printf(x + 4, y + 8, "%u", v);
        }
    }
}

void MarkObjects() {
    for (const CObject& o : g_Objects) {
        if (o.kind == 0) continue;
        // Object positions are in 1/256 pixel: an x of 89600 is pixel 350, which is 30 in a window
        // starting at 320.
        const int x = static_cast<int>((o.x >> 8) - g_ViewX);
        const int y = static_cast<int>((o.y >> 8) - g_ViewY);
        // The margin keeps marks and labels that cross a window's edge: each of the two windows
        // draws its own part.
        if (x < -64 || y < -64 || x > SCREEN_WIDTH + 64 || y > SCREEN_HEIGHT + 64) continue;
        g_Graphics.effect.FillRect(x - 2, y - 4, 4, 4, kMarkColor, kMarkColor, kMarkColor,
                                   kMarkColor);
        g_TextFont.Printf(x - 8, y - 20, "%u", o.kind);
    }
}

// One 320x240 window of the map at (x, y), drawn and read back.
const std::vector<std::uint32_t>& DrawWindow(std::uint32_t x, std::uint32_t y) {
    // Set before any drawing, since the marks subtract g_ViewX and g_ViewY.
    g_CameraX = g_ViewX = x;
    g_CameraY = g_ViewY = y;
    IDirect3DDevice9* device = CXD3D::g_pDevice;
    device->Clear(0, nullptr, D3DCLEAR_TARGET, kClearColor, 1.0f, 0);
    if (SUCCEEDED(device->BeginScene())) {
        DrawMap();
        MarkCells();
        // A stage's bottom strip follows the screen, not the map: drawn in every window it
        // would stripe the whole picture, so the picture leaves it out.
        const std::uint16_t stage = g_Stage;
        g_Stage = 0;
        DrawObjects();
        // Put back so that the next window's DrawMap sees the real stage.
        g_Stage = stage;
        MarkObjects();
        device->EndScene();
    }
    device->Present(nullptr, nullptr, nullptr, nullptr);
    return platform::testing::LastFrame();
}

bool WriteStage(const std::string& folder, std::uint16_t stage) {
    LoadStage(stage);
    SpawnStageObjects();
    UpdateObjects();
    const int width = g_MapWidth * 32, height = g_MapHeight * 32;
    assetgen::Image image(width, height, assetgen::Rgb{});
    DrawWindow(0, 0);  // the first draw of every record only sets its sprite up
    for (int top = 0; top < height; top += SCREEN_HEIGHT) {
        for (int left = 0; left < width; left += SCREEN_WIDTH) {
            // The pixels are used up before the next DrawWindow call, which draws a new frame.
            const std::vector<std::uint32_t>& pixels =
                DrawWindow(static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(top));
            const int w = platform::testing::LastFrameWidth();
            // Windows at the right and bottom may reach past the map. A map 1120 pixels wide has
            // its last window at 960, and only 160 of its columns are copied.
            for (int y = 0; y < SCREEN_HEIGHT && top + y < height; ++y) {
                for (int x = 0; x < SCREEN_WIDTH && left + x < width; ++x) {
                    // Rows are stepped by the frame's own width. The top byte is dropped:
                    // 0xFF304858 gives red 0x30, green 0x48, blue 0x58.
                    const std::uint32_t p = pixels[static_cast<std::size_t>(y) * w + x];
                    image.Set(left + x, top + y,
                              assetgen::Rgb{static_cast<std::uint8_t>(p >> 16),
                                            static_cast<std::uint8_t>(p >> 8),
                                            static_cast<std::uint8_t>(p)});
                }
            }
        }
    }
    char name[32];
    std::snprintf(name, sizeof name, "stage%02u.png", stage);
    const std::string path = (std::filesystem::path(folder) / name).string();
    if (!assetgen::WritePng(path, image)) {
        std::fprintf(stderr, "%s: cannot write\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

}  // namespace

bool WriteStagePictures(const std::string& folder, std::uint16_t only) {
    std::error_code error;
    // The error is not looked at: a folder that exists already is fine, and one that cannot be
    // made shows up when WritePng fails.
    std::filesystem::create_directories(folder, error);
    bool ok = true;
    for (std::uint16_t stage = 1; stage <= STAGE_COUNT; ++stage) {
        // WriteStage stands before `ok`, so a failed stage does not keep the later ones from being
        // written.
        if (only == 0 || only == stage) ok = WriteStage(folder, stage) && ok;
    }
    return ok;
}

}  // namespace stagerun
