// Opening files of the run folder: regular files only, never waiting on a pipe.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/regular_file.h"
#include "support/files.h"

namespace {

TEST(RegularFileTest, OpensRegularFilesAndRefusesEverythingElseAtOnce) {
    testsupport::TempFolder folder;
    const std::string file = folder.File("config.ini");
    testsupport::WriteFile(file, "abc");
    std::FILE* in = platform::OpenRegularFileForRead(file.c_str());
    ASSERT_NE(in, nullptr);
    char bytes[8] = {};
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, in), 3u);  // reads block again after the open
    EXPECT_EQ(std::string(bytes, 3), "abc");
    std::fclose(in);

    ASSERT_TRUE(testsupport::MakeNamedPipe(folder.File("pipe")));
    const std::string refused[] = {folder.File("pipe"), folder.Path(), "/dev/null",
                                   folder.File("missing")};
    for (const std::string& path : refused)
        EXPECT_EQ(platform::OpenRegularFileForRead(path.c_str()), nullptr) << path;
    EXPECT_EQ(platform::OpenRegularFileForRead(nullptr), nullptr);
}

}  // namespace
