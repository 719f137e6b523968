// The file name that a reader holds: Open takes a heap copy, Close frees it.
#pragma once

#include <cstdlib>
#include <cstring>

// Replaces `held` with a copy of `file`; a null file keeps the name already held. False when
// there is no name at all.
inline bool TakeReaderName(char*& held, const char* file) {
    if (file != nullptr) {
        char* copy = strdup(file);
        if (copy == nullptr) return false;
        std::free(held);
        held = copy;
    }
    return held != nullptr;
}

inline void FreeReaderName(char*& held) {
    std::free(held);
    held = nullptr;
}
