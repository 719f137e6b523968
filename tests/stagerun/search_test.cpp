// The stage search on small courses: a door pair on the way to the goal, a trench with a hazard
// strip under a bridge, a wide gap, a stage boss before the goal. Each run it finds is played again
// from the course's start and must clear it.
#include <algorithm>
#include <string>
#include <vector>

#include "course_fixture.h"
#include "door_links.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/state.h"
#include "hands.h"
#include "in_process_game.h"
#include "progress_score.h"
#include "search.h"
#include "snapshot.h"
#include "stage_run.h"

namespace stagerun {
namespace {

// What a replay of the found run went through.
struct Replay {
    bool cleared = false;
    int jumps = 0;               // presses of A
    std::int32_t farthestX = 0;  // pixels
    std::int16_t lowestHp = 0;
    std::int16_t highestBossHp = -1;
};

// Every press and gap at least four frames, and no turn a person's hands would not make.
void ExpectPersonsHands(const Recording& recording) {
    const HoldReport holds = CheckHolds(recording);
    EXPECT_GE(holds.shortestHold, kShortestHold) << "a short press at frame " << holds.holdAt;
    if (holds.shortestGap != 0) {
        EXPECT_GE(holds.shortestGap, kShortestHold) << "a short gap at frame " << holds.gapAt;
    }
    HandsState hands;
    for (std::size_t f = 0; f < recording.frames.size(); ++f) {
        ASSERT_TRUE(MayHold(hands, recording.frames[f])) << "at frame " << f;
        Advance(hands, recording.frames[f]);
    }
}

class SearchTest : public CourseTest {
protected:
    // Searches the course from its start, then plays the run found from the start again.
    Replay SearchAndReplay() {
        InProcessGame game;
        EXPECT_TRUE(game.Enter(1));
        const GameSnapshot start = TakeSnapshot();
        SearchOptions options;
        options.beamWidth = 12;
        options.maxFrames = 3000;
        const SearchResult found = SearchStage(
            game, 1, options, [this](const std::string& line) { logged.push_back(line); });
        EXPECT_TRUE(found.cleared);
        ExpectPersonsHands(found.recording);
        RestoreSnapshot(start);
        Replay replay{.lowestHp = g_PlayerHp};
        Buttons last;
        for (const Buttons& b : found.recording.frames) {
            replay.jumps += b.a && !last.a;
            last = b;
            game.Step(b);
            if (const CObject* player = FindObject(KIND_PLAYER))
                replay.farthestX =
                    std::max(replay.farthestX, static_cast<std::int32_t>(player->x >> 8));
            replay.lowestHp = std::min(replay.lowestHp, g_PlayerHp);
            replay.highestBossHp = std::max(replay.highestBossHp, g_BossHp);
        }
        replay.cleared = StageCleared(1);
        return replay;
    }

