/*
 * Reads RIFF WAVE files through the mmio functions and hands out their sample data piece by piece.
 * Open takes the name, opens the file and measures it, parses the format, then places the file at
 * the first data byte. From there the mmio file position and dataChunk.cksize move together: a
 * read advances the one and lowers the other, and ResetToData restores both. The format must be
 * loaded before the data chunk is sought, since the block size decides whether the data length is
 * acceptable.
 */
#include "wave_reader.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "reader_name.h"

namespace {

constexpr FOURCC kWave = mmioFOURCC('W', 'A', 'V', 'E');
constexpr FOURCC kFmt = mmioFOURCC('f', 'm', 't', ' ');
constexpr FOURCC kData = mmioFOURCC('d', 'a', 't', 'a');
constexpr unsigned long kPcmFormatBytes = 16;

// Joins bytes low first, as RIFF stores them, so neither alignment nor host byte order matters:
// 0x44 0xAC gives 0xAC44, which is 44100.
WORD ReadU16(const unsigned char* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}
DWORD ReadU32(const unsigned char* p) {
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
           (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}

// Sizes that writers to a pipe leave in the data chunk, unable to go back and patch them.
bool IsPlaceholderSize(DWORD size) {
    return size == 0x7FFFF000u || size == 0xFFFFFFFFu;
}

bool ChunkInsideFile(const MMCKINFO& chunk, unsigned long fileSize) {
    // The sum is made in 64 bits. In 32 bits an offset of 44 plus a size of 0xFFFFFFFF would wrap
    // to 43 and pass.
    return static_cast<unsigned long long>(chunk.dwDataOffset) + chunk.cksize <= fileSize;
}

}  // namespace

CWaveAudioFile::~CWaveAudioFile() {
    CloseFile();
    FreeReaderName(name);
}

// A false result after the name is taken leaves no file open and no format allocated. When the
// name itself is refused, a file opened earlier stays open.
bool CWaveAudioFile::Open(const char* fileName) {
    if (!TakeReaderName(name, fileName)) return false;
    CloseFile();  // a reopen starts afresh
    if (!OpenFile()) return false;
    if (!ReadHeader()) {
        CloseFile();
        return false;
    }
    if (!ResetToData()) {
        CloseFile();
        return false;
    }
    return true;
}

bool CWaveAudioFile::OpenFile() {
    // ReadData copies straight out of the mmio buffer, so the file is opened with one.
    file = mmioOpenA(name, nullptr, MMIO_READ | MMIO_ALLOCBUF);
    if (file == nullptr) return false;
    // Seeking to the end yields the file length, the limit for the later chunk checks. The
    // position must be back at 0 before ReadHeader descends.
    LONG size = mmioSeek(file, 0, SEEK_END);
    if (size < 0 || mmioSeek(file, 0, SEEK_SET) != 0) {
        CloseFile();
        return false;
    }
    fileSize = static_cast<unsigned long>(size);
    return true;
}

// Leaves a malloc'ed format on success and null on failure. The chunk search starts behind the
// form type.
bool CWaveAudioFile::ReadHeader() {
    format = nullptr;
    riffChunk = MMCKINFO{};
    if (mmioDescend(file, &riffChunk, nullptr, 0) != MMSYSERR_NOERROR) return false;
    if (riffChunk.ckid != FOURCC_RIFF || riffChunk.fccType != kWave) return false;
    // Writers that could not go back to patch the size leave it too large; the file ends the
    // chunk then.
    if (!ChunkInsideFile(riffChunk, fileSize)) riffChunk.cksize = fileSize - riffChunk.dwDataOffset;

    MMCKINFO fmtChunk{};
    fmtChunk.ckid = kFmt;
    if (mmioDescend(file, &fmtChunk, &riffChunk, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return false;
    // The 16 bytes read below are the part common to all format tags, so a shorter chunk cannot be
    // used.
    if (fmtChunk.cksize < kPcmFormatBytes || !ChunkInsideFile(fmtChunk, fileSize)) return false;
    unsigned char bytes[kPcmFormatBytes];
    if (mmioRead(file, reinterpret_cast<char*>(bytes), kPcmFormatBytes) != kPcmFormatBytes)
        return false;

    WAVEFORMATEX pcm{};
    pcm.wFormatTag = ReadU16(bytes);
    pcm.nChannels = ReadU16(bytes + 2);
    pcm.nSamplesPerSec = ReadU32(bytes + 4);
    pcm.nAvgBytesPerSec = ReadU32(bytes + 8);
    pcm.nBlockAlign = ReadU16(bytes + 12);
    pcm.wBitsPerSample = ReadU16(bytes + 14);
    // Seeking and lengths divide by these.
    if (pcm.nBlockAlign == 0 || pcm.nAvgBytesPerSec == 0) return false;

    if (pcm.wFormatTag == WAVE_FORMAT_PCM) {
        // Plain PCM needs no extra bytes, so whatever follows the first 16 in the chunk is ignored
        // and cbSize is 0.
        format = static_cast<WAVEFORMATEX*>(std::malloc(sizeof(WAVEFORMATEX)));
        if (format == nullptr) return false;
        *format = pcm;
        format->cbSize = 0;
    } else {
        unsigned char extraBytes[2];
        if (fmtChunk.cksize < kPcmFormatBytes + 2 ||
            mmioRead(file, reinterpret_cast<char*>(extraBytes), 2) != 2)
            return false;
        WORD extra = ReadU16(extraBytes);
        // The extra bytes must fit in the chunk behind the 16 common bytes and the 2-byte count:
        // with 32 extra bytes the chunk needs at least 50.
        if (kPcmFormatBytes + 2 + extra > fmtChunk.cksize) return false;
        // One block holds the structure and, directly behind it, the extra bytes, where users of
        // WAVEFORMATEX expect them. It comes from malloc, so it must go back through free.
        format = static_cast<WAVEFORMATEX*>(std::malloc(sizeof(WAVEFORMATEX) + extra));
        if (format == nullptr) return false;
        *format = pcm;
        format->cbSize = extra;
        if (mmioRead(file, reinterpret_cast<char*>(format + 1), extra) != extra) {
            std::free(format);
            format = nullptr;
            return false;
        }
    }
    if (mmioAscend(file, &fmtChunk, 0) != MMSYSERR_NOERROR) {
        std::free(format);
        format = nullptr;
        return false;
    }
    return true;
}

// Finds the data chunk afresh and leaves the file at its first byte with the full size in
// dataChunk. On a failed search or size check dataChunk is cleared, so the reported size and
// length become 0.
bool CWaveAudioFile::ResetToData() {
    if (file == nullptr || format == nullptr) return false;
    // The RIFF data begins with the 4-byte form type, and the subchunks follow it. Starting there
    // finds the data chunk whether it stands before or after the format.
    if (mmioSeek(file, static_cast<LONG>(riffChunk.dwDataOffset + 4), SEEK_SET) < 0) return false;
    dataChunk = MMCKINFO{};
    dataChunk.ckid = kData;
    if (mmioDescend(file, &dataChunk, &riffChunk, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) {
        dataChunk = MMCKINFO{};
        return false;
    }
    // Written to a pipe, the data runs to the end of the file.
    if (!ChunkInsideFile(dataChunk, fileSize) && IsPlaceholderSize(dataChunk.cksize)) {
        dataChunk.cksize = fileSize - dataChunk.dwDataOffset;
        // A partial frame at the end is dropped: 1003 bytes with 4-byte blocks become 1000.
        dataChunk.cksize -= dataChunk.cksize % format->nBlockAlign;
    }
    // The data must be in the file and hold whole sample frames.
    if (!ChunkInsideFile(dataChunk, fileSize) || dataChunk.cksize % format->nBlockAlign != 0) {
        dataChunk = MMCKINFO{};
        return false;
    }
    return true;
}

// With kContinue the read goes on where the last one stopped; any other position rewinds first.
// Positions from 0 up are milliseconds from the start, and other negative values read from the
// first byte.
bool CWaveAudioFile::Read(long position, void* buffer, unsigned long* bytes) {
    if (bytes == nullptr) return false;
    if (position != kContinue) {
        if (!ResetToData()) {
            *bytes = 0;
            return false;
        }
    }
    if (position >= 0) {
        // Worked in 64 bits, because at 176400 bytes per second a 32-bit product would wrap after
        // about 24 seconds.
        unsigned long long skip =
            static_cast<unsigned long long>(position) * format->nAvgBytesPerSec / 1000;
        // Rounding down keeps the channels aligned: 5 ms at 176400 bytes per second is 882 bytes,
        // which becomes 880 with 4-byte blocks.
        skip -= skip % format->nBlockAlign;
        // A position past the end lands on the end, and the read then succeeds with 0 bytes.
        if (skip > dataChunk.cksize) skip = dataChunk.cksize;
        if (mmioSeek(file, static_cast<LONG>(skip), SEEK_CUR) < 0) {
            *bytes = 0;
            return false;
        }
        dataChunk.cksize -= static_cast<DWORD>(skip);
    }
    return ReadData(buffer, bytes);
}

// On entry *bytes is the space in the buffer, on return the count delivered. Asking for 4096 with
// 1000 left gives 1000, and at the end of the data the result is true with 0. If the file runs out
// early, the result is false with 0, even when part of the buffer was filled.
bool CWaveAudioFile::ReadData(void* buffer, unsigned long* bytes) {
    MMIOINFO info{};
    if (file == nullptr || (buffer == nullptr && *bytes > 0) ||
        mmioGetInfo(file, &info, 0) != MMSYSERR_NOERROR) {
        *bytes = 0;
        return false;
    }
    unsigned long n = *bytes < dataChunk.cksize ? *bytes : dataChunk.cksize;
    dataChunk.cksize -= static_cast<DWORD>(n);
    auto* out = static_cast<char*>(buffer);
    unsigned long done = 0;
    bool ok = true;
    while (done < n) {
        if (info.pchNext >= info.pchEndRead) {
            // At the end of the file mmioAdvance can succeed without supplying a byte, so the
            // pointers are compared again; otherwise the loop would never finish.
            if (mmioAdvance(file, &info, MMIO_READ_ADVANCE) != MMSYSERR_NOERROR ||
                info.pchNext >= info.pchEndRead) {
                ok = false;
                break;
            }
        }
        unsigned long available = static_cast<unsigned long>(info.pchEndRead - info.pchNext);
        unsigned long take = n - done < available ? n - done : available;
        std::memcpy(out + done, info.pchNext, take);
        info.pchNext += take;
        done += take;
    }
    // Hands the moved pchNext back to mmio. Without it the next read or relative seek would start
    // from the old position.
    mmioSetInfo(file, &info, 0);
    *bytes = ok ? n : 0;
    return ok;
}

// Can be called repeatedly, as both pointers are nulled. It leaves the name alone because Open
// calls it after taking the new one.
void CWaveAudioFile::CloseFile() {
    if (file != nullptr) mmioClose(file, 0);
    file = nullptr;
    std::free(format);
    format = nullptr;
}

bool CWaveAudioFile::Close() {
    CloseFile();
    FreeReaderName(name);
    dataChunk = MMCKINFO{};
    riffChunk = MMCKINFO{};
    return true;
}

CTIAudioFile* CWaveAudioFile::CreateInstance() {
    // The new reader has no file yet; the result is null when memory runs out.
    return new (std::nothrow) CWaveAudioFile;
}

// Measures the data still unread, so the value shrinks as Read proceeds. The 64-bit product
// matters from about 4.3 MB, where bytes times 1000 exceeds 32 bits.
unsigned long CWaveAudioFile::GetLengthMs() {
    if (format == nullptr || format->nAvgBytesPerSec == 0) return 0;
    return static_cast<unsigned long>(static_cast<unsigned long long>(dataChunk.cksize) * 1000 /
                                      format->nAvgBytesPerSec);
}
