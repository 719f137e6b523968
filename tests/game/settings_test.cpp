#include <unistd.h>

#include <string>

#include "game/settings.h"
#include "game/state.h"
#include "gtest/gtest.h"
#include "support/files.h"

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
        g_WindowSize = g_KeyType = g_PadType = g_TimerDisplay = 9;
    }
    testsupport::TempFolder folder;
};

TEST_F(SettingsTest, AMissingFileGivesTheDefaults) {
    LoadSettings();
    EXPECT_EQ(g_WindowSize, WINDOW_640X480);
    EXPECT_EQ(g_KeyType, 0);
    EXPECT_EQ(g_PadType, 0);
    EXPECT_EQ(g_TimerDisplay, 0);
}

TEST_F(SettingsTest, PipesInPlaceOfTheFilesAreTakenAsMissing) {
    // A reader opening a pipe with no writer would wait for ever.
    ASSERT_TRUE(testsupport::MakeNamedPipe("config.ini"));
    ASSERT_TRUE(testsupport::MakeNamedPipe("option.ini"));
    LoadSettings();
    EXPECT_EQ(g_WindowSize, WINDOW_640X480);
    EXPECT_EQ(g_KeyType, 0);
    EXPECT_EQ(g_Record.highestStage, 1);
}

TEST_F(SettingsTest, ReadsWhatTheFileHoldsAndKeepsTheRest) {
    struct Case {
        std::string bytes;
        std::uint16_t window, key, pad, timer;
    };
    // Before each load: window 1, key type 2, pad type 3, timer 9.
    const Case cases[] = {
        {std::string("\0\0\1\0\2\0\1\0", 8), 0, 1, 2, 1},
        {std::string("\3\0\1\0", 4), 3, 1, 3, 9},                // short: the rest kept
        {"", 1, 2, 3, 9},                                        // empty: everything kept
        {std::string("\2", 1), 1, 2, 3, 9},                      // half a field is not read
        {std::string("\3\0\1\0\4\0", 6), 3, 1, 0, 9},            // pad type 4 is not allowed
        {std::string("\2\0\0\0\1\0\7\0extra", 13), 2, 0, 1, 7},  // the timer is not checked
        // A window size or key type out of range would index tables: it takes the default.
        {std::string("\4\0\3\0\3\0\1\0", 8), WINDOW_640X480, 0, 3, 1},
        {std::string("\xFF\xFF\xFF\xFF\xFF\xFF\0\0", 8), WINDOW_640X480, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "file of " << c.bytes.size() << " bytes");
        g_WindowSize = 1;
        g_KeyType = 2;
        g_PadType = 3;
        g_TimerDisplay = 9;
        testsupport::WriteFile("config.ini", c.bytes);
        LoadSettings();
        EXPECT_EQ(g_WindowSize, c.window);
        EXPECT_EQ(g_KeyType, c.key);
        EXPECT_EQ(g_PadType, c.pad);
        EXPECT_EQ(g_TimerDisplay, c.timer);
    }
}

TEST_F(SettingsTest, SavesFourLittleEndianWords) {
    g_WindowSize = 3;
    g_KeyType = 2;
    g_PadType = 1;
    g_TimerDisplay = 0x0102;
    SaveSettings();
    EXPECT_EQ(testsupport::ReadFile("config.ini"), std::string("\3\0\2\0\1\0\2\1", 8));
    g_WindowSize = g_KeyType = g_PadType = g_TimerDisplay = 0;
    LoadSettings();
    EXPECT_EQ(g_WindowSize, 3);
    EXPECT_EQ(g_TimerDisplay, 0x0102);
}

}  // namespace
