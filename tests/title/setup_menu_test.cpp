// The set-up menu through the program's frame: both forms of the main list, the window and
// key-type pages, the stage select, the best times, the timer row, and the ways out.
#include <string>
#include <vector>

#include "game/input.h"
#include "game/setup_menu.h"
#include "game/title_scene.h"
#include "menu_fixture.h"
#include "platform/directinput8.h"
#include "platform/testing.h"

namespace {

using title::MenuTest;

// Drives the set-up menu one frame at a time and checks it from two sides: the game's globals, and
// the characters read back from the last picture. Open plants the records and lets the menu
// initialise itself, and ToRow then walks the cursor to a row with real key taps. Characters stand
// 16 pixels apart and list rows 25, so column n of a row is at x = 20 + 16 * n. All state is
// global and the tests set it directly, so what they plant must be in place before the frame that
// reads it.
class SetupMenuTest : public MenuTest {
protected:
    // The single frame runs SETUP_INIT and must end in SETUP_MENU. Tests that call this repeatedly
    // count on it putting the cursor back on row 0; the frame also has the keys up, so a key
    // pressed just before can go down again.
    void Open(std::uint16_t highestStage = 1, std::uint16_t finishedGames = 0) {
        g_Record.highestStage = highestStage;
        g_Record.header[1] = finishedGames;
        g_Stage = 1;
        g_Scene = SCENE_SETUP;
        g_SetupState = SETUP_INIT;
        Frame();
        ASSERT_EQ(g_SetupState, SETUP_MENU);
    }
    // Moves down only and relies on the list wrapping to reach rows above. Six taps are a full lap
    // of the longer list, so a row that does not exist fails the assertion instead of looping.
    void ToRow(int row) {
        for (int i = 0; i < 6 && g_SetupCursor != row; ++i) Tap(DIK_DOWN);
        ASSERT_EQ(g_SetupCursor, row);
    }
    // The row of the "C" cursor of the main list in the last picture, -1 if none.
    int CursorRow() const {
        int found = -1;
        // A second cursor turns the result into -2, which equals no row, so a stale mark left in
        // the picture fails the caller's check.
        for (int row = 0; row < 6; ++row)
            if (Icons(0, 75 + 25 * row, 1) == "C") found = found == -1 ? row : -2;
        return found;
    }
    // Whether the last frame drew while the blink clock read a value below half the period.
    static bool BlinkOnWhenDrawn(std::uint32_t period) {
        // The count has already moved on when Frame returns, so the picture was drawn with one
        // less. With period 16, a count of 8 means drawn at 7, on; a count of 9 means drawn at 8,
        // off.
        return (g_FrameCount - 1) % period < period / 2;
    }
};

TEST_F(SetupMenuTest, TheBasicListShowsTheSettingsAndWrapsBetweenWindowAndExit) {
    Open();
    EXPECT_EQ(Text(112, 25, 6), "OPTION");
    EXPECT_EQ(Text(20, 75, 16), "WINDOW   640*480");
    EXPECT_EQ(Text(20, 100, 9), "KEYTYPE  ");
    EXPECT_EQ(Icons(20 + 16 * 9, 100, 4), "abcd");
    EXPECT_EQ(Text(20 + 16 * 13, 100, 3), " ZX");
    EXPECT_EQ(Text(20, 125, 10), "PADTYPE  A");
    EXPECT_EQ(Icons(20 + 16 * 11, 125, 4), "DJDJ");
    EXPECT_EQ(Text(20, 150, 10), "STAGE 1   ");
    EXPECT_EQ(Text(20, 175, 4), "EXIT");
    EXPECT_TRUE(gameflow::Blank(Picture(), 0, 200, 320, 40));
    EXPECT_EQ(CursorRow(), 0);
    Tap(DIK_UP);
    EXPECT_EQ(CursorRow(), 4);
    Tap(DIK_DOWN);
    EXPECT_EQ(CursorRow(), 0);
}

TEST_F(SetupMenuTest, TheRecordsUnlockTheExtendedList) {
    struct Case {
        std::uint16_t highest, finished;
        bool extended;
    };
    // The cases sit on both sides of each limit: stage 11 alone or 5 finished games alone is
    // enough, while 10 with 4 is not.
    const Case cases[] = {
        {10, 4, false}, {1, 4, false}, {11, 0, true}, {3, 5, true}, {12, 9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "highest " << c.highest << ", " << c.finished << " games");
        Open(c.highest, c.finished);
        // Up from row 0 wraps to the last row, so the cursor's row tells how long the list is.
        Tap(DIK_UP);
        if (c.extended) {
            EXPECT_EQ(CursorRow(), 5);
            EXPECT_EQ(Text(20, 200, 4), "EXIT");
            EXPECT_EQ(Icons(20 + 16 * 3, 175, 1), "T");
            EXPECT_EQ(Text(20 + 16 * 10, 175, 3), "OFF");
            EXPECT_EQ(Icons(20 + 16 * 9, 150, 1), "T");
        } else {
            EXPECT_EQ(CursorRow(), 4);
            EXPECT_EQ(Text(20, 175, 4), "EXIT");
            EXPECT_TRUE(gameflow::Blank(Picture(), 0, 200, 320, 40));
            // The columns from 9 on, where the extended list puts the best time and its icon.
            EXPECT_TRUE(gameflow::Blank(Picture(), 20 + 16 * 9, 150, 16 * 7, 16));
        }
    }
}

TEST_F(SetupMenuTest, TheStageSelectStopsAtTheHighestStageAndSkipsTheEnding) {
    struct Case {
        std::uint16_t highest, finished, start;
        std::string keys;  // R right, L left
        std::vector<std::uint16_t> stages;
        const char* shown;  // the stage row, up to where the best time starts
    };
    // Each entry of `stages` is the stage after one key. Right from 10 gives 12 and left from 12
    // gives 10, so 11 never appears; at either end the stage repeats.
    const Case cases[] = {
        {12, 0, 1, "RRRRRRRRRRR", {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 12}, "EXTRA"},
        {11, 0, 10, "RLR", {12, 10, 12}, "EXTRA"},
        {10, 4, 9, "RRLL", {10, 10, 9, 8}, "STAGE 8"},
        {3, 5, 1, "RRRLLLL", {2, 3, 3, 2, 1, 1, 1}, "STAGE 1"},
        {1, 0, 1, "RL", {1, 1}, "STAGE 1   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Open(c.highest, c.finished);
        // Set after Open, which puts the stage back to 1.
        g_Stage = c.start;
        ToRow(3);
        std::vector<std::uint16_t> stages;
        for (char key : c.keys) {
            Tap(key == 'R' ? DIK_RIGHT : DIK_LEFT);
            stages.push_back(g_Stage);
        }
        EXPECT_EQ(stages, c.stages);
        const std::string shown = c.shown;
        EXPECT_EQ(Text(20, 150, static_cast<int>(shown.size())), shown);
    }
}

TEST_F(SetupMenuTest, BestTimesShowAsMinutesAndSecondsUpTo9959) {
    struct Case {
        std::uint32_t frames;
        const char* shown;
    };
    // 60 frames make a second: 3725 / 60 is 62 s, shown as 01:02. 356400 frames are exactly 99
    // minutes, and from there on 99:59 is shown; one frame less is 5939 s, 98:59. Zero also reads
    // 99:59.
    const Case cases[] = {{3725, "01:02"},   {59, "00:00"},     {0, "99:59"},
                          {356400, "99:59"}, {356399, "98:59"}, {0xFFFFFFFF, "99:59"}};
    // Five finished games bring the extended list, without which the stage row has no time.
    Open(3, 5);
    g_Stage = 2;
    for (const Case& c : cases) {
        g_Record.bestTimes[2] = c.frames;
        Frame();
        EXPECT_EQ(Text(20 + 16 * 10, 150, 5), c.shown) << c.frames;
    }
}

TEST_F(SetupMenuTest, PadTypeAndTimerChangeAtOnceWithinTheirRange) {
    // Stage 12 gives the extended list; in the basic one row 4 is EXIT, not the timer.
    Open(12, 0);
    ToRow(2);
    const std::string pads[] = {"A", "B", "C", "D", "D"};
    // Each type is read before the tap, so the second D shows that right stops at the end.
    for (const std::string& pad : pads) {
        EXPECT_EQ(Text(20 + 16 * 9, 125, 1), pad);
        Tap(DIK_RIGHT);
    }
    EXPECT_EQ(g_PadType, PADTYPE_D);
    for (int i = 0; i < 4; ++i) Tap(DIK_LEFT);
    EXPECT_EQ(g_PadType, PADTYPE_A);
    Tap(DIK_LEFT);
    EXPECT_EQ(g_PadType, PADTYPE_A);
    // The pad icons blink while the cursor is on their row.
    for (int i = 0; i < 16; ++i) {
        Frame();
        EXPECT_EQ(Icons(20 + 16 * 11, 125, 4), BlinkOnWhenDrawn(16) ? "DJDJ" : "EjEj");
    }
    ToRow(4);
    Tap(DIK_RIGHT);
    EXPECT_EQ(g_TimerDisplay, 1);
    EXPECT_EQ(Text(20 + 16 * 10, 175, 2), "ON");
    Tap(DIK_RIGHT);
    EXPECT_EQ(g_TimerDisplay, 1);
    Tap(DIK_LEFT);
    EXPECT_EQ(g_TimerDisplay, 0);
    for (int i = 0; i < 16; ++i) {
        Frame();
        EXPECT_EQ(Icons(20 + 16 * 11, 125, 4), "DJDJ");
    }
}

TEST_F(SetupMenuTest, TheWindowPageSetsTheSizeForTheNextStartAndSaysSo) {
    const int widthBefore = platform::testing::Window().clientWidth;
    Open();
    Tap(DIK_Z);
    ASSERT_EQ(g_SetupState, SETUP_WINDOW);
    EXPECT_EQ(Text(46, 30, 14), "SET WINDOWSIZE");
    EXPECT_EQ(Icons(54, 110, 1), "C");
    EXPECT_EQ(Text(70, 110, 10), " [640*480]");
    EXPECT_EQ(Text(70, 135, 9), "  960*720");
    EXPECT_EQ(Text(110, 160, 6), "RETURN");
    // The page opened on the current size, 640*480, so one step down is 960*720 and the next is
    // RETURN.
    Tap(DIK_DOWN);
    Tap(DIK_X);
    EXPECT_EQ(g_WindowSize, WINDOW_960X720);
    EXPECT_EQ(g_SetupState, SETUP_WINDOW);  // the page stays open
    EXPECT_EQ(Text(70, 135, 10), " [960*720]");
    EXPECT_EQ(Text(70, 110, 9), "  640*480");
    int shown = 0;
    for (int i = 0; i < 60; ++i) {
        Frame();
        const bool visible = Text(64, 200, 12) == "NEEDS REBOOT";
        EXPECT_EQ(visible, BlinkOnWhenDrawn(60));
        if (!visible) {
            EXPECT_TRUE(gameflow::Blank(Picture(), 64, 200, 192, 16));
        }
        shown += visible;
    }
    // Sixty frames are one whole period, so exactly half show the text whatever the phase at the
    // start.
    EXPECT_EQ(shown, 30);
    Tap(DIK_DOWN);  // RETURN
    EXPECT_EQ(Icons(54, 160, 1), "C");
    Tap(DIK_Z);
    EXPECT_EQ(g_SetupState, SETUP_MENU);
    EXPECT_EQ(Text(20, 75, 17), "WINDOW   960*720 ");
    EXPECT_EQ(platform::testing::Window().clientWidth, widthBefore);
}

TEST_F(SetupMenuTest, TheKeyLayoutTakesEffectWhenItsPageIsLeft) {
    Open();
    ToRow(1);
    Tap(DIK_X);
    ASSERT_EQ(g_SetupState, SETUP_KEYTYPE);
    EXPECT_EQ(Text(72, 15, 11), "SET KEYTYPE");
    EXPECT_EQ(Text(48, 69, 6), "[TYPE ");
    EXPECT_EQ(Icons(48 + 16 * 6, 69, 4), "abcd");
    EXPECT_EQ(Text(48, 119, 13), " TYPE SXZC <>");
    EXPECT_EQ(Text(32, 195, 9), "NOW TYPE ");
    EXPECT_EQ(Text(32 + 16 * 13, 195, 3), " ZX");
    Tap(DIK_DOWN);
    Tap(DIK_DOWN);
    Tap(DIK_Z);
    EXPECT_EQ(Text(48, 119, 14), "[TYPE SXZC <>]");
    EXPECT_EQ(Text(48, 69, 6), " TYPE ");
    // The choice only moves the brackets; the old layout goes on steering the page until RETURN is
    // decided.
    EXPECT_EQ(g_KeyType, KEYTYPE_ZX);  // chosen, not yet in force
    EXPECT_EQ(Text(32 + 16 * 13, 195, 3), " ZX");
    for (int i = 0; i < 60; ++i) {
        Frame();
        EXPECT_EQ(Text(56, 220, 13) == "RETURN TO SET", BlinkOnWhenDrawn(60));
        EXPECT_EQ(Icons(48 + 16 * 11, 44, 2), BlinkOnWhenDrawn(16) ? "DJ" : "Ej");
    }
    Tap(DIK_DOWN);
    Tap(DIK_Z);
    EXPECT_EQ(g_KeyType, KEYTYPE_SXZC);
    EXPECT_EQ(g_SetupState, SETUP_MENU);
    EXPECT_EQ(Text(20, 100, 16), "KEYTYPE  SXZC <>");
    // The new layout steers the menu: S is up, the full stop decides.
    Tap(DIK_UP);
    EXPECT_EQ(g_SetupCursor, 1);
    Tap(DIK_S);
    EXPECT_EQ(g_SetupCursor, 0);
    // Z decided in the old layout, so staying in the menu shows that the old keys are gone.
    Tap(DIK_Z);  // left in this layout
    EXPECT_EQ(g_SetupState, SETUP_MENU);
    Tap(DIK_PERIOD);
    EXPECT_EQ(g_SetupState, SETUP_WINDOW);
}

TEST_F(SetupMenuTest, DownAndDecideInOneFrameActOnTheRowMovedTo) {
    Open(4, 0);
    // The move must be handled before the decision: from row 0 the pair opens KEYTYPE, not the
    // window page.
    Press({DIK_DOWN, DIK_Z});
    EXPECT_EQ(g_SetupState, SETUP_KEYTYPE);
    Open(4, 0);
    ToRow(2);
    Press({DIK_DOWN, DIK_Z});
    EXPECT_EQ(g_SetupState, SETUP_START_STAGE);
    Open(4, 0);
    ToRow(3);
    Press({DIK_DOWN, DIK_Z});
    EXPECT_EQ(g_SetupState, SETUP_TO_TITLE);
}

TEST_F(SetupMenuTest, AChosenStageStartsTheGameAfterTheFade) {
    Open(3, 0);
    g_RunTime = 500;
    ToRow(3);
    Tap(DIK_RIGHT);
    Tap(DIK_RIGHT);
    // Press, not Tap: the extra key-up frame of a Tap would be missing from the 32 frames counted
    // below.
    Press(DIK_Z);
    EXPECT_EQ(g_SetupState, SETUP_START_STAGE);
    EXPECT_EQ(CursorRow(), 3);  // the list stays while it fades
    EXPECT_EQ(FramesWhileScene(SCENE_SETUP, 100), 32);
    EXPECT_EQ(g_Scene, SCENE_GAME);
    EXPECT_EQ(g_GameState, GAME_STAGE_START);
    EXPECT_EQ(g_RunTime, 0u);
    EXPECT_EQ(g_Stage, 3);
}

TEST_F(SetupMenuTest, GameStartStartsAtTheStageLastShown) {
    g_Record.highestStage = 5;
    g_Scene = SCENE_RESET;
    Frames(2);
    Tap(DIK_Z);  // the menu
    Tap(DIK_DOWN);
    Tap(DIK_Z);  // SET UP
    FramesWhileScene(SCENE_TITLE, 100);
    ASSERT_EQ(g_Scene, SCENE_SETUP);
    for (int i = 0; i < 40 && g_FadeInLevel != 0; ++i) Frame();  // the menu fades in
    ToRow(3);
    // From stage 1 to 4 and back to 3, so the stage expected at the end differs from the first,
    // the furthest visited and the highest allowed.
    for (int i = 0; i < 3; ++i) Tap(DIK_RIGHT);
    Tap(DIK_LEFT);
    EXPECT_EQ(Text(20, 150, 10), "STAGE 3   ");
    Tap(DIK_DOWN);
    Press(DIK_X);  // EXIT
    EXPECT_EQ(FramesWhileScene(SCENE_SETUP, 100), 32);
    ASSERT_EQ(g_Scene, SCENE_TITLE);
    EXPECT_EQ(g_TitleState, TITLE_INIT);
    // Runs TITLE_INIT, with the keys up, before the next key goes down.
    Frame();
    Tap(DIK_Z);
    Tap(DIK_Z);  // GAME START
    ASSERT_EQ(g_TitleState, TITLE_START);
    FramesWhileScene(SCENE_TITLE, 300);
    EXPECT_EQ(g_Scene, SCENE_GAME);
    EXPECT_EQ(g_Stage, 3);
}

}  // namespace
