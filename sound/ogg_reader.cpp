#include "ogg_reader.h"

#include <sys/types.h>

#include <climits>
#include <cstdlib>
#include <new>

#include "platform/regular_file.h"
#include "reader_name.h"

namespace {

// Holes (lost or corrupt pages) are stepped over, but only so many times in one read.
constexpr int kMaxHolesPerRead = 16;

size_t ReadSource(void* buffer, size_t size, size_t count, void* source) {
    return std::fread(buffer, size, count, static_cast<std::FILE*>(source));
}

int SeekSource(void* source, ogg_int64_t offset, int origin) {
    return fseeko(static_cast<std::FILE*>(source), static_cast<off_t>(offset), origin);
}

int CloseSource(void* source) {
    return std::fclose(static_cast<std::FILE*>(source));
}

long TellSource(void* source) {
    return static_cast<long>(ftello(static_cast<std::FILE*>(source)));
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
    ov_callbacks callbacks{ReadSource, SeekSource, CloseSource, TellSource};
    if (ov_open_callbacks(file, &decoder, nullptr, 0, callbacks) < 0) {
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
    if (position == kFromStart)
        ov_time_seek(&decoder, 0.0);
    else if (position >= 0)
        ov_time_seek(&decoder, static_cast<double>(position) / 1000.0);

    auto* out = static_cast<char*>(buffer);
    unsigned long wanted = *bytes;
    unsigned long delivered = 0;
    long last = 1;
    int holes = 0;
    while (delivered < wanted) {
        unsigned long left = wanted - delivered;
        int chunk = left > static_cast<unsigned long>(INT_MAX) ? INT_MAX : static_cast<int>(left);
        last = ov_read(&decoder, out + delivered, chunk, 0, 2, 1, nullptr);
        if (last == OV_HOLE && ++holes <= kMaxHolesPerRead) continue;
        if (last <= 0) break;  // the end, or an error: a negative count is never added
        delivered += static_cast<unsigned long>(last);
    }
    *bytes = delivered;
    return last > 0;
}

void COggAudioFile::CloseDecoder() {
    if (decoderOpen) ov_clear(&decoder);  // also closes the file through the close callback
    decoderOpen = false;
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
