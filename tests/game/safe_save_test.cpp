// Saving at shut-down never destroys a good file: when a write fails (a full or read-only disk,
// a file size limit) both files keep their old bytes and the program still ends normally.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "game/settings.h"
#include "game/state.h"
#include "gtest/gtest.h"
#include "platform/directinput8.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "support/child_process.h"
#include "support/files.h"

namespace {

// A small tmpfs of this test process's own (gone with the process), where one is allowed.
class SmallDisk {
public:
    SmallDisk() {
        mounted_ = geteuid() == 0 && unshare(CLONE_NEWNS) == 0 &&
                   mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   mount("tmpfs", folder_.Path().c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallDisk() {
        if (mounted_) umount2(folder_.Path().c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    const std::string& Path() const { return folder_.Path(); }
    std::string File(const std::string& name) const { return folder_.File(name); }

    // Takes every free byte.
    static void Fill(const std::string& folder) {
        const int fd = open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0) return;
        const char block[4096] = {};
        for (std::size_t size = sizeof block; size > 0; size /= 2)
            while (write(fd, block, size) == static_cast<ssize_t>(size)) {
            }
        close(fd);
    }
    bool MakeReadOnly() {
        return mount(nullptr, folder_.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) ==
               0;
    }

private:
    testsupport::TempFolder folder_;
    bool mounted_ = false;
};

// Writes that go past `bytes` fail from now on in this process.
void LimitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

const std::string kOldSettings("\1\0\1\0\1\0\1\0", 8);

class SafeSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        getrlimit(RLIMIT_FSIZE, &fileSizeLimit);
        testsupport::WriteFile(disk.File("config.ini"), kOldSettings);
        ASSERT_EQ(chdir(disk.Path().c_str()), 0);
        LoadSettings();  // no records file: the defaults
        SaveSettings();
        oldRecords = testsupport::ReadFile(disk.File("option.ini"));
        ASSERT_EQ(oldRecords.size(), 214u);
        g_WindowSize = 3;
        g_Record.highestStage = 12;
    }
    void TearDown() override {
        setrlimit(RLIMIT_FSIZE, &fileSizeLimit);
        if (chdir("/") != 0) std::abort();
    }
    void ExpectOldFilesOnly() {
        EXPECT_EQ(testsupport::ReadFile(disk.File("config.ini")), kOldSettings);
        EXPECT_EQ(testsupport::ReadFile(disk.File("option.ini")), oldRecords);
        for (const auto& entry : std::filesystem::directory_iterator(disk.Path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "config.ini" || name == "option.ini" || name == "filler" ||
                        name == "DEBUG.TXT")
                << "left behind: " << name;
        }
    }
    SmallDisk disk;
    std::string oldRecords;
    rlimit fileSizeLimit{};
};

// A lowered hard limit cannot be raised again, so the save runs in a child of its own.
TEST_F(SafeSaveTest, AWriteCutShortKeepsTheOldFiles) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LimitFileSize(4);
        SaveSettings();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ExpectOldFilesOnly();
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    EXPECT_EQ(limit.rlim_max, fileSizeLimit.rlim_max) << "the next tests can still write";
}

TEST_F(SafeSaveTest, AFullDiskKeepsTheOldFiles) {
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    SmallDisk::Fill(disk.Path());
    SaveSettings();
    ExpectOldFilesOnly();
    // Once there is room again the save goes through.
    unlink(disk.File("filler").c_str());
    SaveSettings();
    EXPECT_EQ(testsupport::ReadFile(disk.File("config.ini")), std::string("\3\0\1\0\1\0\1\0", 8));
}

TEST_F(SafeSaveTest, AReadOnlyFolderKeepsTheOldFiles) {
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    ASSERT_TRUE(disk.MakeReadOnly());
    SaveSettings();
    ExpectOldFilesOnly();
}

TEST_F(SafeSaveTest, TheProgramEndsNormallyWhenItsWritesFailAtShutDown) {
    auto result = testsupport::RunProgram(disk.Path(), [] {
        platform::testing::Reset();
        platform::testing::QueueMessageBoxAnswer(IDNO);
        platform::testing::SetFrameHook([](int presented) {
            if (presented == 2) LimitFileSize(4);
            if (presented == 3) platform::testing::SetKey(DIK_ESCAPE, true);
        });
    });
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    ExpectOldFilesOnly();
}

}  // namespace
