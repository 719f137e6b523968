// Readers that take a file name get the fuzzer's input as a file of this process's own.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace testsupport {

// Writes the input over /tmp/<tag>-<pid><extension> and returns that path.
inline std::string WriteFuzzInput(const char* tag, const char* extension, const std::uint8_t* data,
                                  std::size_t size) {
    const std::string path =
        std::string("/tmp/") + tag + "-" + std::to_string(getpid()) + extension;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

}  // namespace testsupport
