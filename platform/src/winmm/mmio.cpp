// RIFF file reading over stdio with an I/O buffer that callers may read directly.
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "platform/mmio.h"
#include "platform/regular_file.h"

namespace {

// Everything behind one HMMIO, freed by mmioClose. The pointers in info point into buffer, so the
// vector must not be resized after mmioOpenA has set them.
struct MmioFile {
    std::FILE* file = nullptr;
    std::vector<char> buffer;
    MMIOINFO info{};  // the buffer state: pchNext, pchEndRead, lBufOffset, lDiskOffset
    std::int64_t size = 0;
};

MmioFile* FromHandle(HMMIO handle) {
    return reinterpret_cast<MmioFile*>(handle);
}

// The logical file offset: where the next byte comes from.
std::int64_t Position(const MMIOINFO& info) {
    // lBufOffset is the file offset of the buffer's first byte. With lBufOffset at 8000 and
    // pchNext 100 bytes into the buffer, the position is 8100.
    return static_cast<std::int64_t>(info.lBufOffset) + (info.pchNext - info.pchBuffer);
}

// Empties the buffer so that the next read starts at `offset`.
void MoveTo(MmioFile& f, std::int64_t offset) {
    // With both pointers at the start, no bytes are left to read, which is what makes mmioRead
    // call Refill. The file itself is not touched here.
    f.info.pchNext = f.info.pchBuffer;
    f.info.pchEndRead = f.info.pchBuffer;
    f.info.lBufOffset = static_cast<LONG>(offset);
    f.info.lDiskOffset = static_cast<LONG>(offset);
}

// Refills the buffer from the logical position; false on a read error.
bool Refill(MmioFile& f) {
    // Must be worked out before MoveTo, which resets the pointers it depends on.
    std::int64_t at = Position(f.info);
    MoveTo(f, at);
    // At or past the end this succeeds with an empty buffer. Callers tell end of file from an
    // error by pchNext still being equal to pchEndRead.
    if (at >= f.size) return true;
    // Seeks only change the buffer state, so the stdio position has to be set before each read.
    if (fseeko(f.file, static_cast<off_t>(at), SEEK_SET) != 0) return false;
    std::size_t got = std::fread(f.info.pchBuffer, 1, f.buffer.size(), f.file);
    if (got == 0 && std::ferror(f.file)) return false;
    f.info.pchEndRead = f.info.pchBuffer + got;
    f.info.lDiskOffset = static_cast<LONG>(at + static_cast<std::int64_t>(got));
    return true;
}

// A short read counts as failure, so a value cut off by the end of the file is not used.
bool ReadExactly(MmioFile& f, void* out, LONG bytes) {
    return mmioRead(reinterpret_cast<HMMIO>(&f), static_cast<char*>(out), bytes) == bytes;
}

// Puts the bytes together lowest first, whatever the machine's byte order: the characters RIFF
// give 0x46464952. Chunk sizes are stored the same way and are read with this too.
bool ReadFourCC(MmioFile& f, FOURCC* out) {
    unsigned char bytes[4];
    if (!ReadExactly(f, bytes, 4)) return false;
    *out = static_cast<FOURCC>(bytes[0]) | (static_cast<FOURCC>(bytes[1]) << 8) |
           (static_cast<FOURCC>(bytes[2]) << 16) | (static_cast<FOURCC>(bytes[3]) << 24);
    return true;
}

// Reads a chunk header at the current position; RIFF and LIST chunks also give a form type.
bool ReadChunkHeader(MmioFile& f, MMCKINFO* chunk) {
    std::int64_t start = Position(f.info);
    if (!ReadFourCC(f, &chunk->ckid) || !ReadFourCC(f, &chunk->cksize)) return false;
    // The header is 8 bytes, four of id and four of size. A form type counts as data, so for RIFF
    // and LIST dwDataOffset points at the type while the position ends up 4 bytes beyond it.
    std::int64_t dataOffset = start + 8;
    if (dataOffset > std::numeric_limits<LONG>::max()) return false;
    chunk->dwDataOffset = static_cast<DWORD>(dataOffset);
    chunk->fccType = 0;
    chunk->dwFlags = 0;
    if (chunk->ckid == FOURCC_RIFF || chunk->ckid == FOURCC_LIST) {
        // The chunk size includes the form type, so a RIFF or LIST chunk smaller than 4 bytes is
        // malformed.
        if (chunk->cksize < 4 || !ReadFourCC(f, &chunk->fccType)) return false;
    }
    return true;
}

// Offset just past a chunk and its pad byte.
std::int64_t ChunkEnd(const MMCKINFO& chunk) {
    // Chunks are padded to an even length: data at 20 with size 5 ends at 20 + 5 + 1 = 26, as it
    // does with size 6. The sum is 64-bit, so a huge size read from a file cannot wrap round to a
    // small offset.
    return static_cast<std::int64_t>(chunk.dwDataOffset) + chunk.cksize + (chunk.cksize & 1);
}

}  // namespace

