// Where the save at shut-down writes: a file that cannot be opened for writing is left alone, a
// symbolic link is written through and stays a link, a file keeps its mode and owner, and the
// fresh files of a save cut short are cleared away at the next start.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "game/records.h"
#include "game/settings.h"
#include "game/state.h"
#include "gtest/gtest.h"
#include "support/files.h"

namespace {

const std::string kOldSettings("\1\0\2\0\3\0\1\0", 8);
constexpr int kCannotDropPrivileges = 77;

struct Player {
    uid_t uid;
    gid_t gid;
};

// The user a test runs the game as: nobody when the test runs as root (root opens any file for
// writing, whatever its mode), else the test's own user.
Player PlainPlayer() {
    if (geteuid() != 0) return {geteuid(), getegid()};
    const passwd* nobody = getpwnam("nobody");
    return nobody ? Player{nobody->pw_uid, nobody->pw_gid} : Player{65534, 65534};
}

// Runs `body` in a child process as `player`; the child's exit code, or -1.
int RunAs(const Player& player, const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (geteuid() != player.uid &&
            (setgroups(0, nullptr) != 0 || setgid(player.gid) != 0 || setuid(player.uid) != 0))
            _exit(kCannotDropPrivileges);
        _exit(body());
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int LoadAndSave() {
    LoadSettings();
    g_WindowSize = 0;
    g_Record.header[1] = 9;
    SaveSettings();
    return 0;
}

std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

class SaveTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
        // Records that a player would hate to lose: 3 finished games, stage 5, best times.
        g_Record = {};
        LoadRecords();
        g_Record.header[1] = 3;
        g_Record.highestStage = 5;
        for (std::uint32_t stage = 1; stage <= 5; ++stage) g_Record.bestTimes[stage] = 3000 * stage;
        unsigned char bytes[RECORDS_FILE_SIZE];
        WriteRecordsImage(bytes);
        oldRecords.assign(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    void TearDown() override { ASSERT_EQ(chdir("/"), 0); }

    void WriteOldFiles(const std::string& where, mode_t mode) {
        testsupport::WriteFile(where + "/config.ini", kOldSettings);
        testsupport::WriteFile(where + "/option.ini", oldRecords);
        ASSERT_EQ(chmod((where + "/config.ini").c_str(), mode), 0);
        ASSERT_EQ(chmod((where + "/option.ini").c_str(), mode), 0);
    }

    testsupport::TempFolder folder;
    std::string oldRecords;
};

TEST_F(SaveTargetTest, FilesThatCannotBeOpenedForWritingAreSkipped) {
    const Player player = PlainPlayer();
    // The player may make files in the folder, so only the files' own modes stop the save.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);
    for (const mode_t mode : {0000, 0444, 0400}) {
        SCOPED_TRACE(testing::Message() << "mode 0" << std::oct << mode);
        WriteOldFiles(folder.Path(), mode);
        const int code = RunAs(player, LoadAndSave);
        if (code == kCannotDropPrivileges) GTEST_SKIP() << "cannot run as an unprivileged user";
        ASSERT_EQ(code, 0);
        EXPECT_EQ(testsupport::ReadFile(folder.File("config.ini")), kOldSettings);
        EXPECT_EQ(testsupport::ReadFile(folder.File("option.ini")), oldRecords);
        EXPECT_EQ(ModeOf(folder.File("config.ini")), S_IFREG | mode);
        EXPECT_EQ(ModeOf(folder.File("option.ini")), S_IFREG | mode);
        EXPECT_EQ(NamesIn(folder.Path()), (std::set<std::string>{"config.ini", "option.ini"}));
    }
}

TEST_F(SaveTargetTest, AWritableFileIsRewrittenAndKeepsItsModeAndOwner) {
    struct Case {
        mode_t mode;
        bool asRootOnly;  // root opens a read-only file for writing, as any program of root
    };
    for (const Case& c : {Case{0600, false}, Case{0640, false}, Case{0604, false}, Case{0444, true},
                          Case{0400, true}}) {
        if (c.asRootOnly && geteuid() != 0) continue;
        SCOPED_TRACE(testing::Message() << "mode 0" << std::oct << c.mode);
        WriteOldFiles(folder.Path(), c.mode);
        ASSERT_EQ(LoadAndSave(), 0);
        EXPECT_EQ(testsupport::ReadFile(folder.File("config.ini")),
                  std::string("\0\0\2\0\3\0\1\0", 8));
        EXPECT_NE(testsupport::ReadFile(folder.File("option.ini")), oldRecords);
        EXPECT_EQ(ModeOf(folder.File("config.ini")), S_IFREG | c.mode);
        EXPECT_EQ(ModeOf(folder.File("option.ini")), S_IFREG | c.mode);
    }
    if (geteuid() != 0) return;
    // Root saving in a player's folder leaves the files the player's.
    const Player player = PlainPlayer();
    WriteOldFiles(folder.Path(), 0600);
    ASSERT_EQ(chown(folder.File("option.ini").c_str(), player.uid, player.gid), 0);
    ASSERT_EQ(LoadAndSave(), 0);
    struct stat info {};
    ASSERT_EQ(stat(folder.File("option.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, player.uid);
    EXPECT_EQ(info.st_gid, player.gid);
}

TEST_F(SaveTargetTest, ASymbolicLinkIsWrittenThroughAndStaysALink) {
    // config.ini -> settings-link -> kept/config.dat (relative), option.ini -> an absolute path
    // in another folder.
    testsupport::TempFolder elsewhere;
    ASSERT_TRUE(std::filesystem::create_directory(folder.File("kept")));
    testsupport::WriteFile(folder.File("kept/config.dat"), kOldSettings);
    ASSERT_EQ(chmod(folder.File("kept/config.dat").c_str(), 0640), 0);
    testsupport::WriteFile(elsewhere.File("records.dat"), oldRecords);
    ASSERT_EQ(symlink("kept/config.dat", "settings-link"), 0);
    ASSERT_EQ(symlink("settings-link", "config.ini"), 0);
    ASSERT_EQ(symlink(elsewhere.File("records.dat").c_str(), "option.ini"), 0);

    ASSERT_EQ(LoadAndSave(), 0);
    EXPECT_EQ(g_Record.highestStage, 5) << "the records were read through the link";
    EXPECT_EQ(testsupport::ReadFile(folder.File("kept/config.dat")),
              std::string("\0\0\2\0\3\0\1\0", 8));
    EXPECT_EQ(ModeOf(folder.File("kept/config.dat")), S_IFREG | 0640);
    LoadRecords();
    EXPECT_EQ(g_Record.header[1], 9) << "the new records are in the linked file";
    EXPECT_EQ(g_Record.highestStage, 5);
    for (const char* link : {"config.ini", "settings-link", "option.ini"})
        EXPECT_TRUE(S_ISLNK(ModeOf(folder.File(link)))) << link;
    EXPECT_EQ(NamesIn(folder.File("kept")), (std::set<std::string>{"config.dat"}));
    EXPECT_EQ(NamesIn(elsewhere.Path()), (std::set<std::string>{"records.dat"}));
}

TEST_F(SaveTargetTest, ALinkToAMissingFileMakesThatFileAndALoopIsSkipped) {
    testsupport::TempFolder elsewhere;
    ASSERT_EQ(symlink(elsewhere.File("new-records.dat").c_str(), "option.ini"), 0);
    ASSERT_EQ(symlink("config.ini", "config.ini"), 0);
    ASSERT_EQ(LoadAndSave(), 0);
    EXPECT_EQ(testsupport::ReadFile(elsewhere.File("new-records.dat")).size(), RECORDS_FILE_SIZE);
    EXPECT_TRUE(S_ISLNK(ModeOf(folder.File("option.ini"))));
    EXPECT_TRUE(S_ISLNK(ModeOf(folder.File("config.ini"))));
    EXPECT_EQ(NamesIn(folder.Path()), (std::set<std::string>{"config.ini", "option.ini"}));
}

TEST_F(SaveTargetTest, TheStartRemovesOnlyFreshFilesThatASaveCutShortLeft) {
    WriteOldFiles(folder.Path(), 0644);
    for (const char* name : {"config.ini.a1B2c3", "option.ini.ZZ0099", "option.ini.abcdef"})
        testsupport::WriteFile(folder.File(name), "cut short");
    const std::set<std::string> kept = {
        "config.ini",         "option.ini",
        "config.ini.abc",      // not six letters
        "config.ini.a1B2c3d",  // seven
        "config.ini.a1-2c3",   // not a letter or digit
        "notes.ini.a1B2c3",    // not one of our files
        "config.iniXa1B2c3",   // no dot
        "option.ini.Linked",   // a link: only regular files go
        "option.ini.Folder",   // a folder
    };
    for (const char* name : {"config.ini.abc", "config.ini.a1B2c3d", "config.ini.a1-2c3",
                             "notes.ini.a1B2c3", "config.iniXa1B2c3"})
        testsupport::WriteFile(folder.File(name), "someone else's");
    ASSERT_EQ(symlink("notes.ini.a1B2c3", "option.ini.Linked"), 0);
    ASSERT_TRUE(std::filesystem::create_directory(folder.File("option.ini.Folder")));

    LoadSettings();
    EXPECT_EQ(NamesIn(folder.Path()), kept);
    EXPECT_EQ(testsupport::ReadFile(folder.File("notes.ini.a1B2c3")), "someone else's");
    EXPECT_EQ(g_Record.highestStage, 5) << "the files themselves were read as ever";
}

}  // namespace
