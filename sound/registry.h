// Readers by file extension: one prototype per extension makes the reader for each load.
#pragma once

#include "audio_file.h"

class CAudioFormatRegistry {
public:
    static constexpr int kEntryCount = 50;

    constexpr CAudioFormatRegistry() = default;
    ~CAudioFormatRegistry();
    CAudioFormatRegistry(const CAudioFormatRegistry&) = delete;
    CAudioFormatRegistry& operator=(const CAudioFormatRegistry&) = delete;

    bool Register(const char* extension, CTIAudioFile& prototype);
    // A new unopened reader owned by the caller, or null.
    CTIAudioFile* CreateReader(const char* extension);

private:
    struct Entry {
        char* extension = nullptr;
        CTIAudioFile* prototype = nullptr;
    };
    Entry entries_[kEntryCount]{};
};

extern CAudioFormatRegistry g_AudioFormatRegistry;

// Extensions match in any mix of upper and lower case.
bool SameExtension(const char* a, const char* b);
