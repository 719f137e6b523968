// Stage 11 run through the program's own frame on the headless host, from its first frame to
// the return to the title: the cast parade, every text page read back off the picture at its
// frames, the skip, the records, a full pool and a long wait on the closing page.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "font_sheet.h"
#include "framework/app.h"
#include "game/collision.h"
#include "game/input.h"
#include "game/kind_table.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/ending.h"
#include "game/objects/ending_texts.h"
#include "game/overlays.h"
#include "game/records.h"
#include "game/scenes.h"
#include "game/state.h"
#include "game_core_fixture.h"
#include "gtest/gtest.h"
#include "platform/directinput8.h"
#include "platform/testing.h"
#include "screen_fixture.h"

namespace {

using gameflow::kTextOrigin;
using gameflow::ReadGlyphs;

// The kinds the parade sends, step by step, before the two heroes from the left.
constexpr std::uint16_t kParadeKinds[PARADE_MEMBER_COUNT] = {
    KIND_WALKER,
    KIND_FLYER,
    KIND_PATROLLER,
    KIND_SHIELD_PATROLLER,
    KIND_ARMOR_PATROLLER,
    KIND_CRAWLER,
    KIND_WALK_THROWER,
    KIND_HEAVY_THROWER,
    KIND_FLYER2,
    KIND_INK_SHOOTER_RIGHT,
    KIND_DIVER,
    KIND_HOPPER_FORWARD,
    KIND_PARADE_DARK_HERO,
};

constexpr std::uint32_t kRunTimeBefore = 50000;

class EndingTest : public ::testing::Test {
protected:
    void SetUp() override {
        gamecore::ResetGameGlobals();
        ASSERT_TRUE(screen.Ready());
        ASSERT_TRUE(gameflow::LoadFontSheet(screen));
        ClearSplitLog();
        ResetBestTimes();
        g_KeyType = KEYTYPE_ZX;
        g_Scene = SCENE_GAME;
        g_Stage = 11;
        g_GameState = GAME_STAGE_START;
        g_RunTime = kRunTimeBefore;
    }
    void TearDown() override {
        platform::testing::ReleaseAllKeys();
        ClearSplitLog();
        gamecore::ResetGameGlobals();
    }