    std::vector<std::string> logged;
};

class DoorCourseTest : public SearchTest {
    const char* CourseFile() const override { return "door_course.stage"; }
};

// The goal's room has no way in but the door; while the door's fade runs the player stands
// frozen, and the search must not take that for a move that led nowhere. The floor is flat
// all the way: a person runs it, with no jump at all.
TEST_F(DoorCourseTest, TheRunGoesThroughTheDoorPairIntoTheGoalsRoom) {
    const Replay replay = SearchAndReplay();
    EXPECT_TRUE(replay.cleared);
    constexpr std::int32_t kWallEnd = 16 * 32;
    EXPECT_GT(replay.farthestX, kWallEnd) << "never got past the wall";
    EXPECT_EQ(replay.jumps, 0);
}

class LockedDoorCourseTest : public SearchTest {
    const char* CourseFile() const override { return "locked_door_course.stage"; }
};

// A door a beaten boss opens leads on like any other, so the way to the next boss goes through.
TEST_F(LockedDoorCourseTest, TheBossLockedDoorLeadsToItsPartner) {
    InProcessGame game;
    ASSERT_TRUE(game.Enter(1));
    const CObject* from = FindObject(KIND_DOOR38);
    const CObject* to = FindObject(KIND_DOOR39);
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    const Cell a = CellOf(from->x, from->y), b = CellOf(to->x, to->y);
    const std::vector<CellLink> links = DoorLinks();
    const bool linked = std::any_of(links.begin(), links.end(), [&](const CellLink& l) {
        return l.fromCol == a.col && l.fromRow == a.row && l.toCol == b.col && l.toRow == b.row;
    });
    EXPECT_TRUE(linked);
}

class HazardCourseTest : public SearchTest {
    const char* CourseFile() const override { return "hazard_course.stage"; }
};

// Straight on is the shortest way but falls onto the strip; the way goes over the bridge.
TEST_F(HazardCourseTest, TheRunCrossesOnTheBridgeUnhurt) {
    const Replay replay = SearchAndReplay();
    EXPECT_TRUE(replay.cleared);
    EXPECT_EQ(replay.lowestHp, g_PlayerMaxHp);
}

class GapCourseTest : public SearchTest {
    const char* CourseFile() const override { return "gap_course.stage"; }
};

// Where every run of the beam falls into the gap, the search goes on from runs it put aside a
// few moves before, rather than giving up.
TEST_F(GapCourseTest, WhenEveryRunFallsTheSearchGoesOnFromRunsPutAside) {
    const Replay replay = SearchAndReplay();
    EXPECT_TRUE(replay.cleared);
    const bool wentOn = std::any_of(logged.begin(), logged.end(), [](const std::string& line) {
        return line.find("every run went down") != std::string::npos;
    });
    EXPECT_TRUE(wentOn) << "the course never brought the beam down";
}

class BossCourseTest : public SearchTest {
    const char* CourseFile() const override { return "boss_course.stage"; }
};

// The goal opens only once the boss is beaten: the run wakes it and beats it without the
// player being hit once.
TEST_F(BossCourseTest, TheRunWakesTheBossBeatsItAndReachesTheGoal) {
    const Replay replay = SearchAndReplay();
    EXPECT_TRUE(replay.cleared);
    EXPECT_GT(replay.highestBossHp, 0) << "the boss never woke";
    EXPECT_EQ(g_BossHp, -1) << "the boss was not beaten";
    EXPECT_EQ(replay.lowestHp, g_PlayerMaxHp);
}

// Each state of the run ranks by how far it has come: a boss woken above one still asleep,
// however near; a hurt boss above a whole one; a hurt player below one unhurt.
TEST_F(BossCourseTest, TheScoreRanksAWokenAndHurtBossAboveAnAsleepOne) {
    InProcessGame game;
    ASSERT_TRUE(game.Enter(1));
    ProgressScore progress;
    const double asleep = progress.Score();
    while (!ProgressScore::Fighting() && g_StageFrame < 600) game.Step(Buttons{.right = true});
    ASSERT_TRUE(ProgressScore::Fighting()) << "the boss never woke";
    const double awake = progress.Score();
    CObject* boss = FindObject(KIND_BOSS_STAGE1);
    ASSERT_NE(boss, nullptr);
    boss->hp = static_cast<std::int16_t>(boss->hp - 1);
    g_BossHp = boss->hp;
    const double hurtBoss = progress.Score();
    g_PlayerHp = static_cast<std::int16_t>(g_PlayerHp - 1);
    const double hurtBoth = progress.Score();
    EXPECT_LT(awake, asleep);
    EXPECT_LT(hurtBoss, awake);
    EXPECT_GT(hurtBoth, hurtBoss);
}

class TwoBossCourseTest : public SearchTest {
    const char* CourseFile() const override { return "two_boss_course.stage"; }
};

// Beating a boss ranks above the last blow still to come, however far away the next boss is.
TEST_F(TwoBossCourseTest, ABeatenBossRanksAboveOneAtItsLastHitPoint) {
    InProcessGame game;
    ASSERT_TRUE(game.Enter(1));
    ProgressScore progress;
    while (!ProgressScore::Fighting() && g_StageFrame < 600) game.Step(Buttons{.right = true});
    ASSERT_TRUE(ProgressScore::Fighting()) << "the first boss never woke";
    CObject* first = FindObject(KIND_BOSS_STAGE1);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(CurrentBoss(), first);
    g_BossHp = 1;
    const double lastHit = progress.Score();
    // Hit points gone: the boss goes into its defeat and the run turns to the second one.
    first->hp = 0;
    g_BossHp = 0;
    for (int f = 0; f < 4; ++f) game.Step(Buttons{});
    ASSERT_FALSE(ProgressScore::Fighting());
    ASSERT_NE(CurrentBoss(), nullptr);
    EXPECT_EQ(CurrentBoss()->kind, KIND_BOSS_STAGE2);
    EXPECT_LT(progress.Score(), lastHit);
}

class ArmouredBossCourseTest : public SearchTest {
    const char* CourseFile() const override { return "armoured_boss_course.stage"; }
};

// Throws level with the armoured boss glance off it: the place for the fight is under it.
TEST_F(ArmouredBossCourseTest, TheFightPlaceIsUnderTheArmouredBoss) {
    InProcessGame game;
    ASSERT_TRUE(game.Enter(1));
    ProgressScore progress;
    while (!ProgressScore::Fighting() && g_StageFrame < 900) game.Step(Buttons{.right = true});
    ASSERT_TRUE(ProgressScore::Fighting()) << "the boss never woke";
    CObject* player = FindObject(KIND_PLAYER);
    const CObject* boss = FindObject(KIND_FINAL_BOSS);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(boss, nullptr);
    constexpr std::uint32_t kThrowLength = 128 << 8;
    player->x = boss->x > kThrowLength ? boss->x - kThrowLength : boss->x + kThrowLength;
    const double aside = progress.Score();
    player->x = boss->x;
    const double under = progress.Score();
    EXPECT_LT(under, aside);
}

// Against the armoured boss only the throw up counts: the search must not take it for the
// throw ahead, which leaves the player and the boss just the same.
TEST_F(ArmouredBossCourseTest, AThrowUpAndAThrowAheadAreDifferentStates) {
    InProcessGame game;
    ASSERT_TRUE(game.Enter(1));
    while (!ProgressScore::Fighting() && g_StageFrame < 900) game.Step(Buttons{.right = true});
    ASSERT_TRUE(ProgressScore::Fighting()) << "the boss never woke";
    for (int f = 0; f < 30; ++f) game.Step(Buttons{});  // the last shot's delay runs out
    const GameSnapshot fight = TakeSnapshot();
    const auto keyAfter = [&](const Buttons& buttons) {
        RestoreSnapshot(fight);
        for (int f = 0; f < 4; ++f) game.Step(buttons);
        return StateKey();
    };
    const std::uint64_t ahead = keyAfter(Buttons{.b = true});
    const std::uint64_t up = keyAfter(Buttons{.up = true, .b = true});
    const std::uint64_t none = keyAfter(Buttons{});
    EXPECT_NE(ahead, none) << "the throw ahead left no shot";
    EXPECT_NE(up, ahead);
}

}  // namespace
}  // namespace stagerun
