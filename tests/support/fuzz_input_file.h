// Readers that take a file name get the fuzzer's input as a file in memory: a memfd of this
// process, named by its /proc path, so no input touches the disk.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace testsupport {

// Puts the input into the process's memory file and returns a path that opens it afresh.
inline std::string WriteFuzzInput(const char* tag, const std::uint8_t* data, std::size_t size) {
    static const int fd = memfd_create(tag, MFD_CLOEXEC);
    if (fd < 0) __builtin_trap();
    if (ftruncate(fd, 0) != 0) __builtin_trap();
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (wrote <= 0) __builtin_trap();
        done += static_cast<std::size_t>(wrote);
    }
    return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace testsupport
