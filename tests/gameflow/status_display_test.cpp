// The status display read back from the picture: icons and texts as characters of the fonts.
#include <string>

#include "font_sheet.h"
#include "game/state.h"
#include "game/status_display.h"
#include "game_core_fixture.h"
#include "gtest/gtest.h"
#include "screen_fixture.h"

namespace {

using gameflow::Blank;
using gameflow::kIconOrigin;
using gameflow::kTextOrigin;
using gameflow::ReadGlyphs;
using gameflow::Texel;
using gameflow::TexelAt;

// Every test starts from a display that draws nothing and turns on the parts it looks at, so blank
// checks over the whole screen also catch parts drawn by mistake.
class StatusDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        gamecore::ResetGameGlobals();
        ASSERT_TRUE(screen.Ready());
        ASSERT_TRUE(gameflow::LoadFontSheet(screen));
        // A quiet display: no lives, no hearts, no boss, no weapon, no banner, no timer.
        g_Lives = 0;
        // Zero would not do here: a boss with 0 hit points still gets a bar of empty cells.
        g_BossHp = -1;
        g_Weapon = 7;
        g_GameState = GAME_PLAY;
        g_TimerDisplay = 0;
    }
    void TearDown() override {
        gamecore::ResetGameGlobals();
        g_TimerDisplay = 0;
    }
    gamecore::Picture Hud() {
        return screen.Draw([] { DrawHud(); });
    }
    gamecore::Screen screen;
};

TEST_F(StatusDisplayTest, LivesAndHearts) {
    struct Case {
        std::int16_t lives, maxHp, hp;
        std::string lifeRow, heartRow;
    };
    // In the icon font A is a life, a colon a full heart and 0 an empty one. The heart row has
    // maxHp cells, the first hp of them full: 3 of 5 gives :::00. Hit points above the maximum
    // fill the row, and negative lives draw nothing.
    const Case cases[] = {
        {0, 0, 0, "", ""},         {-1, 2, 2, "", "::"},   {1, 2, 1, "A", ":0"},
        {3, 5, 3, "AAA", ":::00"}, {2, 3, 0, "AA", "000"}, {2, 3, 9, "AA", ":::"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "lives " << c.lives << " hearts " << c.hp << "/" << c.maxHp);
        g_Lives = c.lives;
        g_PlayerMaxHp = c.maxHp;
        g_PlayerHp = c.hp;
        const auto picture = Hud();
        const int lives = static_cast<int>(c.lifeRow.size());
        const int hearts = static_cast<int>(c.heartRow.size());
        EXPECT_EQ(ReadGlyphs(picture, 0, 0, lives, kIconOrigin), c.lifeRow);
        EXPECT_TRUE(Blank(picture, 16 * lives, 0, 320 - 16 * lives, 16));
        EXPECT_EQ(ReadGlyphs(picture, 0, 16, hearts, kIconOrigin), c.heartRow);
        EXPECT_TRUE(Blank(picture, 16 * hearts, 16, 320 - 16 * hearts, 16));
    }
}

TEST_F(StatusDisplayTest, TheBossBarEndsAtTheRightEdgeWithOneCellPerFiveHitPoints) {
    struct Case {
        std::int16_t hp, maxHp;
        std::string bar;  // empty: no bar and no sign
    };
    // The bar has maxHp / 5 cells, rounded down, so 12 gives two. Full cells are hp / 5, and the
    // remainder picks the glyph of the next cell: 23 is four full cells and 3 over, drawn as 6; 1
    // over is 2 and 4 over is 8.
    const Case cases[] = {
        {25, 25, ":::::"}, {23, 25, "::::6"}, {20, 25, "::::0"}, {0, 25, "00000"},
        {-1, 25, ""},      {1, 25, "20000"},  {9, 10, ":8"},     {12, 12, "::"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "boss " << c.hp << "/" << c.maxHp);
        g_BossHp = c.hp;
        g_BossMaxHp = c.maxHp;
        const auto picture = Hud();
        const int cells = static_cast<int>(c.bar.size());
        if (c.bar.empty()) {
            EXPECT_TRUE(Blank(picture, 0, 0, 320, 32));
            continue;
        }
        EXPECT_EQ(ReadGlyphs(picture, 304, 0, 1, kIconOrigin), "B");
        // Five cells start at x 240 and two at x 288, so the bar ends at 320 whatever its length.
        EXPECT_EQ(ReadGlyphs(picture, 320 - 16 * cells, 16, cells, kIconOrigin), c.bar);
        EXPECT_TRUE(Blank(picture, 0, 16, 320 - 16 * cells, 16));
    }
}

TEST_F(StatusDisplayTest, TheWeaponPictureComesFromTheFontSheet) {
    struct Case {
        std::uint16_t weapon;
        Texel source;
    };
    const Case cases[] = {
        {WEAPON_KNIFE, {64, 192}}, {WEAPON_STAR, {64, 224}}, {WEAPON_CALTROP, {112, 192}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "weapon " << c.weapon);
        g_Weapon = c.weapon;
        const auto picture = Hud();
        EXPECT_EQ(TexelAt(picture, 0, 26), c.source);
        // The opposite corner of a 48 by 32 picture drawn one to one: for the first case (64 + 47,
        // 192 + 31) = (111, 223).
        EXPECT_EQ(TexelAt(picture, 47, 57), (Texel{c.source.x + 47, c.source.y + 31}));
        EXPECT_TRUE(Blank(picture, 48, 26, 16, 32));
        EXPECT_TRUE(Blank(picture, 0, 58, 48, 8));
    }
    g_Weapon = 3;
    EXPECT_TRUE(Blank(Hud(), 0, 0, 320, 240));
}

