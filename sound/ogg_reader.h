// The reader for Ogg Vorbis files, over libvorbisfile on a stdio file; delivers 16-bit signed
// little-endian PCM.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdio>

#include "audio_file.h"

class COggAudioFile : public CTIAudioFile {
public:
    COggAudioFile() = default;
    ~COggAudioFile() override;

    bool Open(const char* file) override;
    bool Read(long position, void* buffer, unsigned long* bytes) override;
    bool Close() override;
    CTIAudioFile* CreateInstance() override;
    WAVEFORMATEX* GetFormat() override { return format; }
    unsigned long GetDataSize() override;
    unsigned long GetLengthMs() override;

private:
    void CloseDecoder();

    std::FILE* file = nullptr;
    OggVorbis_File decoder{};
    bool decoderOpen = false;
    vorbis_info* info = nullptr;
    WAVEFORMATEX* format = nullptr;
    // The rest of a frame split by a read of a byte count that is not whole frames.
    unsigned char partial[255 * 2] = {};
    unsigned long partialAt = 0;
    unsigned long partialBytes = 0;
};
