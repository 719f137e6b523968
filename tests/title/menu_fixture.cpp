/*
 * Runs the menus frame by frame on a headless screen and reads what they drew back as text. Set-up
 * clears the game's globals, then loads a made-up font sheet and gives settings and records known
 * values; tests press keys, step frames and compare the glyphs of the last presented picture.
 */
#include "menu_fixture.h"

#include "framework/app.h"
#include "framework/graphics.h"
#include "game/hooks.h"
#include "game/input.h"
#include "game/records.h"
#include "game/state.h"
#include "game_core_fixture.h"
#include "platform/testing.h"

namespace title {

void MenuTest::SetUp() {
    gamecore::ResetGameGlobals();
    ASSERT_TRUE(screen.Ready());
    // The font sheet with its space cells see-through, as in the game's own sheet: the menus
    // draw icon strings padded with spaces over their texts.
    screen.WriteBitmap("unit/u_font.bmp", 256, 256, [](int x, int y) {
        // The left-hand cells at the top and from kIconOrigin down to 112 get the colour of pixel
        // (0, 0), the one the colour key takes.
        const bool space = x < 16 && (y < 16 || (y >= gameflow::kIconOrigin && y < 112));
        return space ? gameflow::SheetColor(0, 0) : gameflow::SheetColor(x, y);
    });
    ASSERT_EQ(g_Graphics.CreateTexture(TEX_FONT, "./unit/u_font.bmp", COLORKEY_TOPLEFT), 0);
    InitFonts();
    g_WindowSize = WINDOW_640X480;
    g_KeyType = KEYTYPE_ZX;
    g_PadType = PADTYPE_A;
    g_TimerDisplay = 0;
    g_Record.highestStage = 1;
    ResetBestTimes();
    ClearSplitLog();
}

void MenuTest::TearDown() {
    platform::testing::ReleaseAllKeys();
    gamecore::ResetGameGlobals();
    g_KeyType = KEYTYPE_ZX;
}

int MenuTest::Frame() {
    return g_App.Frame();
}

void MenuTest::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

int MenuTest::Press(std::initializer_list<int> scanCodes) {
    for (int code : scanCodes) platform::testing::SetKey(code, true);
    const int result = Frame();
    for (int code : scanCodes) platform::testing::SetKey(code, false);
    return result;
}

int MenuTest::FramesWhileScene(std::uint16_t scene, int limit) {
    int frames = 0;
    // A return equal to limit can mean that the scene stayed or that it changed in the last frame
    // allowed; g_Scene tells which.
    while (g_Scene == scene && frames < limit) {
        Frame();
        ++frames;
    }
    return frames;
}

gamecore::Picture MenuTest::Picture() const {
    return gamecore::Picture(platform::testing::LastFrame(), platform::testing::LastFrameWidth());
}

namespace {

// Glyphs read back, with a space wherever a cell shows nothing of the sheet.
std::string Read(const gamecore::Picture& picture, int x, int y, int count, int originY) {
    std::string text = gameflow::ReadGlyphs(picture, x, y, count, originY);
    for (int k = 0; k < count; ++k)
        if (text[k] == '?' && gameflow::Blank(picture, x + 16 * k, y)) text[k] = ' ';
    return text;
}

}  // namespace

std::string MenuTest::Text(int x, int y, int count) const {
    return Read(Picture(), x, y, count, gameflow::kTextOrigin);
}

std::string MenuTest::Icons(int x, int y, int count) const {
    return Read(Picture(), x, y, count, gameflow::kIconOrigin);
}

}  // namespace title
