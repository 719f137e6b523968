// A person's hands on the buttons: a recording's shortest press and gap, read across its lines,
// and the rules the search plays by (presses and gaps held long enough, no twitching turns).
#include "hands.h"

#include <string>

#include "gtest/gtest.h"
#include "recording.h"

namespace stagerun {
namespace {

Recording Parsed(const std::string& text) {
    Recording recording;
    std::string error;
    EXPECT_TRUE(ParseRecording(text, recording, error)) << error;
    return recording;
}

TEST(HandsTest, CheckHoldsFindsTheShortestPressAndGapAcrossLines) {
    const struct {
        const char* text;
        std::uint32_t hold;
        std::size_t holdAt;
        std::uint32_t gap;
        std::size_t gapAt;
    } cases[] = {
        // A person's run: every press and gap at least four frames.
        {"stage 1\n8 R\n4 RA\n10 R\n6 RA\n4 -\n4 B\n", 4, 8, 10, 12},
        // A machine's jump tap every 14 frames.
        {"stage 1\n13 R\n1 RA\n13 R\n1 RA\n13 R\n", 1, 13, 13, 14},
        // A held A split over lines by other buttons is one press.
        {"stage 1\n2 A\n3 AB\n2 A\n5 -\n", 3, 2, 0, 0},
        // Let go for two frames and pressed again.
        {"stage 1\n6 L\n2 -\n6 L\n", 6, 0, 2, 6},
        // A press still held at the end counts as far as it goes.
        {"stage 1\n20 R\n2 RU\n", 2, 20, 0, 0},
        // Nothing pressed at all.
        {"stage 1\n30 -\n", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const HoldReport report = CheckHolds(Parsed(c.text));
        EXPECT_EQ(report.shortestHold, c.hold);
        EXPECT_EQ(report.holdAt, c.holdAt);
        EXPECT_EQ(report.shortestGap, c.gap);
        EXPECT_EQ(report.gapAt, c.gapAt);
    }
}

// Plays `frames` of `buttons` on, then says whether `next` may follow.
bool MayFollow(const std::string& text, const Buttons& next) {
    return MayHold(HandsAfter(Parsed(text).frames), next);
}

TEST(HandsTest, APressAndAGapLastAtLeastFourFrames) {
    const Buttons none, right{.right = true}, jump{.right = true, .a = true};
    EXPECT_TRUE(MayFollow("stage 1\n1 -\n", jump)) << "a first press is free";
    EXPECT_FALSE(MayFollow("stage 1\n8 R\n3 RA\n", right)) << "a jump let go after 3 frames";
    EXPECT_TRUE(MayFollow("stage 1\n8 R\n4 RA\n", right));
    EXPECT_FALSE(MayFollow("stage 1\n8 RA\n3 R\n", jump)) << "pressed again 3 frames on";
    EXPECT_TRUE(MayFollow("stage 1\n8 RA\n4 R\n", jump));
    EXPECT_TRUE(MayFollow("stage 1\n8 RA\n1 RA\n", jump)) << "holding on is always allowed";
    EXPECT_FALSE(MayFollow("stage 1\n2 U\n", none));
}

TEST(HandsTest, ATurnFollowsAHeldRunOrAPause) {
    const Buttons left{.left = true}, leftJump{.left = true, .a = true};
    EXPECT_FALSE(MayFollow("stage 1\n8 R\n", left)) << "a twitch after an 8-frame run";
    EXPECT_FALSE(MayFollow("stage 1\n8 R\n4 -\n", leftJump)) << "a short run and a short pause";
    EXPECT_TRUE(MayFollow("stage 1\n16 R\n", left));
    EXPECT_TRUE(MayFollow("stage 1\n8 R\n8 -\n", left));
    EXPECT_TRUE(MayFollow("stage 1\n4 R\n8 RA\n4 R\n", left)) << "a jump to the side runs on";
    EXPECT_TRUE(MayFollow("stage 1\n4 L\n", left));
}

}  // namespace
}  // namespace stagerun
