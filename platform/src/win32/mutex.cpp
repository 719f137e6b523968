// Named mutexes as lock files: a creator holds a shared flock on the file, an opener finds
// the name taken when it cannot lock it exclusively. The kernel drops the lock when the
// process ends, so a crashed instance never blocks the next one.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "host/host.h"
#include "host/test_state.h"
#include "platform/win32.h"
#include "time/waitable_timer.h"

namespace {

struct MutexHandle {
    int fd;
};

std::string MutexFolder() {
    if (platform::host::IsHeadless()) {
        auto& s = platform::testing_state::Get();
        std::lock_guard guard(s.lock);
        if (s.mutexFolder.empty()) s.mutexFolder = platform::host::HeadlessMutexFolder();
        return s.mutexFolder;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') return runtime;
    return "/tmp/corvalt-" + std::to_string(getuid());
}

// The name becomes one file name: anything but letters, digits, '-' and '.' turns into '_',
// so no name can reach outside the folder. Only a creator makes the folder.
std::string LockPath(const char* name, bool create) {
    std::string file = "mutex-";
    for (const char* p = name; *p != '\0'; ++p) {
        char c = *p;
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.';
        file += plain ? c : '_';
    }
    std::string folder = MutexFolder();
    if (create) mkdir(folder.c_str(), 0700);
    return folder + "/" + file + ".lock";
}

}  // namespace

HANDLE OpenMutexA(DWORD, BOOL, LPCSTR name) {
    if (name == nullptr) return nullptr;
    int fd = open(LockPath(name, false).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // Nobody holds it: the name is left over from an instance that has ended.
        flock(fd, LOCK_UN);
        close(fd);
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    flock(fd, LOCK_SH);
    return new MutexHandle{fd};
}

HANDLE CreateMutexA(SECURITY_ATTRIBUTES*, BOOL, LPCSTR name) {
    if (name == nullptr) return nullptr;
    int fd = open(LockPath(name, true).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    bool existed = flock(fd, LOCK_EX | LOCK_NB) != 0;
    flock(fd, LOCK_SH);
    SetLastError(existed ? ERROR_ALREADY_EXISTS : 0);
    return new MutexHandle{fd};
}

// The program never owns its mutex, so there is never anything to release.
BOOL ReleaseMutex(HANDLE) {
    return FALSE;
}

BOOL CloseHandle(HANDLE handle) {
    if (handle == nullptr) return FALSE;
    if (platform::time::CloseWaitableTimer(handle)) return TRUE;
    auto* m = static_cast<MutexHandle*>(handle);
    close(m->fd);
    delete m;
    return TRUE;
}
