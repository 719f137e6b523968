#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace
