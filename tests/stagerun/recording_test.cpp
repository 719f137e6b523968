// The text of recorded runs: read back as written, and damaged text refused with its line.
#include "recording.h"
#include "gtest/gtest.h"

namespace stagerun {
namespace {

// Eight frames shrink to five lines, since only neighbouring equal frames share a count: the last
// R gets a line of its own, although R opened the run. No buttons at all is written as a dash.
TEST(RecordingTest, WritesRunsOfFramesAndReadsThemBack) {
    Recording recording{7, {}};
    const Buttons right{.right = true}, jump{.right = true, .a = true},
        all{true, true, true, true, true, true};
    recording.frames = {right, right, right, jump, jump, Buttons{}, all, right};
    const std::string text = FormatRecording(recording);
    EXPECT_EQ(text, "stage 7\n3 R\n2 RA\n1 -\n1 LRUDAB\n1 R\n");
    Recording back;
    std::string error;
    // The comment line in front and the blank line behind must both be skipped without changing
    // what is read.
    ASSERT_TRUE(ParseRecording("; a comment\n" + text + "\n", back, error)) << error;
    EXPECT_EQ(back.stage, 7);
    EXPECT_EQ(back.frames, recording.frames);
}

TEST(RecordingTest, RefusesDamagedText) {
    // After the missing and the out-of-range stage come a zero count, an unknown letter, a
    // repeated letter, no buttons, a stray word, a huge count and a negative one.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"3 R\n", "no stage line"},     {"stage 13\n", "line 1"},
        {"stage 2\n0 R\n", "line 2"},   {"stage 2\n3 RX\n", "line 2"},
        {"stage 2\n3 RR\n", "line 2"},  {"stage 2\n3\n", "line 2"},
        {"stage 2\n3 R A\n", "line 2"}, {"stage 2\n99999999 R\n", "line 2"},
        {"stage 2\n-4 R\n", "line 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Recording recording;
        std::string error;
        EXPECT_FALSE(ParseRecording(c.text, recording, error));
        // Only a part of the message is matched, so its wording may change as long as it still
        // names the line.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace stagerun
