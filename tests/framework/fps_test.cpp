/*
 * Checks CXFps's frame pacing on a simulated counter, so the tick counts are exact. SetFps turns a
 * rate into a period, and each Wait holds until more than that many ticks have passed since last,
 * then moves last forward.
 */
#include "framework/fps.h"
#include "gtest/gtest.h"
#include "platform/testing.h"

namespace {

using platform::testing::ClockTicks;

class FpsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::SetCounterFrequency(3'579'545); }
    // The counter's frequency is shared by the whole process, so it is put back for the tests that
    // follow.
    void TearDown() override { platform::testing::SetCounterFrequency(1'000'000); }
};

TEST_F(FpsTest, SixtyFramesOnA3579545HzCounterWaitMoreThan59659Ticks) {
    CXFps fps;
    fps.SetFps(60.0);
    // 3,579,545 / 60 is 59,659.08, cut to 59,659. The wait must exceed the period, so a frame
    // takes 59,660 ticks.
    EXPECT_EQ(fps.period, 59'659);
    fps.Wait();
    std::int64_t start = fps.last;
    fps.Wait();
    EXPECT_EQ(fps.last - start, 59'660);
    EXPECT_EQ(ClockTicks(), fps.last);
    EXPECT_DOUBLE_EQ(fps.measuredFps, 3'579'545.0 / 59'660.0 + 0.5);
}

TEST_F(FpsTest, RatesWithoutAWholePartTurnPacingOff) {
    for (double rate : {0.0, -5.0, 0.5}) {
        CXFps fps;
        fps.SetFps(rate);
        EXPECT_EQ(fps.period, 0) << rate;
        std::int64_t before = fps.last;
        fps.Wait();
        EXPECT_EQ(fps.last - before, 1) << rate;
    }
    CXFps fps;
    fps.SetFps(59.9);
    // The rate loses its fraction before the division: 59.9 counts as 59 and gives 60,670 ticks.
    EXPECT_EQ(fps.period, 3'579'545 / 59);
}

TEST_F(FpsTest, ALateFrameIsNotCaughtUp) {
    CXFps fps;
    fps.SetFps(60.0);
    fps.Wait();
    platform::testing::AdvanceClock(3 * fps.period);  // a frame that took three periods
    std::int64_t start = fps.last;
    fps.Wait();
    EXPECT_EQ(fps.last - start, 3 * fps.period + 1);
    start = fps.last;
    fps.Wait();
    EXPECT_EQ(fps.last - start, fps.period + 1);
}

TEST_F(FpsTest, WaitsBySleepingNotBySpinning) {
    CXFps fps;
    fps.SetFps(60.0);
    fps.Wait();
    std::int64_t sleptBefore = platform::testing::SleptMilliseconds();
    std::int64_t start = fps.last;
    fps.Wait();
    std::int64_t sleptTicks =
        (platform::testing::SleptMilliseconds() - sleptBefore) * 3'579'545 / 1000;
    std::int64_t spunTicks = (fps.last - start) - sleptTicks;
    // Three quarters of the period is 44,744 ticks, or about 12.5 of the frame's 16.7
    // milliseconds.
    EXPECT_GE(sleptTicks, fps.period * 3 / 4);
    EXPECT_LT(spunTicks, fps.period / 4);
    // Only the margin is spun (the sleep's tally drops the part of a millisecond).
    EXPECT_LE(spunTicks, fps.spinMicroseconds * 3'579'545 / 1'000'000 + 3'580);
}

}  // namespace
