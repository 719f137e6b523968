// Waitable timers on the virtual clock: a relative due time is a deadline on the counter, a
// wait ends exactly there (or at its own limit), and what the stand-in does not keep is
// refused rather than half done.
#include "gtest/gtest.h"
#include "platform/testing.h"
#include "platform/win32.h"

namespace {

namespace api = platform::testing;

class WaitableTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        api::SetCounterFrequency(1'000'000);
        timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                       TIMER_ALL_ACCESS);
        ASSERT_NE(timer, nullptr);
    }
    void TearDown() override {
        if (timer != nullptr) CloseHandle(timer);
    }
    static LARGE_INTEGER Due(LONGLONG hundredsOfNs) {
        LARGE_INTEGER due;
        due.QuadPart = hundredsOfNs;
        return due;
    }
    HANDLE timer = nullptr;
};

TEST_F(WaitableTimerTest, AWaitEndsAtTheDeadlineSetOnTheCounter) {
    const LARGE_INTEGER due = Due(-123'450);  // 12.345 ms
    const std::int64_t set = api::ClockTicks();
    ASSERT_TRUE(SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE));
    api::AdvanceClock(2'000);  // time passes before the wait: the deadline stays
    EXPECT_EQ(WaitForSingleObject(timer, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(api::ClockTicks() - set, 12'345);
    // Past its deadline the timer stays signalled.
    EXPECT_EQ(WaitForSingleObject(timer, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(api::ClockTicks() - set, 12'345);
}

TEST_F(WaitableTimerTest, ABoundedWaitEndsAtItsLimitWhenThatComesFirst) {
    const LARGE_INTEGER due = Due(-500'000);  // 50 ms
    ASSERT_TRUE(SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE));
    const std::int64_t before = api::ClockTicks();
    EXPECT_EQ(WaitForSingleObject(timer, 20), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(api::ClockTicks() - before, 20'000);
    EXPECT_EQ(WaitForSingleObject(timer, 100), WAIT_OBJECT_0);
    EXPECT_EQ(api::ClockTicks() - before, 50'000);
}

TEST_F(WaitableTimerTest, WhatTheStandInDoesNotKeepIsRefused) {
    const LARGE_INTEGER absolute = Due(132'000'000'000'000'000);
    const LARGE_INTEGER relative = Due(-10'000);
    int callback = 0;
    EXPECT_FALSE(SetWaitableTimer(timer, &absolute, 0, nullptr, nullptr, FALSE));
    EXPECT_FALSE(SetWaitableTimer(timer, &relative, 16, nullptr, nullptr, FALSE));
    EXPECT_FALSE(SetWaitableTimer(timer, &relative, 0, &callback, nullptr, FALSE));
    EXPECT_FALSE(SetWaitableTimer(timer, nullptr, 0, nullptr, nullptr, FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Never set, it never signals: an endless wait would never end.
    EXPECT_EQ(WaitForSingleObject(timer, INFINITE), WAIT_FAILED);
    EXPECT_EQ(WaitForSingleObject(timer, 5), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(CreateWaitableTimerExW(nullptr, L"named", 0, TIMER_ALL_ACCESS), nullptr);
}

TEST_F(WaitableTimerTest, AClosedTimerIsNoLongerAHandle) {
    HANDLE closed = timer;
    EXPECT_TRUE(CloseHandle(timer));
    timer = nullptr;
    const LARGE_INTEGER due = Due(-10'000);
    EXPECT_FALSE(SetWaitableTimer(closed, &due, 0, nullptr, nullptr, FALSE));
    EXPECT_EQ(WaitForSingleObject(closed, INFINITE), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
