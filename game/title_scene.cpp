/*
 * Runs and draws the title as a state machine on g_TitleState. Update goes from TITLE_INIT through
 * the key prompt to the menu, whose choice leads to the game, the set-up scene or the end of the
 * program. Each of these exits starts a fade and then waits on later frames for g_FadeOutLevel to
 * be 0 before it switches. Draw reads the same state and counters, so what shows follows from the
 * last update.
 */
#include "game/title_scene.h"

#include "framework/graphics.h"
#include "game/hooks.h"
#include "game/input.h"
#include "game/overlays.h"
#include "game/setup_menu.h"
#include "game/sound_ids.h"
#include "game/sprite_font.h"

std::uint16_t g_TitleScroll = 0;
std::uint16_t g_TitleCursor = 0;
std::uint16_t g_TitleBlink = 0;

namespace {

constexpr std::uint16_t kMenuRows = 3;
constexpr std::uint16_t kStartBlinkFrames = 180;
constexpr std::uint16_t kFadeFrames = 30;

constexpr int kMenuX = 80;
constexpr int kMenuY = 127;
constexpr int kMenuPitch = 24;
constexpr int kCursorX = 64;
constexpr const char* kMenuItems[kMenuRows] = {"GAME START", "  SET UP  ", "   EXIT   "};

void MoveCursor(int step) {
    PlaySe(nullptr, SE_SELECT);
    // Adding kMenuRows keeps the sum from going negative on a step up: from row 0, (0 + 3 - 1) % 3
    // is 2. A step down from row 2 gives 6 % 3, which is row 0.
    g_TitleCursor = static_cast<std::uint16_t>((g_TitleCursor + kMenuRows + step) % kMenuRows);
}

void Menu() {
    if (g_Input.up == 1) MoveCursor(-1);
    if (g_Input.down == 1) MoveCursor(+1);
    if (!DecidePressed()) return;
    PlaySe(nullptr, SE_DECIDE);
    switch (g_TitleCursor) {
        case 0:
            g_TitleState = TITLE_START;
            break;
        case 1:
            StartFade(kFadeFrames);
            g_TitleState = TITLE_TO_SETUP;
            break;
        default:
            StartFade(kFadeFrames);
            g_TitleState = TITLE_QUIT;
            break;
    }
}

void EnterSetup() {
    g_SetupState = SETUP_INIT;
    g_Scene = SCENE_SETUP;
}

void Start() {
    ++g_TitleBlink;
    // The equality test starts the fade once, on frame 180. The test below uses >= because the
    // fade ends some frames later.
    if (g_TitleBlink == kStartBlinkFrames) StartFade(kFadeFrames);
    if (g_TitleBlink >= kStartBlinkFrames && g_FadeOutLevel == 0) {
        g_GameState = GAME_STAGE_START;
        g_RunTime = 0;
        g_Scene = SCENE_GAME;
    }
    // The hidden way into the set-up menu wins over the game start.
    if (g_Input.backspace > 0 && g_Input.enter > 0) EnterSetup();
}

void DrawBackdrop(int scroll) {
    // The offset stays below SCREEN_WIDTH, so the two copies side by side always cover the full
    // width as the seam moves left.
    const int offset = scroll % SCREEN_WIDTH;
    g_Graphics.effect.DrawSprite(TEX_TITLE, -offset, -64, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0);
    g_Graphics.effect.DrawSprite(TEX_TITLE, SCREEN_WIDTH - offset, -64, 0, 0, SCREEN_WIDTH,
                                 SCREEN_HEIGHT, 0);
}

void DrawGround(int scroll) {
    for (int i = -2; i <= 9; ++i) {
        // The ground moves 2 pixels left per frame. Over 32 frames the added offset falls from 64
        // to 2, then jumps back by two tile widths, which doesn't show because the tiles in a row
        // are alike. Starting at -2 and ending at 9 keeps x from 0 to 320 covered at both
        // extremes.
        const int x = 32 * i + 2 * (32 - scroll % 32);
        g_Graphics.effect.DrawSprite(TEX_TILES, x, 176, 32, 256, 32, 32, 0);
        g_Graphics.effect.DrawSprite(TEX_TILES, x, 208, 0, 256, 32, 32, 0);
    }
}

int RunnerFrameX() {
    // One cycle is four steps of 12 frames; the picture at 32 comes between the other two both
    // times.
    const std::uint32_t phase = g_FrameCount % 48;
    if (phase < 12) return 64;
    if (phase < 24) return 32;
    if (phase < 36) return 96;
    return 32;
}

void DrawPressKey(int scroll) {
    // The figure advances one pixel every 2 frames, from x = -32 to 607, then starts over.
    g_Graphics.effect.DrawSprite(TEX_UNITS, (scroll % 1280) / 2 - 32, 144, RunnerFrameX(), 0, 32,
                                 32, 0);
    // The prompt shows for 75 frames and is hidden for 15.
    if (scroll % 90 < 75) {
        if (g_KeyType == KEYTYPE_SXZC)
            g_TextFont.Printf(76, 135, "PUSH <> KEY");
        else
            g_TextFont.Printf(80, 135, "PUSH Z KEY");
    }
    g_Graphics.effect.DrawSprite(TEX_LOGO, 120, 185, 0, 96, 80, 50, 0);
}

void DrawCursorMarks() {
    // One string holds both marks, with the gap between them spanning the menu text.
    const char* marks = g_FrameCount % 16 < 8 ? "D          D" : "E          E";
    g_IconFont.Printf(kCursorX, kMenuY + kMenuPitch * g_TitleCursor, "%s", marks);
}

void DrawItem(int row) {
    g_TextFont.Printf(kMenuX, kMenuY + kMenuPitch * row, "%s", kMenuItems[row]);
}

}  // namespace