TEST_F(StatusDisplayTest, TheStageBannerShowsOnStageFrames1To119) {
    struct Case {
        std::uint16_t stage;
        std::uint32_t frame;
        std::string banner;
        int x;
    };
    // Frames 0 and 120 are the blank neighbours of the range. Stage numbers are not padded, so
    // stage 10 makes the text one glyph longer, 11 instead of 10, with the same start at 72. Above
    // 10 the text is EXTRA, five glyphs centred at (320 - 80) / 2 = 120.
    const Case cases[] = {
        {1, 0, "", 0},   {1, 1, " STAGE  1 ", 72}, {10, 119, " STAGE  10", 72},
        {3, 120, "", 0}, {11, 5, "EXTRA", 120},    {12, 60, "EXTRA", 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " frame " << c.frame);
        g_Stage = c.stage;
        g_StageFrame = c.frame;
        const auto picture = Hud();
        if (c.banner.empty()) {
            EXPECT_TRUE(Blank(picture, 0, 0, 320, 240));
            continue;
        }
        EXPECT_EQ(ReadGlyphs(picture, c.x, 112, static_cast<int>(c.banner.size()), kTextOrigin),
                  c.banner);
    }
    // " STAGE  10 " is 11 glyphs: the last is the closing space.
    g_Stage = 10;
    g_StageFrame = 50;
    EXPECT_EQ(ReadGlyphs(Hud(), 72, 112, 11, kTextOrigin), " STAGE  10 ");
}

TEST_F(StatusDisplayTest, StageClearAndPause) {
    g_GameState = GAME_STAGE_CLEAR;
    EXPECT_EQ(ReadGlyphs(Hud(), 72, 112, 11, kTextOrigin), "STAGE CLEAR");
    g_GameState = GAME_PAUSE;
    // The text shows in the first 30 frames of each 60: 60005 leaves 5 and shows, while 90 leaves
    // 30 and is blank.
    for (std::uint32_t frame : {0u, 29u, 60u, 1000u * 60 + 5}) {
        g_FrameCount = frame;
        EXPECT_EQ(ReadGlyphs(Hud(), 120, 88, 5, kTextOrigin), "PAUSE") << frame;
    }
    for (std::uint32_t frame : {30u, 59u, 90u}) {
        g_FrameCount = frame;
        EXPECT_TRUE(Blank(Hud(), 0, 0, 320, 240)) << frame;
    }
    g_GameState = GAME_PLAY;
    // Frame 0 is in the visible half, so the blank picture comes from the state and not from the
    // blinking.
    g_FrameCount = 0;
    EXPECT_TRUE(Blank(Hud(), 0, 0, 320, 240));
}

TEST_F(StatusDisplayTest, TheTimerShowsMinutesAndSecondsAndBlinksOutsidePlay) {
    g_TimerDisplay = 1;
    struct Case {
        std::uint32_t runTime;
        std::string text;
    };
    // The time is in frames, 60 to a second, and parts of a second are dropped: 39540 frames are
    // 659 seconds, shown as 10:59. Minutes take as many digits as they need.
    const Case cases[] = {
        {0, "0:00"},
        {59, "0:00"},
        {60, "0:01"},
        {3599, "0:59"},
        {3600, "1:00"},
        {3600 * 10 + 60 * 59, "10:59"},
        {3600 * 100, "100:00"},
    };
    for (const Case& c : cases) {
        g_RunTime = c.runTime;
        const auto picture = Hud();
        EXPECT_EQ(ReadGlyphs(picture, 0, 224, 1, kIconOrigin), "T") << c.runTime;
        EXPECT_EQ(ReadGlyphs(picture, 16, 224, static_cast<int>(c.text.size()), kTextOrigin),
                  c.text);
    }
    g_RunTime = 3600;
    // In play it stays; in the other states it blinks in the pause text's phase.
    g_FrameCount = 45;
    EXPECT_EQ(ReadGlyphs(Hud(), 16, 224, 4, kTextOrigin), "1:00");
    for (std::uint16_t state : {GAME_PAUSE, GAME_STAGE_CLEAR, GAME_STAGE_START}) {
        g_GameState = state;
        g_FrameCount = 45;
        EXPECT_TRUE(Blank(Hud(), 0, 224, 320, 16)) << state;
        g_FrameCount = 15;
        EXPECT_EQ(ReadGlyphs(Hud(), 16, 224, 4, kTextOrigin), "1:00") << state;
    }
    g_GameState = GAME_PAUSE;
    g_FrameCount = 15;
    const auto paused = Hud();
    EXPECT_EQ(ReadGlyphs(paused, 120, 88, 5, kTextOrigin), "PAUSE");
    EXPECT_EQ(ReadGlyphs(paused, 16, 224, 4, kTextOrigin), "1:00");

    // Ending mode shows the clear time, blinking in every state, and nothing before it is set.
    g_EndingMode = 1;
    g_GameState = GAME_PLAY;
    // A run time of 9999 would read 2:46, so the 2:05 below cannot come from it.
    g_RunTime = 9999;
    g_ClearTime = 0;
    g_FrameCount = 15;
    EXPECT_TRUE(Blank(Hud(), 0, 224, 320, 16));
    g_ClearTime = 3600 * 2 + 60 * 5;
    EXPECT_EQ(ReadGlyphs(Hud(), 16, 224, 4, kTextOrigin), "2:05");
    g_FrameCount = 45;
    EXPECT_TRUE(Blank(Hud(), 0, 224, 320, 16));

    g_TimerDisplay = 0;
    // The clear time is set and the frame is in the visible half, so only the switch above can
    // hide the timer.
    g_FrameCount = 15;
    EXPECT_TRUE(Blank(Hud(), 0, 0, 320, 240));
}

}  // namespace
