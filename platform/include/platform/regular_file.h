// Opening the run folder's files for reading: only regular files are opened, so a named pipe or
// a device in a file's place makes the open fail at once instead of blocking the program.
#pragma once

#include <cstdio>

namespace platform {

// A stdio stream reading `path` in binary mode, or null when it cannot be opened or is not a
// regular file.
std::FILE* OpenRegularFileForRead(const char* path);

}  // namespace platform
