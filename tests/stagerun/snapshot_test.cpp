// A game snapshot is complete: restoring it and stepping the same buttons gives the same state
// and the same picture, on the course with the player running, jumping and throwing.
#include <random>

#include "course_fixture.h"
#include "game/state.h"
#include "in_process_game.h"
#include "platform/testing.h"
#include "snapshot.h"

namespace stagerun {
namespace {

std::vector<Buttons> RandomButtons(int frames, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Buttons> out;
    Buttons held;
    for (int i = 0; i < frames; ++i) {
        if (i % 7 == 0) {
            const unsigned bits = rng();
            held = Buttons{.left = (bits & 3) == 0,
                           .right = (bits & 3) >= 2,
                           .up = (bits & 16) != 0,
                           .a = (bits & 4) != 0,
                           .b = (bits & 8) != 0};
        }
        out.push_back(held);
    }
    return out;
}

struct Outcome {
    std::vector<std::uint8_t> state;
    std::vector<std::uint32_t> picture;
};

Outcome Step(InProcessGame& game, const std::vector<Buttons>& buttons) {
    for (const Buttons& b : buttons) game.Step(b);
    return {SnapshotBytes(TakeSnapshot()), platform::testing::LastFrame()};
}

using SnapshotTest = CourseTest;

TEST_F(SnapshotTest, RestoringReplaysTheSameFramesAndPictures) {
    InProcessGame game;
    ASSERT_TRUE(game.Enter(1));
    Step(game, RandomButtons(60, 1));
    const GameSnapshot saved = TakeSnapshot();
    const std::vector<std::uint8_t> savedBytes = SnapshotBytes(saved);
    const std::vector<Buttons> next = RandomButtons(150, 2);
    const Outcome first = Step(game, next);
    EXPECT_NE(first.state, savedBytes) << "the frames changed nothing";
    // Something other than the replay in between, so the restore has work to do.
    Step(game, RandomButtons(40, 3));
    RestoreSnapshot(saved);
    EXPECT_EQ(SnapshotBytes(TakeSnapshot()), savedBytes);
    const Outcome second = Step(game, next);
    EXPECT_EQ(second.state, first.state);
    EXPECT_EQ(second.picture, first.picture);
    EXPECT_EQ(g_Scene, SCENE_GAME);
}

}  // namespace
}  // namespace stagerun
