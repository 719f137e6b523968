#include "ogg_reader.h"

#include <sys/types.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/regular_file.h"
#include "reader_name.h"

namespace {

// Holes (lost or corrupt pages) are stepped over, but only so many times in one read.
constexpr int kMaxHolesPerRead = 16;
constexpr long kScanChunk = 64 * 1024;

// The data source handed to vorbisfile: the file up to the end of its last Ogg page. Bytes
// after it (an interrupted copy's zeros) are hidden, so vorbisfile's search back from the end
// for the last page finds it at once instead of taking time that grows with the square of the
// junk.
struct Source {
    std::FILE* file;
    long long end;  // bytes of the file that vorbisfile sees
    long long at = 0;
};

size_t ReadSource(void* buffer, size_t size, size_t count, void* source) {
    auto* s = static_cast<Source*>(source);
    if (size == 0 || s->at >= s->end) return 0;
    const unsigned long long left = static_cast<unsigned long long>(s->end - s->at) / size;
    if (count > left) count = static_cast<size_t>(left);
    const size_t got = std::fread(buffer, size, count, s->file);
    s->at += static_cast<long long>(got * size);
    return got;
}

int SeekSource(void* source, ogg_int64_t offset, int origin) {
    auto* s = static_cast<Source*>(source);
    long long target = offset;
    if (origin == SEEK_CUR)
        target += s->at;
    else if (origin == SEEK_END)
        target += s->end;
    if (target < 0 || fseeko(s->file, static_cast<off_t>(target), SEEK_SET) != 0) return -1;
    s->at = target;
    return 0;
}

int CloseSource(void* source) {
    auto* s = static_cast<Source*>(source);
    const int result = std::fclose(s->file);
    delete s;
    return result;
}

long TellSource(void* source) {
    return static_cast<long>(static_cast<Source*>(source)->at);
}

// The end of the last whole Ogg page (capture pattern, length and checksum all good), found in
// one pass over the file; 0 when there is none.
long long EndOfLastPageScanningForward(std::FILE* file) {
    if (fseeko(file, 0, SEEK_SET) != 0) return 0;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    long long offset = 0, end = 0;
    ogg_page page;
    for (;;) {
        const long step = ogg_sync_pageseek(&sync, &page);
        if (step > 0) {
            offset += step;
            end = offset;
        } else if (step < 0) {
            offset -= step;
        } else {
            char* into = ogg_sync_buffer(&sync, kScanChunk);
            const size_t got = into != nullptr ? std::fread(into, 1, kScanChunk, file) : 0;
            if (got == 0) break;
            ogg_sync_wrote(&sync, static_cast<long>(got));
        }
    }
    ogg_sync_clear(&sync);
    return end;
}

// The length of the whole page at the start of `bytes` (capture pattern, length and checksum
// all good), or 0.
long WholePageAt(ogg_sync_state& sync, const unsigned char* bytes, size_t size) {
    ogg_sync_reset(&sync);
    char* into = ogg_sync_buffer(&sync, static_cast<long>(size));
    if (into == nullptr) return 0;
    std::memcpy(into, bytes, size);
    ogg_sync_wrote(&sync, static_cast<long>(size));
    ogg_page page;
    const long step = ogg_sync_pageseek(&sync, &page);
    return step > 0 ? step : 0;
}

// The same end found from the back: the last capture pattern that starts a whole page. A
// healthy file costs one page's checksum; junk after the last page costs a plain search
// through it. Junk full of false capture patterns would cost a checksum each, so after a
// budget of checked bytes the search gives up (-1) and the caller scans forward instead.
long long EndOfLastPageFromTheBack(std::FILE* file) {
    constexpr long long kMaxPage = 27 + 255 + 255 * 255;
    constexpr long long kCheckBudget = 4LL * 1024 * 1024;
    constexpr long long kWindow = 1024 * 1024;
    if (fseeko(file, 0, SEEK_END) != 0) return -1;
    const long long size = ftello(file);
    if (size < 0) return -1;
    std::vector<unsigned char> window;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    long long checked = 0, found = 0;
    // Each window holds kWindow bytes to search and one largest page after them.
    for (long long to = size; to > 0 && found == 0 && checked >= 0;) {
        const long long from = to > kWindow ? to - kWindow : 0;
        const long long until = std::min(size, to + kMaxPage);
        window.resize(static_cast<size_t>(until - from));
        if (fseeko(file, from, SEEK_SET) != 0 ||
            std::fread(window.data(), 1, window.size(), file) != window.size()) {
            checked = -1;
            break;
        }
        for (size_t left = static_cast<size_t>(to - from); left > 0;) {
            const void* o = memrchr(window.data(), 'O', left);
            if (o == nullptr) break;
            const size_t i =
                static_cast<size_t>(static_cast<const unsigned char*>(o) - window.data());
            left = i;
            if (window.size() - i < 4 || std::memcmp(&window[i], "OggS", 4) != 0) continue;
            const size_t span = std::min<size_t>(window.size() - i, kMaxPage);
            if (const long length = WholePageAt(sync, &window[i], span); length > 0) {
                found = from + static_cast<long long>(i) + length;
                break;
            }
            checked += static_cast<long long>(span);
            if (checked > kCheckBudget) {
                checked = -1;
                break;
            }
        }
        to = from;
    }
    ogg_sync_clear(&sync);
    return checked < 0 ? -1 : found;
}

// Where the data that vorbisfile sees ends, with the file left at its start; 0 when the file
// holds no whole page.
long long EndOfLastPage(std::FILE* file) {
    long long end = EndOfLastPageFromTheBack(file);
    if (end < 0) end = EndOfLastPageScanningForward(file);
    return fseeko(file, 0, SEEK_SET) == 0 ? end : 0;
}

}  // namespace

