// Shared by the reader tests: a shown window to bind to, a fresh log folder and the scaled
// stick values the stand-in turns host values into.
#pragma once

#include <unistd.h>

#include "gtest/gtest.h"
#include "platform/testing.h"
#include "support/files.h"
#include "test_window.h"

namespace inputtest {

// The host value that a device with the range -1000..1000 reports as `scaled`.
inline int RawFor(int scaled) {
    long long steps = (static_cast<long long>(scaled) + 1000) * 65535;
    return static_cast<int>((steps + 1000) / 2000) - 32768;
}

class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::Reset();
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
        unlink("DEBUG.TXT");
        window = testprogram::ShowPlainWindow();
        ASSERT_NE(window, nullptr);
    }

    std::string Log() const { return testsupport::ReadFile(folder.File("DEBUG.TXT")); }

    testsupport::TempFolder folder;
    HWND window = nullptr;
};

}  // namespace inputtest
