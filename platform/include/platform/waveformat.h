// The PCM wave format description shared by DirectSound and the RIFF reader.
#pragma once

#include "platform/win32.h"

#define WAVE_FORMAT_PCM 1

// 18 bytes, as the file format and the sound APIs lay it out.
#pragma pack(push, 1)
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);
