// The four hooks the framework calls, the top-level scene machine and the new-game reset.
#include "game/hooks.h"

#include <ctime>

#include "framework/app.h"
#include "framework/d3d.h"
#include "framework/fps.h"
#include "framework/graphics.h"
#include "framework/hooks.h"
#include "framework/random.h"
#include "game/input.h"
#include "game/scenes.h"
#include "game/settings.h"
#include "game/sprite_font.h"
#include "game/state.h"
#include "murmex.h"

namespace {

struct WindowMode {
    int left, top, clientWidth, clientHeight;
};

// Indexed by g_WindowSize. The first three share one centre, (520, 390): 440 + 160 / 2 and 330 +
// 120 / 2 for the smallest.
constexpr WindowMode kWindowModes[] = {
    {440, 330, 160, 120},
    {360, 270, 320, 240},
    {200, 150, 640, 480},
    {0, 0, 960, 720},
};

struct TextureFile {
    int slot;
    const char* file;
    D3DCOLOR colorKey;
};

constexpr TextureFile kTextures[] = {
    {TEX_TILES, "./stage/m_stage.bmp", COLORKEY_TOPLEFT},
    {TEX_TITLE, "./bg/b_grass.bmp", 0},
    {TEX_MASK, "./bg/b_mask.bmp", 0},
    {TEX_UNITS, "./unit/u_unit01.bmp", COLORKEY_TOPLEFT},
    {TEX_FONT, "./unit/u_font.bmp", COLORKEY_TOPLEFT},
    {TEX_LOGO, "./unit/u_logo.bmp", COLORKEY_TOPLEFT},
};

}  // namespace

int PreStartUp() {
    LoadSettings();
    // The settings must be loaded first, as they supply the size. A value of 4 or more has no row
    // and leaves the window as it was.
    if (g_WindowSize < 4) {
        const WindowMode& mode = kWindowModes[g_WindowSize];
        g_App.SetWindow("Corvalt", mode.left, mode.top, mode.clientWidth, mode.clientHeight);
    }
    // The answer is only looked at after resolution, frame rate and sound are set, so a cancel
    // passes through those steps too. Closing the box counts as cancel; a box that fails to open
    // returns 0 and ends up as a window.
    int answer =
        // "フルスクリーンで表示しますか？"
        MessageBoxA(GetActiveWindow(),
                    "\x83\x74\x83\x8b\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x82\xc5\x95\x5c\x8e"
                    "\xa6\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48",
                    "Corvalt", MB_YESNOCANCEL);
    g_D3D.SetResolution(SCREEN_WIDTH, SCREEN_HEIGHT);
    g_Fps.SetFps(60.0);
    gSound.Initialize(false);
    if (answer == IDYES) return STARTUP_FULLSCREEN;
    if (answer == IDCANCEL) return STARTUP_CANCEL;
    return STARTUP_WINDOW;
}

int PostStartUp() {
    g_Random.Seed(static_cast<std::uint32_t>(std::time(nullptr)));
    g_Graphics.SetFilter(FILTER_POINT);
    for (const TextureFile& t : kTextures) g_Graphics.CreateTexture(t.slot, t.file, t.colorKey);
    LoadSounds();
    InitFonts();
    return 0;
}

void InitFonts() {
    g_TextFont.Set(TEX_FONT, 0, 0, 16, 16, 1.0f);
    g_IconFont.Set(TEX_FONT, 0, 96, 16, 16, 1.0f);
}

int MainLoop() {
    ReadInput();
    g_Graphics.ClearScreen();
    switch (g_Scene) {
        // This frame only resets: ResetToTitle sets SCENE_TITLE, and the title first runs on the
        // next call.
        case SCENE_RESET:
            g_FrameCount = 0;
            g_FadeInLevel = 0;
            g_FadeOutLevel = 0;
            ResetToTitle();
            break;
        case SCENE_TITLE:
            if (TitleSceneUpdate() != 0) return 1;
            TitleSceneDraw();
            break;
        case SCENE_SETUP:
            SetupSceneUpdate();
            SetupSceneDraw();
            break;
        case SCENE_GAME:
            GameScene();
            break;
        default:
            break;
    }
    // Drawn after the scene so that the fade lies over it.
    DrawFade();
    ++g_FrameCount;
    // Tested after the scene has run, so the scene still finishes this frame. On the title Escape
    // returns 1; elsewhere the reset happens on the next call.
    if (g_Input.escape == 1) {
        if (g_Scene == SCENE_TITLE) return 1;
        g_PlayerMaxHp = START_MAX_HP;
        ResetCheckpoint();
        g_Scene = SCENE_RESET;
    }
    // Every two seconds at the 60 frames per second set in PreStartUp.
    if (g_FrameCount % 120 == 0) UpdateSound();
    return 0;
}

int CleanUp() {
    SaveSettings();
    gSound.Deinitialize();
    return 0;
}

// Leaves the fade levels and g_FrameCount alone; SCENE_RESET clears those before calling it. The
// game state goes back to stage start, so the next game loads stage 1 afresh.
void ResetToTitle() {
    g_Lives = 2;
    g_PlayerMaxHp = START_MAX_HP;
    ResetCheckpoint();
    g_TitleState = TITLE_INIT;
    g_SetupState = SETUP_INIT;
    g_GameState = GAME_STAGE_START;
    g_RunTime = 0;
    g_ClearTime = 0;
    g_Stage = 1;
    g_Scene = SCENE_TITLE;
    UpdateRecords();
    ClearSplitLog();
}
