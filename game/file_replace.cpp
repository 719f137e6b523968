#include "game/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// mkstemp's pattern: the file's name, a dot and six letters or digits.
constexpr const char kTemporarySuffix[] = ".XXXXXX";
constexpr std::size_t kRandomLetters = 6;
// As many links as the kernel itself follows in one path.
constexpr int kMostLinks = 40;

bool WriteAll(int fd, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The mode that a plain create would have given the file.
mode_t CreationMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links from `path` to the file they name (which need not exist yet), so the
// new file takes that file's place and the link stays. False on a loop or an unreadable link.
bool FollowLinks(std::string& path) {
    for (int hops = 0; hops < kMostLinks; ++hops) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        std::string link(PATH_MAX, '\0');
        const ssize_t length = readlink(path.c_str(), link.data(), link.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) return false;
        link.resize(static_cast<std::size_t>(length));
        path = link.front() == '/' ? link : FolderOf(path) + "/" + link;
    }
    return false;
}

enum class OldFile { Missing, Writable, Skipped };

// A file that exists is replaced only where writing it in place would work: a regular file that
// this process can open for writing. The open itself decides, so it holds for every user.
OldFile ProbeOldFile(const std::string& path, struct stat& info) {
    if (stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? OldFile::Missing : OldFile::Skipped;
    if (!S_ISREG(info.st_mode)) return OldFile::Skipped;
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return OldFile::Skipped;
    close(fd);
    return OldFile::Writable;
}

bool KeepOwner(int fd, const struct stat& old) {
    struct stat fresh {};
    if (fstat(fd, &fresh) != 0) return false;
    if (fresh.st_uid == old.st_uid && fresh.st_gid == old.st_gid) return true;
    return fchown(fd, old.st_uid, old.st_gid) == 0;
}

// The new file gets the old one's owner and mode, or a fresh file's mode. Only a privileged
// process may give a file away; a file that stays ours does not take set-id bits meant for
// another owner.
bool TakeOverOwnerAndMode(int fd, const struct stat* old) {
    if (old == nullptr) return fchmod(fd, CreationMode()) == 0;
    const mode_t mode = KeepOwner(fd, *old) ? old->st_mode & 07777 : old->st_mode & 0777;
    return fchmod(fd, mode) == 0;
}

// The rename is lasting only once the folder that holds it is on the disk.
bool SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

bool IsTemporaryOf(const char* entry, const std::string& name) {
    const std::size_t length = std::strlen(entry);
    if (length != name.size() + 1 + kRandomLetters) return false;
    if (name.compare(0, name.size(), entry, name.size()) != 0 || entry[name.size()] != '.')
        return false;
    for (std::size_t i = name.size() + 1; i < length; ++i) {
        const char c = entry[i];
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) return false;
    }
    return true;
}

}  // namespace

bool ReplaceFileContents(const char* path, const unsigned char* bytes, std::size_t size) {
    std::string target = path;
    if (!FollowLinks(target)) return false;
    struct stat old {};
    const OldFile oldFile = ProbeOldFile(target, old);
    if (oldFile == OldFile::Skipped) return false;

    std::string temporary = target + kTemporarySuffix;
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool written = TakeOverOwnerAndMode(fd, oldFile == OldFile::Writable ? &old : nullptr) &&
                   WriteAll(fd, bytes, size) && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return SyncFolder(FolderOf(target));
}

void RemoveStaleTemporaries(const char* path) {
    const std::string name = NameOf(path);
    DIR* folder = opendir(FolderOf(path).c_str());
    if (folder == nullptr) return;
    const int folderFd = dirfd(folder);
    while (const dirent* entry = readdir(folder)) {
        if (!IsTemporaryOf(entry->d_name, name)) continue;
        struct stat info {};
        if (fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode))
            unlinkat(folderFd, entry->d_name, 0);
    }
    closedir(folder);
}
