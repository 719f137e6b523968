// A game snapshot is complete: restoring it and stepping the same buttons gives the same state
// and the same picture, on the course with the player running, jumping and throwing.
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "course_fixture.h"
#include "framework/d3d.h"
#include "game/state.h"
#include "in_process_game.h"
#include "platform/testing.h"
#include "snapshot.h"
#include "support/files.h"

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

// The search steps the game with drawing off: the frames must come out the same as drawn ones,
// and nothing may reach the picture meanwhile.
TEST_F(SnapshotTest, FramesWithDrawingOffEndInTheSameStateAndLeaveThePictureAlone) {
    InProcessGame game;
    ASSERT_TRUE(game.Enter(1));
    const GameSnapshot saved = TakeSnapshot();
    // A picture no frame of the game draws, so any draw that got through would show.
    CXD3D::g_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF123456, 1.0f, 0);
    CXD3D::g_pDevice->Present(nullptr, nullptr, nullptr, nullptr);
    const std::vector<std::uint32_t> start = platform::testing::LastFrame();
    const std::vector<Buttons> next = RandomButtons(200, 4);
    platform::testing::SetDrawing(false);
    const Outcome blind = Step(game, next);
    platform::testing::SetDrawing(true);
    EXPECT_EQ(blind.picture, start);
    RestoreSnapshot(saved);
    const Outcome drawn = Step(game, next);
    EXPECT_EQ(blind.state, drawn.state);
    EXPECT_NE(drawn.picture, start) << "the frames showed nothing new";
}

// The bubbles under water draw from the C library's generator; a search that did not put it
// back would find runs that the program plays differently.
TEST_F(SnapshotTest, TheLibraryRandomNumbersComeBackWithTheSnapshot) {
    InProcessGame game;
    ASSERT_TRUE(game.Enter(1));
    auto draw = [] {
        std::vector<int> values(6);
        for (int& v : values) v = std::rand();
        return values;
    };
    const GameSnapshot saved = TakeSnapshot();
    const std::vector<int> first = draw();
    draw();
    for (int restore = 0; restore < 3; ++restore) {
        RestoreSnapshot(saved);
        EXPECT_EQ(draw(), first) << "restore " << restore;
    }
    EXPECT_NE(draw(), first);
}

// A global that a game header shares and the snapshot leaves out would make restored runs
// drift; only constant data and the pool (taken whole) stay out of the list.
TEST(SnapshotListTest, HoldsEveryGlobalTheGameHeadersShare) {
    const std::set<std::string> outside = {"g_Objects", "g_TextFont", "g_IconFont"};
    const std::set<std::string> listed(std::begin(kSnapshotGlobals), std::end(kSnapshotGlobals));
    int declarations = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(GAME_SOURCE_DIR)) {
        if (entry.path().extension() != ".h") continue;
        std::istringstream lines(testsupport::ReadFile(entry.path().string()));
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind("extern ", 0) != 0 || line.rfind("extern const ", 0) == 0) continue;
            const std::size_t end = line.find_first_of("[;");
            const std::size_t start = line.find_last_of(" *&", end) + 1;
            const std::string name = line.substr(start, end - start);
            ++declarations;
            if (outside.count(name) == 0) {
                EXPECT_EQ(listed.count(name), 1u)
                    << name << " (" << entry.path().filename().string()
                    << ") is not in STAGERUN_GAME_GLOBALS";
            }
        }
    }
    EXPECT_GE(declarations, static_cast<int>(listed.size()));
}

}  // namespace
}  // namespace stagerun
