// Saving a small file without ever leaving it damaged.
#pragma once

#include <cstddef>

// Makes `bytes` the whole content of `path`: they go to a fresh file in the same folder, which
// takes the old file's place only once every byte is written, flushed and closed. On any
// failure the old file stays as it was and false is returned.
bool ReplaceFileContents(const char* path, const unsigned char* bytes, std::size_t size);