HMMIO mmioOpenA(LPSTR fileName, MMIOINFO* info, DWORD flags) {
    // Only reading is supported.
    if (fileName == nullptr || (flags & ~static_cast<DWORD>(MMIO_ALLOCBUF)) != MMIO_READ) {
        if (info != nullptr) info->wErrorRet = MMIOERR_FILENOTFOUND;
        return nullptr;
    }
    std::FILE* file = platform::OpenRegularFileForRead(fileName);
    if (file == nullptr) {
        if (info != nullptr) info->wErrorRet = MMIOERR_FILENOTFOUND;
        return nullptr;
    }
    auto* f = new (std::nothrow) MmioFile;
    if (f == nullptr) {
        std::fclose(file);
        return nullptr;
    }
    f->file = file;
    f->buffer.resize(MMIO_DEFAULTBUFFER);
    // The size is measured once here; bytes added to the file later are not seen.
    if (fseeko(file, 0, SEEK_END) == 0) f->size = ftello(file);
    // Offsets are handed out as LONG, so a file that is too long for one, or whose size cannot be
    // told, is treated as empty.
    if (f->size < 0 || f->size > std::numeric_limits<LONG>::max()) f->size = 0;
    f->info.dwFlags = flags;
    f->info.cchBuffer = static_cast<LONG>(f->buffer.size());
    f->info.pchBuffer = f->buffer.data();
    f->info.pchEndWrite = f->buffer.data() + f->buffer.size();
    f->info.hmmio = reinterpret_cast<HMMIO>(f);
    MoveTo(*f, 0);
    return reinterpret_cast<HMMIO>(f);
}

// Pointers obtained through mmioGetInfo are dead after this, as the buffer goes with the handle.
MMRESULT mmioClose(HMMIO mmio, UINT) {
    MmioFile* f = FromHandle(mmio);
    if (f == nullptr) return MMSYSERR_INVALHANDLE;
    std::fclose(f->file);
    delete f;
    return MMSYSERR_NOERROR;
}

// Refills as often as needed, so a request may be larger than the buffer. At end of file it
// returns the bytes it got, possibly 0. A read error gives -1 even if some bytes were already
// copied.
LONG mmioRead(HMMIO mmio, char* buffer, LONG bytes) {
    MmioFile* f = FromHandle(mmio);
    if (f == nullptr || bytes < 0 || (buffer == nullptr && bytes > 0)) return -1;
    LONG done = 0;
    while (done < bytes) {
        if (f->info.pchNext >= f->info.pchEndRead) {
            if (!Refill(*f)) return -1;
            if (f->info.pchNext >= f->info.pchEndRead) break;  // end of file
        }
        LONG available = static_cast<LONG>(f->info.pchEndRead - f->info.pchNext);
        LONG take = bytes - done < available ? bytes - done : available;
        std::memcpy(buffer + done, f->info.pchNext, static_cast<std::size_t>(take));
        f->info.pchNext += take;
        done += take;
    }
    return done;
}

// A target past the end of the file is accepted; the next read then returns 0 bytes.
LONG mmioSeek(HMMIO mmio, LONG offset, int origin) {
    MmioFile* f = FromHandle(mmio);
    if (f == nullptr) return -1;
    std::int64_t base;
    switch (origin) {
        case SEEK_SET:
            base = 0;
            break;
        case SEEK_CUR:
            base = Position(f->info);
            break;
        case SEEK_END:
            base = f->size;
            break;
        default:
            return -1;
    }
    std::int64_t target = base + offset;
    if (target < 0 || target > std::numeric_limits<LONG>::max()) return -1;
    std::int64_t bufferStart = f->info.lBufOffset;
    std::int64_t bufferEnd = bufferStart + (f->info.pchEndRead - f->info.pchBuffer);
    // Within the loaded bytes only pchNext moves, which saves reading them again. The end counts
    // as inside: pchNext then equals pchEndRead and the next read refills from there.
    if (target >= bufferStart && target <= bufferEnd)
        f->info.pchNext = f->info.pchBuffer + (target - bufferStart);
    else
        MoveTo(*f, target);
    return static_cast<LONG>(target);
}

