// The reader for RIFF WAVE files, over the multimedia file functions.
#pragma once

#include "audio_file.h"
#include "platform/mmio.h"

class CWaveAudioFile : public CTIAudioFile {
public:
    CWaveAudioFile() = default;
    ~CWaveAudioFile() override;

    bool Open(const char* file) override;
    bool Read(long position, void* buffer, unsigned long* bytes) override;
    bool Close() override;
    CTIAudioFile* CreateInstance() override;
    WAVEFORMATEX* GetFormat() override { return format; }
    unsigned long GetDataSize() override { return dataChunk.cksize; }
    unsigned long GetLengthMs() override;

private:
    bool OpenFile();
    bool ReadHeader();
    bool ResetToData();
    bool ReadData(void* buffer, unsigned long* bytes);
    void CloseFile();

    HMMIO file = nullptr;
    MMCKINFO dataChunk{};  // its size counts the data bytes still to be read
    MMCKINFO riffChunk{};
    WAVEFORMATEX* format = nullptr;
    unsigned long fileSize = 0;
};
