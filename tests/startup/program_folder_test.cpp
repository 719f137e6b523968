// Started from another folder, the program works in its own folder, as when started from its
// icon: it finds its assets there and writes its files there, and leaves the folder it was
// started from alone.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/files.h"
#include "support/worked_time.h"

namespace {

using namespace std::chrono_literals;

// The program's exit code, or -1 when it has not ended within `limit` of its processor time
// (or died of a signal).
int WaitForExit(pid_t program, std::chrono::seconds limit) {
    int status = 0;
    const bool ended = testsupport::WaitWhileWorking(
        program, limit, [&] { return waitpid(program, &status, WNOHANG) == program; },
        [] { return false; });
    if (ended) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
    return -1;
}

// Waits until one of `paths` holds `text`; its index, or -1 when the program ends first or has
// worked `limit` of processor time without writing it.
int WaitForText(pid_t program, const std::vector<std::string>& paths, const std::string& text,
                std::chrono::seconds limit) {
    int found = -1;
    testsupport::WaitWhileWorking(
        program, limit,
        [&] {
            for (std::size_t i = 0; i < paths.size() && found < 0; ++i)
                if (testsupport::ReadFile(paths[i]).find(text) != std::string::npos)
                    found = static_cast<int>(i);
            return found >= 0;
        },
        [&] { return waitpid(program, nullptr, WNOHANG) != 0; });
    return found;
}

bool IsEmpty(const std::string& folder) {
    return std::filesystem::directory_iterator(folder) == std::filesystem::directory_iterator();
}

TEST(ProgramFolderTest, StartedFromAnotherFolderItWorksInItsOwn) {
    testsupport::TempFolder own, startedFrom, runtime;
    ASSERT_TRUE(testsupport::LinkAssetFolders(CORVALT_RUN_DIR, own));
    ASSERT_TRUE(testsupport::PlaceProgram(CORVALT_RUN_DIR, own));
    // What the system's libraries under SDL keep until exit, for a sanitizer build.
    const std::string suppressions = runtime.File("lsan.supp");
    testsupport::WriteFile(suppressions, "leak:libdbus-1.so\n");
    const std::string program = own.File("Corvalt");
    const std::string lsanOptions = "suppressions=" + suppressions;

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir(startedFrom.Path().c_str()) != 0) _exit(126);
        // No desktop: the start-up question cannot be shown and counts as "in a window"; the
        // window and the sound go to SDL's drivers that show and play nothing.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A single-instance lock of its own, apart from any other run of the program.
        setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
        setenv("LSAN_OPTIONS", lsanOptions.c_str(), 1);
        execl(program.c_str(), "Corvalt", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The textures are loaded before the frame loop starts; the log tells in which folder.
    const int startedIn = WaitForText(pid, {own.File("DEBUG.TXT"), startedFrom.File("DEBUG.TXT")},
                                      "CXFont::Init", 60s);
    kill(pid, SIGTERM);  // ends through the normal shut-down, which saves both files
    const int exitCode = WaitForExit(pid, 30s);
    const std::string log = testsupport::ReadFile(own.File("DEBUG.TXT"));
    ASSERT_EQ(startedIn, 0) << "no start-up in the program's own folder; its log there:\n" << log;
    EXPECT_EQ(exitCode, 0);

    EXPECT_NE(log.find("CXGraphics::CreateTexture\t: Succeeded. / texfile ./stage/m_stage.bmp"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("CXGraphics::CreateTexture\t: Failed."), std::string::npos) << log;
    EXPECT_EQ(testsupport::ReadFile(own.File("config.ini")).size(), 8u);
    EXPECT_EQ(testsupport::ReadFile(own.File("option.ini")).size(), 214u);
    EXPECT_TRUE(IsEmpty(startedFrom.Path())) << "files written where it was started";
}

}  // namespace
