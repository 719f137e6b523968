// The reader interface: a reader opens a file, describes its PCM format and size and fills
// buffers with PCM data. Hosts derive from it to add readers for further file extensions.
#pragma once

#include "platform/waveformat.h"

class CTIAudioFile {
public:
    // Read positions: from the start of the data, or where the previous read ended; a value of
    // 0 or more moves to that many milliseconds first.
    static constexpr long kFromStart = -2;
    static constexpr long kContinue = -1;

    virtual bool Open(const char* file) = 0;
    virtual bool Read(long position, void* buffer, unsigned long* bytes) = 0;
    virtual bool Close() = 0;
    virtual CTIAudioFile* CreateInstance() = 0;
    virtual const char* GetName() { return name; }
    virtual WAVEFORMATEX* GetFormat() = 0;
    virtual unsigned long GetDataSize() = 0;
    virtual unsigned long GetLengthMs() = 0;
    // Last, so the operations keep their slots; the library deletes readers through this class.
    virtual ~CTIAudioFile() = default;

protected:
    char* name = nullptr;  // the file name given to Open, a heap copy owned by the reader
};
