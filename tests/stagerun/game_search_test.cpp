// The whole-game search: from the title, each stage searched from where the one before ended,
// so that the recording played from the title in one go passes the same stages and ends in
// the same state as the search did.
#include <algorithm>
#include <vector>

#include "chain_fixture.h"
#include "game/overlays.h"
#include "game/state.h"
#include "game_search.h"
#include "in_process_game.h"
#include "snapshot.h"

namespace stagerun {
namespace {

constexpr std::uint16_t kLastStage = 3;

using GameSearchTest = ChainTest;

TEST_F(GameSearchTest, EachStageGoesOnFromTheLastAndTheRunReplaysFromTheTitle) {
    InProcessGame game;
    ASSERT_TRUE(game.EnterTitle());
    const GameSnapshot title = TakeSnapshot();
    SearchOptions options;
    options.beamWidth = 8;
    const GameSearchResult result =
        SearchGame(game, kLastStage, options, [](const std::string&) {});
    ASSERT_TRUE(result.cleared);
    const Recording& recording = result.recording;
    EXPECT_TRUE(recording.fromTitle);
    EXPECT_EQ(recording.stage, kLastStage);
    ASSERT_EQ(result.stageStarts.size(), kLastStage);
    EXPECT_TRUE(std::is_sorted(result.stageStarts.begin(), result.stageStarts.end()));
    EXPECT_EQ(g_Stage, kLastStage);
    const std::vector<std::uint8_t> searched = SnapshotBytes(TakeSnapshot());
    const std::uint32_t runTime = g_RunTime;

    RestoreSnapshot(title);
    std::vector<std::uint16_t> startedAt;
    std::vector<std::uint32_t> runTimeAt;
    for (std::size_t frame = 0; frame < recording.frames.size(); ++frame) {
        const auto next = static_cast<std::uint32_t>(startedAt.size());
        if (next < kLastStage && frame == result.stageStarts[next]) {
            // Each stage's search began in play, the fade over, its run timer carried on.
            EXPECT_EQ(g_Scene, SCENE_GAME);
            EXPECT_EQ(g_GameState, GAME_PLAY);
            EXPECT_EQ(g_FadeInLevel, 0);
            startedAt.push_back(g_Stage);
            runTimeAt.push_back(g_RunTime);
        }
        game.Step(recording.frames[frame]);
    }
    EXPECT_EQ(startedAt, (std::vector<std::uint16_t>{1, 2, 3}));
    EXPECT_TRUE(std::is_sorted(runTimeAt.begin(), runTimeAt.end(), std::less_equal<>()))
        << "the run timer went back at a stage start";
    EXPECT_EQ(g_RunTime, runTime);
    EXPECT_EQ(SnapshotBytes(TakeSnapshot()), searched);
}

}  // namespace
}  // namespace stagerun
