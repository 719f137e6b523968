/*
 * Keeps a table of prototype readers keyed by extension and makes a new reader from the matching
 * one on request. Register fills entries from the front and none is emptied before destruction, so
 * both searches can stop at the first unused entry.
 */
#include "registry.h"

#include <cstdlib>
#include <cstring>

constinit CAudioFormatRegistry g_AudioFormatRegistry;

// Folds only ASCII letters, so the locale has no effect. "wav" and "wave" part where the
// terminator meets the 'e'.
bool SameExtension(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(*a);
        unsigned char cb = static_cast<unsigned char>(*b);
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb - 'A' + 'a');
        if (ca != cb) return false;
        if (ca == 0) return true;
    }
}

CAudioFormatRegistry::~CAudioFormatRegistry() {
    for (Entry& entry : entries_) {
        delete entry.prototype;  // prototypes are never opened, so nothing to close
        std::free(entry.extension);
        entry = Entry{};
    }
}

bool CAudioFormatRegistry::Register(const char* extension, CTIAudioFile& prototype) {
    if (extension == nullptr) return false;
    Entry* target = nullptr;
    for (Entry& entry : entries_) {
        if (entry.prototype == nullptr || SameExtension(entry.extension, extension)) {
            target = &entry;
            break;
        }
    }
    if (target == nullptr) return false;
    // Copied before the old entry is freed, so running out of memory leaves an earlier
    // registration intact.
    char* copy = strdup(extension);
    if (copy == nullptr) return false;
    delete target->prototype;
    std::free(target->extension);
    target->prototype = prototype.CreateInstance();
    target->extension = copy;
    return true;
}

CTIAudioFile* CAudioFormatRegistry::CreateReader(const char* extension) {
    if (extension == nullptr) return nullptr;
    for (Entry& entry : entries_) {
        if (entry.extension == nullptr) break;
        if (SameExtension(entry.extension, extension))
            return entry.prototype != nullptr ? entry.prototype->CreateInstance() : nullptr;
    }
    return nullptr;
}
