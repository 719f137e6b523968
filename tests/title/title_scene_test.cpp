// The title scene through the program's frame: the prompt, the menu, GAME START's blink and
// fade into the game, SET UP and EXIT, the hidden way into the set-up menu, and the picture.
#include <optional>
#include <vector>

#include "framework/graphics.h"
#include "game/hooks.h"
#include "game/input.h"
#include "game/setup_menu.h"
#include "game/sound_ids.h"
#include "game/title_scene.h"
#include "menu_fixture.h"
#include "murmex.h"
#include "platform/directinput8.h"
#include "platform/testing.h"
#include "sound_probe.h"

namespace {

using title::MenuTest;

class TitleSceneTest : public MenuTest {
protected:
    // The reset frame and the title's first frame.
    void ToPrompt() {
        g_Scene = SCENE_RESET;
        Frames(2);
        ASSERT_EQ(g_TitleState, TITLE_PRESS_KEY);
    }
    void ToMenu() {
        ToPrompt();
        Press(DIK_Z);
        ASSERT_EQ(g_TitleState, TITLE_MENU);
    }
    // The row that the cursor marks flank in the last picture, if exactly one.
    std::optional<int> CursorRow() const {
        std::optional<int> row;
        for (int r = 0; r < 3; ++r) {
            const std::string left = Icons(64, 127 + 24 * r, 1);
            const std::string right = Icons(240, 127 + 24 * r, 1);
            if (left == " " || left == "?") continue;
            if (row || left != right) return std::nullopt;
            row = r;
        }
        return row;
    }
};

TEST_F(TitleSceneTest, ThePromptNamesTheKeyOfTheLayoutAndBlinks) {
    struct Case {
        std::uint16_t keyType;
        int x;
        const char* prompt;
    };
    const Case cases[] = {{KEYTYPE_ZX, 80, "PUSH Z KEY"},
                          {KEYTYPE_XZ, 80, "PUSH Z KEY"},
                          {KEYTYPE_SXZC, 76, "PUSH <> KEY"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        g_KeyType = c.keyType;
        ToPrompt();
        EXPECT_EQ(Text(c.x, 135, static_cast<int>(std::string(c.prompt).size())), c.prompt);
        // 75 frames on, 15 off.
        Frames(74 - g_TitleScroll);
        EXPECT_EQ(g_TitleScroll, 74);
        EXPECT_EQ(Text(c.x, 135, 4), "PUSH");
        Frame();
        EXPECT_TRUE(gameflow::Blank(Picture(), 76, 135, 176, 16));
        Frames(14);
        EXPECT_TRUE(gameflow::Blank(Picture(), 76, 135, 176, 16));
        Frame();
        EXPECT_EQ(Text(c.x, 135, 4), "PUSH");
    }
}

TEST_F(TitleSceneTest, AOrBOpensTheMenuWithTheCursorOnGameStart) {
    for (int key : {DIK_Z, DIK_X}) {
        g_TitleCursor = 2;
        ToPrompt();
        Frames(3);
        Press(key);
        EXPECT_EQ(g_TitleState, TITLE_MENU);
        EXPECT_EQ(Text(80, 127, 10), "GAME START");
        EXPECT_EQ(Text(80, 151, 10), "  SET UP  ");
        EXPECT_EQ(Text(80, 175, 10), "   EXIT   ");
        EXPECT_EQ(CursorRow(), 0);
    }
}

TEST_F(TitleSceneTest, TheCursorWrapsAndUpWithDownInOneFrameStaysPut) {
    struct Case {
        std::vector<std::vector<int>> presses;
        int row;
    };
    const Case cases[] = {
        {{{DIK_UP}}, 2},
        {{{DIK_DOWN}}, 1},
        {{{DIK_DOWN}, {DIK_DOWN}, {DIK_DOWN}}, 0},
        {{{DIK_UP, DIK_DOWN}}, 0},
        {{{DIK_DOWN}, {DIK_UP, DIK_DOWN}}, 1},
    };
    for (const Case& c : cases) {
        ToMenu();
        for (const auto& keys : c.presses) {
            for (int key : keys) platform::testing::SetKey(key, true);
            Frame();
            platform::testing::ReleaseAllKeys();
            Frame();
        }
        EXPECT_EQ(g_TitleCursor, c.row);
        EXPECT_EQ(CursorRow(), c.row);
        // The marks alternate between two icons every 8 frames.
        const std::string first = Icons(64, 127 + 24 * c.row, 1);
        Frames(8);
        const std::string second = Icons(64, 127 + 24 * c.row, 1);
        EXPECT_NE(first, second);
        EXPECT_TRUE((first == "D" && second == "E") || (first == "E" && second == "D"));
    }
}

TEST_F(TitleSceneTest, GameStartBlinksFor180FramesThenFadesIntoTheGame) {
    ToMenu();
    g_Stage = 4;  // as the stage select leaves it
    g_RunTime = 77;
    Press(DIK_X);
    ASSERT_EQ(g_TitleState, TITLE_START);
    int shown = 0;
    for (int frame = 1; frame < 180; ++frame) {
        Frame();
        const bool visible = Text(80, 127, 10) == "GAME START";
        EXPECT_EQ(visible, g_TitleBlink % 16 < 8) << g_TitleBlink;
        shown += visible;
        EXPECT_EQ(Text(80, 151, 10), "  SET UP  ");
    }
    EXPECT_GT(shown, 80);
    EXPECT_EQ(g_FadeOutLevel, 0);
    Frame();  // blink 180: the fade starts
    EXPECT_NE(g_FadeOutLevel, 0);
    const int fadeFrames = FramesWhileScene(SCENE_TITLE, 100);
    EXPECT_EQ(g_Scene, SCENE_GAME);
    EXPECT_EQ(fadeFrames, 32);
    EXPECT_EQ(g_GameState, GAME_STAGE_START);
    EXPECT_EQ(g_RunTime, 0u);
    EXPECT_EQ(g_Stage, 4);
}

TEST_F(TitleSceneTest, BackspaceWithEnterWhileGameStartBlinksOrFadesOpensTheSetUpMenu) {
    for (int blink : {1, 100, 179, 200, 211}) {
        SCOPED_TRACE(blink);
        ToMenu();
        Press(DIK_X);
        Frames(blink - 1);
        platform::testing::SetKey(DIK_BACK, true);
        platform::testing::SetKey(DIK_RETURN, true);
        Frame();
        platform::testing::ReleaseAllKeys();
        EXPECT_EQ(g_TitleBlink, blink);
        EXPECT_EQ(g_Scene, SCENE_SETUP);
        EXPECT_EQ(g_SetupState, SETUP_INIT);
    }
    // Either key alone does nothing.
    ToMenu();
    Press(DIK_X);
    Press(DIK_BACK);
    Press(DIK_RETURN);
    EXPECT_EQ(g_Scene, SCENE_TITLE);
    // In the menu the pair does nothing either.
    ToMenu();
    Press({DIK_BACK, DIK_RETURN});
    EXPECT_EQ(g_Scene, SCENE_TITLE);
}

// Held, not pressed: keys that went down frames before, or one after the other, open the set-up
// menu as well.
TEST_F(TitleSceneTest, BackspaceAndEnterHeldAcrossFramesOpenTheSetUpMenu) {
    struct Case {
        const char* what;
        int firstKey, firstBlink;  // the blink frame each key goes down at; 0: in the menu
        int secondKey, secondBlink;
    };
    const Case cases[] = {
        {"both held from the menu on", DIK_BACK, 0, DIK_RETURN, 0},
        {"Backspace first", DIK_BACK, 10, DIK_RETURN, 20},
        {"Enter first", DIK_RETURN, 10, DIK_BACK, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToMenu();
        if (c.firstBlink == 0) platform::testing::SetKey(c.firstKey, true);
        if (c.secondBlink == 0) platform::testing::SetKey(c.secondKey, true);
        Frames(3);
        ASSERT_EQ(g_Scene, SCENE_TITLE);  // in the menu the pair does nothing
        Press(DIK_X);
        ASSERT_EQ(g_TitleState, TITLE_START);
        for (int blink = 1; blink < c.secondBlink; ++blink) {
            if (blink == c.firstBlink) platform::testing::SetKey(c.firstKey, true);
            Frame();
            ASSERT_EQ(g_Scene, SCENE_TITLE) << "one key alone, blink " << blink;
        }
        platform::testing::SetKey(c.secondKey, true);
        Frame();
        platform::testing::ReleaseAllKeys();
        EXPECT_EQ(g_Scene, SCENE_SETUP);
        EXPECT_EQ(g_SetupState, SETUP_INIT);
    }
}

TEST_F(TitleSceneTest, SetUpAndExitLeaveOnceTheFadeHasGoneDark) {
    ToMenu();
    Press(DIK_DOWN);
    Press(DIK_Z);
    EXPECT_EQ(g_TitleState, TITLE_TO_SETUP);
    EXPECT_EQ(CursorRow(), 1);  // the menu stays while it fades
    EXPECT_EQ(FramesWhileScene(SCENE_TITLE, 100), 32);
    EXPECT_EQ(g_Scene, SCENE_SETUP);
    EXPECT_EQ(g_SetupState, SETUP_INIT);

    ToMenu();
    Press(DIK_UP);
    EXPECT_EQ(Press(DIK_Z), 0);
    EXPECT_EQ(g_TitleState, TITLE_QUIT);
    int frames = 1;
    while (Frame() == 0 && frames < 100) ++frames;
    EXPECT_EQ(frames, 32);
}

TEST_F(TitleSceneTest, TheTitleStopsEverySoundOnItsFirstFrameAndPlaysItsOwn) {
    gamecore::SoundProbe sound(screen.Folder(), {SE_SELECT, SE_DECIDE, BGM_BOSS});
    ASSERT_TRUE(sound.Ready());
    gSound.Play(BGM_BOSS, true);
    g_Scene = SCENE_RESET;
    Frame();
    EXPECT_EQ(sound.Heard(), BGM_BOSS);  // the reset frame stops nothing
    gSound.Play(BGM_BOSS, true);
    Frame();
    EXPECT_EQ(sound.Heard(), -1);
    Press(DIK_Z);
    EXPECT_EQ(sound.Heard(), SE_SELECT);
    Press(DIK_DOWN);
    EXPECT_EQ(sound.Heard(), SE_SELECT);
    Press(DIK_Z);
    EXPECT_EQ(sound.Heard(), SE_DECIDE);
}

// Sheets whose every texel names its slot and position, for the picture's layout.
constexpr std::uint32_t Coded(int slot, int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>(slot + 1) << 19 |
           static_cast<std::uint32_t>(y) << 10 | static_cast<std::uint32_t>(x);
}

TEST_F(TitleSceneTest, TheBackdropGroundLogoFigureAndPanelAreWhereTheScrollPutsThem) {
    struct Sheet {
        int slot;
        const char* file;
        int width, height;
        D3DCOLOR key;
    };
    const Sheet sheets[] = {{TEX_TITLE, "bg/b_grass.bmp", 320, 240, 0},
                            {TEX_TILES, "stage/m_stage.bmp", 64, 288, COLORKEY_TOPLEFT},
                            {TEX_LOGO, "unit/u_logo.bmp", 256, 146, COLORKEY_TOPLEFT},
                            {TEX_UNITS, "unit/u_unit01.bmp", 128, 32, COLORKEY_TOPLEFT}};
    for (const Sheet& s : sheets) {
        screen.WriteBitmap(s.file, s.width, s.height,
                           [&](int x, int y) { return Coded(s.slot, x, y); });
        ASSERT_EQ(g_Graphics.CreateTexture(s.slot, (std::string("./") + s.file).c_str(), s.key), 0);
    }
    struct Case {
        std::uint16_t state, scroll;
        std::uint32_t frame;
        int x, y;
        std::uint32_t texel;
    };
    const Case cases[] = {
        // The backdrop, 64 pixels up, scrolled left by the scroll, in two copies.
        {TITLE_PRESS_KEY, 100, 13, 5, 100, Coded(TEX_TITLE, 105, 164)},
        {TITLE_PRESS_KEY, 100, 13, 230, 120, Coded(TEX_TITLE, 10, 184)},
        {TITLE_MENU, 650, 0, 300, 0, Coded(TEX_TITLE, 310, 64)},
        // The ground, two pixels a frame: upper row from (32, 256), lower from (0, 256).
        {TITLE_PRESS_KEY, 100, 13, 56, 180, Coded(TEX_TILES, 32, 260)},
        {TITLE_PRESS_KEY, 100, 13, 55, 239, Coded(TEX_TILES, 31, 287)},
        {TITLE_MENU, 33, 0, 0, 176, Coded(TEX_TILES, 32 + 2, 256)},
        // The logo.
        {TITLE_MENU, 5, 0, 33, 3, Coded(TEX_LOGO, 1, 1)},
        {TITLE_PRESS_KEY, 5, 0, 287, 97, Coded(TEX_LOGO, 255, 95)},
        // The running figure, half a pixel a frame, its frame by the frame count.
        {TITLE_PRESS_KEY, 100, 13, 18, 144, Coded(TEX_UNITS, 32, 0)},
        {TITLE_PRESS_KEY, 101, 5, 20, 150, Coded(TEX_UNITS, 64 + 2, 6)},
        {TITLE_PRESS_KEY, 600, 30, 268 + 31, 144 + 31, Coded(TEX_UNITS, 96 + 31, 31)},
        {TITLE_PRESS_KEY, 600, 47, 268, 144, Coded(TEX_UNITS, 32, 0)},
        // The panel under the prompt.
        {TITLE_PRESS_KEY, 100, 13, 120, 185, Coded(TEX_LOGO, 0, 96)},
        {TITLE_PRESS_KEY, 100, 13, 199, 234, Coded(TEX_LOGO, 79, 145)},
        // No figure and no panel outside the prompt.
        {TITLE_MENU, 100, 13, 18, 144, Coded(TEX_TITLE, 118, 208)},
        {TITLE_MENU, 100, 13, 120, 234, Coded(TEX_TILES, 0, 256 + 26)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " scroll " << c.scroll << " at "
                                        << c.x << "," << c.y);
        g_TitleState = c.state;
        g_TitleScroll = c.scroll;
        g_FrameCount = c.frame;
        const auto picture = screen.Draw([] { TitleSceneDraw(); });
        EXPECT_EQ(picture.At(c.x, c.y), c.texel);
    }
}

}  // namespace