COggAudioFile::~COggAudioFile() {
    CloseDecoder();
    FreeReaderName(name);
}

bool COggAudioFile::Open(const char* fileName) {
    if (!TakeReaderName(name, fileName)) return false;
    CloseDecoder();  // a reopen starts afresh
    file = platform::OpenRegularFileForRead(name);
    if (file == nullptr) return false;
    auto* source = new (std::nothrow) Source{file, EndOfLastPage(file)};
    ov_callbacks callbacks{ReadSource, SeekSource, CloseSource, TellSource};
    if (source == nullptr || source->end == 0 ||
        ov_open_callbacks(source, &decoder, nullptr, 0, callbacks) < 0) {
        delete source;
        std::fclose(file);  // vorbisfile leaves the source open when it fails
        file = nullptr;
        return false;
    }
    decoderOpen = true;
    info = ov_info(&decoder, -1);
    // The format's sizes must be representable and non-zero: lengths divide by them.
    if (info == nullptr || info->channels < 1 || info->channels > 255 || info->rate < 1 ||
        info->rate > 1'000'000) {
        CloseDecoder();
        return false;
    }
    format = static_cast<WAVEFORMATEX*>(std::malloc(sizeof(WAVEFORMATEX)));
    if (format == nullptr) {
        CloseDecoder();
        return false;
    }
    format->wFormatTag = WAVE_FORMAT_PCM;
    format->nChannels = static_cast<WORD>(info->channels);
    format->nSamplesPerSec = static_cast<DWORD>(info->rate);
    format->wBitsPerSample = 16;
    format->nBlockAlign = static_cast<WORD>(info->channels * 2);
    format->nAvgBytesPerSec = format->nSamplesPerSec * format->nBlockAlign;
    format->cbSize = 0;
    return true;
}

bool COggAudioFile::Read(long position, void* buffer, unsigned long* bytes) {
    if (bytes == nullptr) return false;
    if (!decoderOpen || (buffer == nullptr && *bytes > 0)) {
        *bytes = 0;
        return false;
    }
    if (position == kFromStart || position >= 0) {
        partialBytes = 0;
        const double seconds = position >= 0 ? static_cast<double>(position) / 1000.0 : 0.0;
        // A place past the end (or a failed move) gives nothing, not the audio after the
        // previous read.
        if (ov_time_seek(&decoder, seconds) != 0) {
            *bytes = 0;
            return false;
        }
    }

    auto* out = static_cast<char*>(buffer);
    const unsigned long wanted = *bytes;
    const unsigned long frame = format->nBlockAlign;
    unsigned long delivered = 0;
    long last = 1;
    int holes = 0;
    // First what is left of a frame that an earlier read split.
    while (delivered < wanted && partialBytes > 0) {
        out[delivered++] = static_cast<char>(partial[partialAt++]);
        --partialBytes;
    }
    while (delivered < wanted) {
        unsigned long left = wanted - delivered;
        const bool split = left < frame;  // vorbisfile decodes whole frames only
        char* into = split ? reinterpret_cast<char*>(partial) : out + delivered;
        int chunk = split                                        ? static_cast<int>(frame)
                    : left > static_cast<unsigned long>(INT_MAX) ? INT_MAX
                                                                 : static_cast<int>(left);
        last = ov_read(&decoder, into, chunk, 0, 2, 1, nullptr);
        if (last == OV_HOLE && ++holes <= kMaxHolesPerRead) continue;
        if (last <= 0) break;  // the end, or an error: a negative count is never added
        if (!split) {
            delivered += static_cast<unsigned long>(last);
            continue;
        }
        partialAt = 0;
        partialBytes = static_cast<unsigned long>(last);
        while (delivered < wanted && partialBytes > 0) {
            out[delivered++] = static_cast<char>(partial[partialAt++]);
            --partialBytes;
        }
    }
    *bytes = delivered;
    return last > 0;
}

void COggAudioFile::CloseDecoder() {
    if (decoderOpen) ov_clear(&decoder);  // also closes the file through the close callback
    decoderOpen = false;
    partialBytes = 0;
    file = nullptr;
    info = nullptr;
    std::free(format);
    format = nullptr;
}

bool COggAudioFile::Close() {
    CloseDecoder();
    FreeReaderName(name);
    return true;
}

CTIAudioFile* COggAudioFile::CreateInstance() {
    return new (std::nothrow) COggAudioFile;
}

// Sizes come from the sample count, which is what avg bytes × total time means exactly.
unsigned long COggAudioFile::GetDataSize() {
    if (!decoderOpen || format == nullptr) return 0;
    ogg_int64_t samples = ov_pcm_total(&decoder, -1);
    if (samples <= 0) return 0;
    if (samples > 0xFFFFFFFFll) samples = 0xFFFFFFFFll;  // a corrupt end granule
    unsigned long long bytes = static_cast<unsigned long long>(samples) * format->nBlockAlign;
    return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFul - 0xFFFFFFFFul % format->nBlockAlign
                                 : static_cast<unsigned long>(bytes);
}

unsigned long COggAudioFile::GetLengthMs() {
    if (!decoderOpen || format == nullptr) return 0;
    ogg_int64_t samples = ov_pcm_total(&decoder, -1);
    if (samples <= 0) return 0;
    if (samples > 0xFFFFFFFFll) samples = 0xFFFFFFFFll;
    unsigned long long ms =
        static_cast<unsigned long long>(samples) * 1000 / format->nSamplesPerSec;
    return ms > 0xFFFFFFFFull ? 0xFFFFFFFFul : static_cast<unsigned long>(ms);
}
