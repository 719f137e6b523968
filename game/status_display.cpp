/*
 * Draws the play-time status display from the game's shared variables, without changing them.
 * DrawHud runs one helper per element in a fixed order and puts the blinking pause text last.
 * Through g_IconFont, letters and digits select pictures, while g_TextFont writes readable text.
 * Blinking depends only on g_FrameCount, so blinking texts go on and off together.
 */
#include "game/status_display.h"

#include "framework/graphics.h"
#include "game/hooks.h"
#include "game/sprite_font.h"
#include "game/state.h"

namespace {

constexpr int kCell = 16;
constexpr int kHitPointsPerCell = 5;
constexpr std::uint32_t kFramesPerSecond = 60;
constexpr int kBannerFrames = 120;
constexpr std::uint16_t kLastNumberedStage = 10;

// Blinking texts show in the first half of every second.
bool BlinkVisible() {
    return g_FrameCount % 60 < 30;
}

void DrawLives() {
    for (int i = 0; i < g_Lives; ++i) g_IconFont.Printf(kCell * i, 0, "A");
}

void DrawHearts() {
    // With a maximum of 5 and 3 hit points left, this gives three ":" cells, then two "0" cells.
    for (int i = 0; i < g_PlayerMaxHp; ++i)
        g_IconFont.Printf(kCell * i, 16, i < g_PlayerHp ? ":" : "0");
}

void DrawBossBar() {
    // Only a negative value hides the bar; at 0 hit points the "B" and a row of empty cells still
    // show.
    if (g_BossHp < 0) return;
    g_IconFont.Printf(304, 0, "B");
    const int full = g_BossHp / kHitPointsPerCell;
    const int cells = g_BossMaxHp / kHitPointsPerCell;
    for (int i = 0; i < cells; ++i) {
        // The row is right-aligned: 40 maximum hit points give 8 cells, the first 128 pixels from
        // the right edge. With 23 left, cells 0 to 3 are full and cell 4 prints (23 - 20) * 2 = 6.
        const int x = SCREEN_WIDTH - kCell * (cells - i);
        if (i < full) {
            g_IconFont.Printf(x, 16, ":");
        } else if (i == full) {
            // The part-filled cell: "0", "2", "4", "6" or "8" by the hit points left over.
            g_IconFont.Printf(x, 16, "%d", (g_BossHp - kHitPointsPerCell * full) * 2);
        } else {
            g_IconFont.Printf(x, 16, "0");
        }
    }
}

void DrawWeapon() {
    struct Picture {
        int srcX, srcY;
    };
    constexpr Picture kPictures[] = {{64, 192}, {64, 224}, {112, 192}};  // knife, star, caltrop
    // Weapon values past the table draw no picture, which keeps the index in range.
    if (g_Weapon >= sizeof kPictures / sizeof kPictures[0]) return;
    const Picture& picture = kPictures[g_Weapon];
    g_Graphics.effect.DrawSprite(TEX_FONT, 0, 26, picture.srcX, picture.srcY, 48, 32, 0);
}

void DrawBanners() {
    // The banner shows on stage frames 1 to 119.
    if (g_StageFrame > 0 && g_StageFrame < kBannerFrames) {
        if (g_Stage <= kLastNumberedStage) {
            g_TextFont.Printf(72, 112, " STAGE  %d ", g_Stage);
        } else {
            g_TextFont.Printf(120, 112, "EXTRA");
        }
    }
    if (g_GameState == GAME_STAGE_CLEAR) g_TextFont.Printf(72, 112, "STAGE CLEAR");
}

void DrawTimer() {
    if (g_TimerDisplay == 0) return;
    std::uint32_t time = 0;
    if (g_EndingMode == 0) {
        // The running time is steady during play and blinks in other states.
        if (g_GameState != GAME_PLAY && !BlinkVisible()) return;
        time = g_RunTime;
    } else {
        if (g_ClearTime == 0 || !BlinkVisible()) return;
        time = g_ClearTime;
    }
    // 7530 frames are 125 seconds, shown as 2:05.
    const std::uint32_t seconds = time / kFramesPerSecond;
    g_IconFont.Printf(0, 224, "T");
    g_TextFont.Printf(16, 224, "%u:%02u", seconds / 60, seconds % 60);
}

}  // namespace

void DrawHud() {
    DrawLives();
    DrawHearts();
    DrawBossBar();
    DrawWeapon();
    DrawBanners();
    DrawTimer();
    if (g_GameState == GAME_PAUSE && BlinkVisible()) g_TextFont.Printf(120, 88, "PAUSE");
}