int TitleSceneUpdate() {
    switch (g_TitleState) {
        case TITLE_INIT:
            StopAllSounds();
            g_TitleScroll = 0;
            g_TitleBlink = 0;
            g_TitleState = TITLE_PRESS_KEY;
            break;
        case TITLE_PRESS_KEY:
            ++g_TitleScroll;
            if (DecidePressed()) {
                PlaySe(nullptr, SE_SELECT);
                g_TitleCursor = 0;
                g_TitleState = TITLE_MENU;
            }
            break;
        case TITLE_MENU:
            ++g_TitleScroll;
            Menu();
            break;
        case TITLE_START:
            ++g_TitleScroll;
            Start();
            break;
        case TITLE_TO_SETUP:
            if (g_FadeOutLevel == 0) EnterSetup();
            break;
        case TITLE_QUIT:
            // The only path that returns 1; it waits for the fade so that the picture doesn't cut
            // off.
            if (g_FadeOutLevel == 0) return 1;
            break;
        default:
            break;
    }
    return 0;
}

void TitleSceneDraw() {
    const int scroll = g_TitleScroll;
    DrawBackdrop(scroll);
    DrawGround(scroll);
    g_Graphics.effect.DrawSprite(TEX_LOGO, 32, 2, 0, 0, 256, 96, 0);
    switch (g_TitleState) {
        case TITLE_PRESS_KEY:
            DrawPressKey(scroll);
            break;
        case TITLE_MENU:
        // The leaving states keep the menu on screen while the fade runs.
        case TITLE_TO_SETUP:
        case TITLE_QUIT:
            DrawCursorMarks();
            for (int row = 0; row < kMenuRows; ++row) DrawItem(row);
            break;
        case TITLE_START:
            // The chosen item blinks 8 frames on and 8 off until frame 180, then stays on during
            // the fade.
            if (g_TitleBlink >= kStartBlinkFrames || g_TitleBlink % 16 < 8) DrawItem(0);
            DrawCursorMarks();
            DrawItem(1);
            DrawItem(2);
            break;
        default:
            break;
    }
}
