/*
 * Checks the text log and the message box of the framework's base class. Each test gets a new
 * CBase and an empty temporary folder as its working directory; the log tests write lines and read
 * DEBUG.TXT back byte for byte. The message test looks at the boxes that the test platform
 * recorded instead.
 */
#include <unistd.h>

#include <filesystem>
#include <string>

#include "framework/base.h"
#include "gtest/gtest.h"
#include "platform/testing.h"
#include "support/files.h"

namespace {

using testsupport::ReadFile;

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::Reset();
        // The log goes by the relative name DEBUG.TXT, so without this step the tests would share
        // one file.
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    }
    testsupport::TempFolder folder;
    CBase base;
};

TEST_F(LogTest, LinesEndInCrLfAndKeepTheirTabsAndBytes) {
    base.DeleteLog();
    base.Log("CXD3D::InitD3D\t\t: Succeeded");
    base.Log("Resolution\t\t: %dx%d", 320, 240);
    base.Log("two\nlines");
    std::string japanese = testsupport::Cp932("初期化します");
    base.Log("%s", japanese.c_str());
    EXPECT_EQ(ReadFile("DEBUG.TXT"),
              "CXD3D::InitD3D\t\t: Succeeded\r\nResolution\t\t: 320x240\r\n"
              "two\r\nlines\r\n" +
                  japanese + "\r\n");
}

TEST_F(LogTest, DeleteLogStartsAnewAndAFileDeletedMeanwhileIsRecreated) {
    base.Log("old run");
    base.DeleteLog();
    base.DeleteLog();  // nothing left to delete: ignored
    base.Log("first");
    std::filesystem::remove("DEBUG.TXT");
    base.Log("after removal");
    // "first" went with the removed file, so only the later line is found.
    EXPECT_EQ(ReadFile("DEBUG.TXT"), "after removal\r\n");
}

TEST_F(LogTest, AnUnwritableLogLosesItsLinesUntilItCanBeWrittenAgain) {
    // A directory of the same name keeps the file from being opened for writing.
    std::filesystem::create_directory("DEBUG.TXT");
    base.Log("lost");
    std::filesystem::remove("DEBUG.TXT");
    base.Log("kept");
    EXPECT_EQ(ReadFile("DEBUG.TXT"), "kept\r\n");
}

TEST_F(LogTest, DestroyOfTheBaseClassWritesItsLine) {
    base.Destroy();
    EXPECT_EQ(ReadFile("DEBUG.TXT"), "CBase::Destroy\r\n");
}

TEST_F(LogTest, MessageShowsAtMost255CharactersInABoxCaptionedForTheProgram) {
    std::string longText(300, 'a');
    // 300 letters and the "!" make 301 characters; the cut at 255 drops the "!" too.
    base.Message("%s!", longText.c_str());
    base.Message("RegisterClassEx Failed.");
    const auto& boxes = platform::testing::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, std::string(255, 'a'));
    EXPECT_EQ(boxes[0].caption, "X : message");
    EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_OK));
    EXPECT_EQ(boxes[0].owner, nullptr);  // no window is active
    EXPECT_EQ(boxes[1].text, "RegisterClassEx Failed.");
}

}  // namespace