// Walks from chunk to chunk, starting at the current position. On success the position is just
// past the header, and past the form type for RIFF and LIST. On failure *chunk is unchanged, but
// the position may have moved, so a caller that wants to search again must seek back first.
MMRESULT mmioDescend(HMMIO mmio, MMCKINFO* chunk, const MMCKINFO* parent, UINT flags) {
    MmioFile* f = FromHandle(mmio);
    if (f == nullptr || chunk == nullptr) return MMSYSERR_INVALPARAM;
    const UINT find = flags & (MMIO_FINDCHUNK | MMIO_FINDRIFF | MMIO_FINDLIST);
    // For a RIFF or LIST search the id is implied and the caller sets only fccType; for
    // MMIO_FINDCHUNK only ckid counts. With no find flag the next chunk is taken whatever it is.
    const FOURCC wantedId = find == MMIO_FINDRIFF   ? FOURCC_RIFF
                            : find == MMIO_FINDLIST ? FOURCC_LIST
                                                    : chunk->ckid;
    const FOURCC wantedType = chunk->fccType;
    // A search never leaves the parent chunk (or the file).
    std::int64_t limit = f->size;
    if (parent != nullptr && ChunkEnd(*parent) < limit) limit = ChunkEnd(*parent);

    MMCKINFO found{};
    for (;;) {
        std::int64_t at = Position(f->info);
        // A header must fit whole: with a limit of 100, the last possible start is 92.
        if (at + 8 > limit) return MMIOERR_CHUNKNOTFOUND;
        if (!ReadChunkHeader(*f, &found)) return MMIOERR_CHUNKNOTFOUND;
        bool match = find == 0 || (found.ckid == wantedId &&
                                   (find == MMIO_FINDCHUNK || found.fccType == wantedType));
        if (match) break;
        // Each step moves on by at least the 8 header bytes, so the search ends even among chunks
        // of size 0.
        std::int64_t next = ChunkEnd(found);
        if (next > limit || mmioSeek(mmio, static_cast<LONG>(next), SEEK_SET) < 0)
            return MMIOERR_CHUNKNOTFOUND;
    }
    *chunk = found;
    return MMSYSERR_NOERROR;
}

// The target comes from the chunk and not from the current position, so it does not matter how
// much of the data was read.
MMRESULT mmioAscend(HMMIO mmio, MMCKINFO* chunk, UINT) {
    MmioFile* f = FromHandle(mmio);
    if (f == nullptr || chunk == nullptr) return MMSYSERR_INVALPARAM;
    std::int64_t end = ChunkEnd(*chunk);
    if (end > std::numeric_limits<LONG>::max()) return MMIOERR_CANNOTSEEK;
    return mmioSeek(mmio, static_cast<LONG>(end), SEEK_SET) < 0 ? MMIOERR_CANNOTSEEK
                                                                : MMSYSERR_NOERROR;
}

// The copy lets the caller take bytes straight from the buffer. The file does not notice that
// pchNext has moved in the copy until it is handed back through mmioSetInfo or mmioAdvance.
MMRESULT mmioGetInfo(HMMIO mmio, MMIOINFO* info, UINT) {
    MmioFile* f = FromHandle(mmio);
    if (f == nullptr || info == nullptr) return MMSYSERR_INVALPARAM;
    *info = f->info;
    return MMSYSERR_NOERROR;
}

// Comparing lBufOffset turns down a copy taken before the buffer was filled from another offset.
// pchNext may equal pchEndRead, which means all bytes were used.
MMRESULT mmioSetInfo(HMMIO mmio, const MMIOINFO* info, UINT) {
    MmioFile* f = FromHandle(mmio);
    if (f == nullptr || info == nullptr) return MMSYSERR_INVALPARAM;
    // Only the read pointer may change, and only within the valid part of the buffer.
    if (info->pchBuffer != f->info.pchBuffer || info->pchNext < f->info.pchBuffer ||
        info->pchNext > f->info.pchEndRead || info->lBufOffset != f->info.lBufOffset)
        return MMSYSERR_INVALPARAM;
    f->info.pchNext = info->pchNext;
    return MMSYSERR_NOERROR;
}

MMRESULT mmioAdvance(HMMIO mmio, MMIOINFO* info, UINT flags) {
    MmioFile* f = FromHandle(mmio);
    if (f == nullptr || flags != MMIO_READ_ADVANCE) return MMSYSERR_INVALPARAM;
    if (info != nullptr) {
        // The caller's read pointer has to be taken over before the refill, which starts from it.
        // Bytes not yet used are therefore read again: with pchNext 100 bytes into a buffer at
        // 8000, the new buffer starts at 8100.
        MMRESULT taken = mmioSetInfo(mmio, info, 0);
        if (taken != MMSYSERR_NOERROR) return taken;
    }
    if (!Refill(*f)) {
        if (info != nullptr) info->wErrorRet = MMIOERR_CANNOTREAD;
        return MMIOERR_CANNOTREAD;
    }
    // At end of file the call still succeeds, so the caller has to check whether pchNext equals
    // pchEndRead.
    if (info != nullptr) *info = f->info;
    return MMSYSERR_NOERROR;
}
