#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "gtest/gtest.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "support/files.h"

namespace {

// Whether another process finds the name taken.
bool TakenForAnotherProcess(const char* name) {
    pid_t pid = fork();
    if (pid == 0) {
        HANDLE h = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name);
        _exit(h != nullptr ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST(NamedMutex, ANameIsTakenWhileItsCreatorLives) {
    testsupport::TempFolder folder;
    platform::testing::SetMutexFolder(folder.Path());
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "X Mutex"), nullptr);
    EXPECT_FALSE(TakenForAnotherProcess("X Mutex"));

    HANDLE mine = CreateMutexA(nullptr, FALSE, "X Mutex");
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(TakenForAnotherProcess("X Mutex"));
    EXPECT_FALSE(TakenForAnotherProcess("Y Mutex"));
    EXPECT_FALSE(ReleaseMutex(mine));  // created without owning it

    CloseHandle(mine);
    EXPECT_FALSE(TakenForAnotherProcess("X Mutex"));
}

TEST(NamedMutex, NamesCannotLeaveTheirFolder) {
    testsupport::TempFolder folder;
    platform::testing::SetMutexFolder(folder.File("inner"));
    HANDLE h = CreateMutexA(nullptr, FALSE, "../../escape/name");
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(TakenForAnotherProcess("../../escape/name"));
    EXPECT_EQ(access(folder.File("escape").c_str(), F_OK), -1);
    CloseHandle(h);
}

// Without a folder of the test's choosing the headless host uses one of its own under /tmp:
// it goes when the process that made it ends normally, and a child forked from that process,
// which shares it, leaves it in place when the child ends.
TEST(NamedMutex, TheHostsOwnFolderGoesWithTheProcessThatMadeIt) {
    const auto folderOf = [](pid_t pid) { return "/tmp/corvalt-headless-" + std::to_string(pid); };
    const pid_t maker = fork();
    ASSERT_GE(maker, 0);
    if (maker == 0) {
        platform::testing::SetMutexFolder("");
        HANDLE mine = CreateMutexA(nullptr, FALSE, "X Mutex");
        const std::string folder = folderOf(getpid());
        if (mine == nullptr || access(folder.c_str(), F_OK) != 0) _exit(10);
        const pid_t child = fork();
        if (child == 0) {
            HANDLE seen = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "X Mutex");
            if (seen == nullptr) _exit(1);
            CloseHandle(seen);
            std::exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) _exit(11);
        if (access(folder.c_str(), F_OK) != 0) _exit(12);  // the child took it away
        CloseHandle(mine);
        std::exit(0);
    }
    int status = 0;
    waitpid(maker, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(access(folderOf(maker).c_str(), F_OK), -1);
}

}  // namespace