    void Frame() { g_App.Frame(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // One frame with Z (a game button) going down on it, then released.
    void Press() {
        platform::testing::SetKey(DIK_Z, true);
        Frame();
        platform::testing::SetKey(DIK_Z, false);
    }
    // Frames until the director's counter reads `timer`.
    void RunTo(std::uint32_t timer) {
        for (int i = 0; i < 20000 && director->timer < timer; ++i) Frame();
        ASSERT_EQ(director->timer, timer);
    }
    // Frames until the director reaches step `s`.
    void RunToStep(std::uint16_t s) {
        for (int i = 0; i < 20000 && director->param1 < s; ++i) Frame();
        ASSERT_EQ(director->param1, s);
    }
    void Start() {
        Frame();
        ASSERT_EQ(g_GameState, GAME_ENDING);
        director = FindObject(KIND_ENDING);
        ASSERT_NE(director, nullptr);
    }
    // The line at y as drawn, read over the width that `expected` takes when centred.
    std::string LineAt(int y, const char* expected) const {
        const int length = static_cast<int>(std::strlen(expected));
        const gamecore::Picture picture(platform::testing::LastFrame(),
                                        platform::testing::LastFrameWidth());
        return ReadGlyphs(picture, 160 - 8 * length, y, length, kTextOrigin);
    }
    void ExpectPage(const EndingPage& page) const {
        for (const EndingLine& line : page.lines) {
            if (line.text == nullptr) continue;
            EXPECT_EQ(LineAt(line.y, line.text), line.text);
        }
    }
    static int CountKind(std::uint16_t kind) {
        int n = 0;
        for (const CObject& o : g_Objects) n += o.kind == kind;
        return n;
    }
    static int CountParadeMembers() {
        int n = 0;
        for (std::uint16_t kind : kParadeKinds) n += CountKind(kind);
        return n + CountKind(KIND_PARADE_HERO) + CountKind(KIND_PARADE_BOSS_FACE);
    }

    gamecore::Screen screen;
    CObject* director = nullptr;
};

TEST_F(EndingTest, TheStageHoldsThePlayerTheErasersAndTheDirectorInAHeldView) {
    Start();
    EXPECT_EQ(g_EndingMode, 1);
    EXPECT_EQ(director->x, 592u << 8);
    EXPECT_EQ(director->y, 320u << 8);
    EXPECT_EQ(CountKind(KIND_ERASER), 4);
    const CObject* player = FindObject(KIND_PLAYER);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->update, UpdateNone);  // inert and invisible
    Frames(2);
    EXPECT_EQ(g_CameraX, 256u);  // the view shows map x 256 to 575
    EXPECT_EQ(g_CameraY, 207u);
    Frames(100);
    EXPECT_EQ(g_CameraX, 256u);
    EXPECT_EQ(g_CameraY, 207u);
}

// Each member, from a little after it is sent until most of its page has shown, is still its
// own live record, unbeaten, with its middle on the screen and outside solid ground.
TEST_F(EndingTest, EveryMemberWalksInTheOpenOnScreenThroughItsPage) {
    constexpr int kEnterFrames = 30, kWatchedFrames = 240;
    struct Member {
        const CObject* record;
        std::uint16_t kind;
        int age = 0;
        int shown = 0;
        std::string lastSeen;
    };
    auto isParadeKind = [](std::uint16_t kind) {
        return kind == KIND_PARADE_HERO || kind == KIND_PARADE_BOSS_FACE ||
               std::find(std::begin(kParadeKinds), std::end(kParadeKinds), kind) !=
                   std::end(kParadeKinds);
    };
    // A member in the open and in view: its middle on the screen, its middle and the pixel
    // above its feet outside solid cells. The second flyer, sent at the floor's line, swings
    // 32 px either side of it without tile tests and so crosses in front of the floor.
    auto inTheOpen = [](const CObject& o) {
        const std::int64_t x = o.x >> 8, feet = (o.y >> 8) - 1;
        const std::int64_t middle = (o.y >> 8) - o.hitHeight / 2;
        const std::int64_t sx = x - g_CameraX, sy = middle - g_CameraY;
        if (sx < 0 || sx >= SCREEN_WIDTH || sy < 0 || sy >= SCREEN_HEIGHT) return false;
        if (o.kind == KIND_FLYER2) return true;
        return !IsSolidTile(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(middle)) &&
               !IsSolidTile(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(feet));
    };
    std::vector<Member> members;
    std::uint16_t previous[OBJECT_COUNT] = {};
    Start();
    while (director->param1 < 16) {
        Frame();
        for (int i = 0; i < OBJECT_COUNT; ++i) {
            const CObject& o = g_Objects[i];
            if (isParadeKind(o.kind) && previous[i] != o.kind)
                members.push_back({&o, o.kind, 0, 0, {}});
            previous[i] = o.kind;
        }
        for (Member& m : members) {
            ++m.age;
            if (m.age <= kEnterFrames || m.age > kEnterFrames + kWatchedFrames) continue;
            // A freed record is not the member any more, whatever its fields still say.
            const CObject& o = *m.record;
            if (o.kind == m.kind && o.hitClass == HIT_HARMFUL && inTheOpen(o)) {
                ++m.shown;
            } else if (m.lastSeen.empty()) {
                m.lastSeen = "kind " + std::to_string(o.kind) + " at " + std::to_string(o.x >> 8) +
                             ", " + std::to_string(o.y >> 8);
            }
        }
    }
    std::vector<std::uint16_t> expected(std::begin(kParadeKinds), std::end(kParadeKinds));
    expected.insert(expected.end(), {KIND_PARADE_HERO, KIND_PARADE_HERO, KIND_PARADE_BOSS_FACE});
    ASSERT_EQ(members.size(), expected.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "member " << i << ", kind " << members[i].kind);
        EXPECT_EQ(members[i].kind, expected[i]);
        EXPECT_EQ(members[i].shown, kWatchedFrames) << "first missed: " << members[i].lastSeen;
    }
}

TEST_F(EndingTest, FromTheFirstFrameThroughTheCastAndStaffPagesBackToTheTitle) {
    const std::uint16_t finished = g_Record.header[1];
    Start();
    RunTo(200);
    ExpectPage(g_CastTitlePage);
    EXPECT_EQ(CountParadeMembers(), 0);

    for (std::uint16_t s = 1; s <= PARADE_MEMBER_COUNT; ++s) {
        SCOPED_TRACE(testing::Message() << "page " << s);
        RunToStep(s);
        const std::uint16_t kind = kParadeKinds[s - 1];
        ASSERT_EQ(CountKind(kind), 1);
        const CObject* member = nullptr;
        for (const CObject& o : g_Objects)
            if (o.kind == kind) member = &o;
        const std::uint32_t startX = member->x >> 8;
        Frames(120);
        EXPECT_EQ(LineAt(48, g_CastNames[s - 1]), g_CastNames[s - 1]);
        // Every member comes in from the right, the ink shooter too; read off the live record.
        ASSERT_EQ(member->kind, kind);
        EXPECT_LT(member->x >> 8, startX);
    }

    RunToStep(14);
    Frames(100);
    EXPECT_EQ(LineAt(48, g_HeroName), g_HeroName);
    EXPECT_EQ(CountKind(KIND_PARADE_HERO), 1);  // the hero from the right
    RunTo(director->param0 + 392u);
    EXPECT_EQ(LineAt(48, g_HeroesName), g_HeroesName);
    const CObject* second = nullptr;
    for (const CObject& o : g_Objects)
        if (o.kind == KIND_PARADE_HERO && o.facing == 0) second = &o;
    ASSERT_NE(second, nullptr);  // his brother, from the left
    EXPECT_EQ(second->vx, 256);
    EXPECT_LT(second->x >> 8, 256u);

    RunToStep(15);
    EXPECT_EQ(CountKind(KIND_PARADE_BOSS_FACE), 1);
    Frames(100);
    EXPECT_EQ(LineAt(48, g_HeroesName), g_HeroesName);

    for (int page = 0; page < STAFF_PAGE_COUNT; ++page) {
        SCOPED_TRACE(testing::Message() << "staff page " << page);
        RunToStep(static_cast<std::uint16_t>(16 + page));
        Frames(100);
        ExpectPage(g_StaffPages[page]);
        if (page >= 1) {
            EXPECT_EQ(CountParadeMembers(), 0);  // the erasers took every member
        }
    }

    RunToStep(ENDING_LAST_STEP);
    EXPECT_EQ(director->param0, 9498u);
    Frames(100);
    ExpectPage(g_ClosingPage);
    Press();  // too early: the closing page shows 180 frames first
    EXPECT_EQ(g_FadeInLevel, 0);
    RunTo(9498 + 180);
    Press();
    EXPECT_NE(g_FadeInLevel, 0);
    std::uint32_t lastRunTime = 0;
    int fade = 0;
    for (; fade < 200 && g_Scene == SCENE_GAME; ++fade) {
        lastRunTime = g_RunTime;
        Frame();
    }
    ASSERT_EQ(g_Scene, SCENE_TITLE);
    EXPECT_EQ(fade, 64);  // the fade-out half: 255 levels in steps of 256 / 60
    EXPECT_EQ(g_Record.header[1], finished + 1);
    // The ending's split, from its start to the end of the fade, became its best time.
    EXPECT_EQ(g_Record.bestTimes[11], lastRunTime + 2 - kRunTimeBefore);
    EXPECT_EQ(g_RunTime, 0u);
}

TEST_F(EndingTest, APlayerWithABestTimeOfTheEndingMaySkipItAfterNinetyFrames) {
    struct Case {
        std::uint32_t best;
        bool skips;
    };
    const Case cases[] = {{0, false}, {DEFAULT_BEST_TIME, false}, {12000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.best);
        TearDown();
        SetUp();
        g_Record.bestTimes[11] = c.best;
        Start();
        RunTo(50);
        Press();
        EXPECT_EQ(g_FadeInLevel, 0);
        // Held on past frame 90, the button does nothing: only the frame it goes down counts.
        platform::testing::SetKey(DIK_Z, true);
        RunTo(200);
        platform::testing::SetKey(DIK_Z, false);
        EXPECT_EQ(g_FadeInLevel, 0);
        RunTo(1000);
        Press();
        EXPECT_EQ(g_FadeInLevel != 0, c.skips);
        Frames(80);
        EXPECT_EQ(g_Scene, c.skips ? SCENE_TITLE : SCENE_GAME);
    }
}

TEST_F(EndingTest, AFullPoolLeavesThePagesWithoutMembersAndTheEndingStillReachesTheTitle) {
    Start();
    while (gamecore::SpawnScripted(0, 0) != nullptr) {
    }
    RunToStep(3);
    Frames(30);
    EXPECT_EQ(LineAt(48, g_CastNames[2]), g_CastNames[2]);
    RunToStep(ENDING_LAST_STEP);
    // A long wait on the closing page: the counter stops instead of wrapping round.
    director->timer = ENDING_TIMER_LAST - 20;
    Frames(40);
    EXPECT_EQ(director->timer, ENDING_TIMER_LAST);
    ExpectPage(g_ClosingPage);
    Press();
    Frames(100);
    EXPECT_EQ(g_Scene, SCENE_TITLE);
}

}  // namespace
