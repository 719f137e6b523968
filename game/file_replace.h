// Saving a small file without ever leaving it damaged.
#pragma once

#include <cstddef>

// Makes `bytes` the whole content of `path`: they go to a fresh file in the same folder, which
// takes the old file's place only once every byte is written, flushed and closed. A symbolic
// link is followed and stays; the file keeps its mode. An existing file that is not a regular
// file or cannot be opened for writing is skipped. On any failure the old file stays as it was
// and false is returned.
bool ReplaceFileContents(const char* path, const unsigned char* bytes, std::size_t size);

// Removes what a save of `path` cut short left behind: regular files beside it named like
// its fresh files ("config.ini.Ab12Cd" for "config.ini").
void RemoveStaleTemporaries(const char* path);
