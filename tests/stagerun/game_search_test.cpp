// The whole-game search: from the title, each stage searched from where the one before ended,
// so that the recording played from the title in one go passes the same stages and ends in
// the same state as the search did; a stage's own recording serves as a guide where it still
// clears the stage from there, and the search takes over where it does not.
#include <algorithm>
#include <functional>
#include <vector>

#include "chain_fixture.h"
#include "game/overlays.h"
#include "game/state.h"
#include "game_search.h"
#include "hands.h"
#include "in_process_game.h"
#include "snapshot.h"
#include "support/files.h"

namespace stagerun {
namespace {

constexpr std::uint16_t kLastStage = 2;

class GameSearchTest : public ChainTest {
protected:
    // Searches stages 1..2 from the title, then plays the result from the title again.
    GameSearchResult SearchAndReplay(const GameSearchOptions& options) {
        InProcessGame game;
        EXPECT_TRUE(game.EnterTitle());
        const GameSnapshot title = TakeSnapshot();
        GameSearchResult result = SearchGame(game, options, [](const std::string&) {});
        EXPECT_TRUE(result.cleared);
        if (!result.cleared) return result;
        const Recording& recording = result.recording;
        EXPECT_TRUE(recording.fromTitle);
        EXPECT_EQ(recording.stage, kLastStage);
        EXPECT_EQ(result.stageStarts.size(), kLastStage);
        EXPECT_EQ(g_Stage, kLastStage);
        const std::vector<std::uint8_t> searched = SnapshotBytes(TakeSnapshot());
        const std::uint32_t runTime = g_RunTime;

        RestoreSnapshot(title);
        std::vector<std::uint16_t> startedAt;
        std::vector<std::uint32_t> runTimeAt;
        for (std::size_t frame = 0; frame < recording.frames.size(); ++frame) {
            const std::size_t next = startedAt.size();
            if (next < result.stageStarts.size() && frame == result.stageStarts[next]) {
                // Each stage's search began in play, the fade over, the run timer going on.
                EXPECT_EQ(g_Scene, SCENE_GAME);
                EXPECT_EQ(g_GameState, GAME_PLAY);
                EXPECT_EQ(g_FadeInLevel, 0);
                startedAt.push_back(g_Stage);
                runTimeAt.push_back(g_RunTime);
            }
            game.Step(recording.frames[frame]);
        }
        EXPECT_EQ(startedAt, (std::vector<std::uint16_t>{1, 2}));
        EXPECT_TRUE(std::is_sorted(runTimeAt.begin(), runTimeAt.end(), std::less_equal<>()))
            << "the run timer went back at a stage start";
        EXPECT_EQ(g_RunTime, runTime);
        EXPECT_EQ(SnapshotBytes(TakeSnapshot()), searched);
        return result;
    }
};

TEST_F(GameSearchTest, EachStageGoesOnFromTheLastAndTheRunReplaysFromTheTitle) {
    GameSearchOptions options;
    options.lastStage = kLastStage;
    options.search.beamWidth = 4;
    const GameSearchResult result = SearchAndReplay(options);
    // From the title's presses on, each press and gap as long as a person's.
    const HoldReport holds = CheckHolds(result.recording);
    EXPECT_GE(holds.shortestHold, kShortestHold) << "a short press at frame " << holds.holdAt;
    EXPECT_GE(holds.shortestGap, kShortestHold) << "a short gap at frame " << holds.gapAt;
}

TEST_F(GameSearchTest, AStagesOwnRecordingGuidesItAndTheSearchTakesOverWhereItFails) {
    GameSearchOptions options;
    options.lastStage = kLastStage;
    options.search.beamWidth = 4;
    std::string error;
    ASSERT_TRUE(ParseRecording(testsupport::ReadFile(CORVALT_TEST_DATA "/chain_gap.rec"),
                               options.guides[1], error))
        << error;
    options.longestGuideWait = 8;
    const Buttons left{.left = true};
    options.guides[2] = Recording{2, std::vector<Buttons>(60, left)};  // never reaches the goal
    const GameSearchResult result = SearchAndReplay(options);
    ASSERT_EQ(result.stageStarts.size(), kLastStage);
    const std::vector<Buttons>& frames = result.recording.frames;
    const std::vector<Buttons>& guide = options.guides[1].frames;
    const auto stage1 = frames.begin() + result.stageStarts[0];
    EXPECT_TRUE(std::equal(guide.begin(), guide.end(), stage1)) << "stage 1 did not follow its run";
    // Stage 2 keeps the guide's way up to a second before it ran out, then what the search found.
    const auto stage2 = frames.begin() + result.stageStarts[1];
    EXPECT_TRUE(std::all_of(stage2, stage2 + 60, [&](const Buttons& b) { return b == left; }));
    EXPECT_FALSE(
        std::all_of(stage2 + 60, stage2 + 90, [&](const Buttons& b) { return b == left; }));
}

// A run searched again from stage 2 keeps stage 1 frame for frame from the earlier run and
// still replays from the title.
TEST_F(GameSearchTest, ASearchFromALaterStageKeepsThePrefixUpToItsStart) {
    GameSearchOptions options;
    options.lastStage = kLastStage;
    options.search.beamWidth = 4;
    const GameSearchResult first = SearchAndReplay(options);
    ASSERT_EQ(first.stageStarts.size(), kLastStage);
    const Buttons left{.left = true};
    options.longestGuideWait = 8;
    options.guides[2] = Recording{2, std::vector<Buttons>(60, left)};  // stage 2 differs now
    options.prefix = first.recording;
    options.fromStage = 2;
    const GameSearchResult again = SearchAndReplay(options);
    ASSERT_EQ(again.stageStarts.size(), kLastStage);
    EXPECT_EQ(again.stageStarts, first.stageStarts);
    const auto kept = first.recording.frames.begin() + first.stageStarts[1];
    EXPECT_TRUE(std::equal(first.recording.frames.begin(), kept, again.recording.frames.begin()));
    const auto stage2 = again.recording.frames.begin() + again.stageStarts[1];
    EXPECT_TRUE(std::all_of(stage2, stage2 + 60, [&](const Buttons& b) { return b == left; }));

    // A run searched only through stage 1 serves as well: it is left as the search leaves a
    // won stage.
    GameSearchOptions upTo1 = options;
    upTo1.lastStage = 1;
    upTo1.fromStage = 1;
    {
        InProcessGame game;  // one game at a time
        ASSERT_TRUE(game.EnterTitle());
        const GameSearchResult stage1 = SearchGame(game, upTo1, [](const std::string&) {});
        ASSERT_TRUE(stage1.cleared);
        options.prefix = stage1.recording;
    }
    EXPECT_EQ(SearchAndReplay(options).stageStarts, first.stageStarts);

    // A prefix that never reaches the stage asked for finds nothing.
    options.prefix.frames.resize(first.stageStarts[0]);
    InProcessGame game;
    ASSERT_TRUE(game.EnterTitle());
    EXPECT_FALSE(SearchGame(game, options, [](const std::string&) {}).cleared);
}

}  // namespace
}  // namespace stagerun
