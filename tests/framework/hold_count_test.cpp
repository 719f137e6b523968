/*
 * Drives AdvanceHoldCount frame by frame: a held key counts up to 255 and stays there, a release
 * gives -1 for one frame, and then the counter rests at 0.
 */
#include <vector>

#include "framework/hold_count.h"
#include "gtest/gtest.h"

namespace {

// downs[i] is the key's state in frame i and expected[i] the counter after it, so both lists need
// the same length.
struct HoldCase {
    const char* name;
    HoldCount start;
    std::vector<bool> downs;
    std::vector<HoldCount> expected;
};

TEST(HoldCount, FollowsPressHoldReleaseAndRepress) {
    const HoldCase cases[] = {
        {"press and hold", 0, {true, true, true}, {1, 2, 3}},
        {"release", 2, {false, false}, {-1, 0}},
        {"press in the frame after the release", 0, {true, false, true, true}, {1, -1, 1, 2}},
        {"up stays up", 0, {false, false}, {0, 0}},
        {"from 254 it stops at 255", 254, {true, true, true}, {255, 255, 255}},
        {"released at 255", 255, {false}, {-1}},
    };
    for (const auto& c : cases) {
        HoldCount counter = c.start;
        for (size_t i = 0; i < c.downs.size(); ++i) {
            AdvanceHoldCount(counter, c.downs[i]);
            EXPECT_EQ(counter, c.expected[i]) << c.name << ", frame " << i;
        }
    }
}

TEST(HoldCount, AKeyHeldFor300FramesCountsTo255ThenStays) {
    HoldCount counter = 0;
    for (int frame = 1; frame <= 300; ++frame) {
        AdvanceHoldCount(counter, true);
        ASSERT_EQ(counter, frame < 255 ? frame : 255) << "frame " << frame;
    }
    // The release must show as -1 even from the upper limit, where the count had stopped moving.
    AdvanceHoldCount(counter, false);
    EXPECT_EQ(counter, -1);
    AdvanceHoldCount(counter, false);
    EXPECT_EQ(counter, 0);
}

}  // namespace
