// Windows multimedia file I/O for RIFF files, over stdio: buffered reading, seeking and
// descending into and ascending out of chunks.
#pragma once

#include <cstdio>  // SEEK_SET, SEEK_CUR, SEEK_END

#include "platform/winmm.h"

using FOURCC = DWORD;
#ifndef MMSYSERR_INVALHANDLE
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_INVALPARAM 11
#endif
struct HMMIO__;
using HMMIO = HMMIO__*;

constexpr FOURCC mmioFOURCC(char a, char b, char c, char d) {
    return static_cast<FOURCC>(static_cast<BYTE>(a)) |
           (static_cast<FOURCC>(static_cast<BYTE>(b)) << 8) |
           (static_cast<FOURCC>(static_cast<BYTE>(c)) << 16) |
           (static_cast<FOURCC>(static_cast<BYTE>(d)) << 24);
}
#define FOURCC_RIFF mmioFOURCC('R', 'I', 'F', 'F')
#define FOURCC_LIST mmioFOURCC('L', 'I', 'S', 'T')

#define MMIO_READ 0x00000000
#define MMIO_ALLOCBUF 0x00010000
#define MMIO_READ_ADVANCE 0x00000000
#define MMIO_DEFAULTBUFFER 8192

#define MMIO_FINDCHUNK 0x0010
#define MMIO_FINDRIFF 0x0020
#define MMIO_FINDLIST 0x0040

#define MMIOERR_BASE 256
#define MMIOERR_FILENOTFOUND (MMIOERR_BASE + 1)
#define MMIOERR_CANNOTREAD (MMIOERR_BASE + 5)
#define MMIOERR_CANNOTSEEK (MMIOERR_BASE + 7)
#define MMIOERR_CANNOTEXPAND (MMIOERR_BASE + 8)
#define MMIOERR_CHUNKNOTFOUND (MMIOERR_BASE + 9)
#define MMIOERR_UNBUFFERED (MMIOERR_BASE + 10)
#define MMIOERR_INVALIDFILE (MMIOERR_BASE + 16)

// Chunk information filled by mmioDescend.
struct MMCKINFO {
    FOURCC ckid;
    DWORD cksize;
    FOURCC fccType;      // form type of "RIFF" and "LIST" chunks
    DWORD dwDataOffset;  // file offset of the chunk's data (the form type for RIFF/LIST)
    DWORD dwFlags;
};

// The state of the I/O buffer for direct access (mmioGetInfo / mmioAdvance / mmioSetInfo).
struct MMIOINFO {
    DWORD dwFlags;
    UINT wErrorRet;
    LONG cchBuffer;
    char* pchBuffer;
    char* pchNext;     // next byte to read
    char* pchEndRead;  // one past the last valid byte
    char* pchEndWrite;
    LONG lBufOffset;   // file offset of the buffer's first byte
    LONG lDiskOffset;  // file offset of the next disk read
    HMMIO hmmio;
};

HMMIO mmioOpenA(LPSTR fileName, MMIOINFO* info, DWORD flags);
MMRESULT mmioClose(HMMIO mmio, UINT flags);
LONG mmioRead(HMMIO mmio, char* buffer, LONG bytes);
// Origins are SEEK_SET, SEEK_CUR and SEEK_END; returns the new offset or -1.
LONG mmioSeek(HMMIO mmio, LONG offset, int origin);
MMRESULT mmioDescend(HMMIO mmio, MMCKINFO* chunk, const MMCKINFO* parent, UINT flags);
MMRESULT mmioAscend(HMMIO mmio, MMCKINFO* chunk, UINT flags);
MMRESULT mmioGetInfo(HMMIO mmio, MMIOINFO* info, UINT flags);
MMRESULT mmioSetInfo(HMMIO mmio, const MMIOINFO* info, UINT flags);
MMRESULT mmioAdvance(HMMIO mmio, MMIOINFO* info, UINT flags);
