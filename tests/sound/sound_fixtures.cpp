/*
 * Builds WAV and Ogg Vorbis files as byte strings in memory, so that the tests need no stored
 * audio, and drives the headless host. Small encoders nest: 16-bit values make 32-bit ones, these
 * make chunk headers, and chunks are wrapped into a RIFF file around generated PCM. Ogg data goes
 * through the real encoder and can be decoded again for comparison. The clock helpers move virtual
 * time and pull the matching length of mixed audio. The builders keep no state between calls; the
 * clock, windows and audio belong to the platform layer.
 */
#include "sound_fixtures.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/testing.h"
#include "platform/testing_audio.h"
#include "platform/win32.h"

namespace soundtest {

std::string U16(std::uint16_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

std::string U32(std::uint32_t v) {
    return U16(v & 0xFFFF) + U16(v >> 16);
}

// The size field counts the payload alone: three bytes give a size of 3 but a chunk of 12 bytes
// with its pad. Passing false for `pad` leaves an odd chunk unpadded.
std::string Chunk(const std::string& id, const std::string& payload, bool pad) {
    std::string out = id + U32(static_cast<std::uint32_t>(payload.size())) + payload;
    if (pad && payload.size() % 2 == 1) out += '\0';
    return out;
}

// A negative `blockAlign` or `averageBytes` is derived, in that order, so an explicit block size
// also feeds the average: stereo 16-bit at 44100 gives 4 and 176400. Explicit values are written
// unchecked, which allows inconsistent headers.
std::string FmtPayload(int channels, int bits, int rate, int blockAlign, int averageBytes,
                       int tag) {
    if (blockAlign < 0) blockAlign = channels * bits / 8;
    if (averageBytes < 0) averageBytes = rate * blockAlign;
    return U16(static_cast<std::uint16_t>(tag)) + U16(static_cast<std::uint16_t>(channels)) +
           U32(static_cast<std::uint32_t>(rate)) + U32(static_cast<std::uint32_t>(averageBytes)) +
           U16(static_cast<std::uint16_t>(blockAlign)) + U16(static_cast<std::uint16_t>(bits));
}

std::string Riff(const std::string& form, const std::string& chunks) {
    // The extra 4 is the form type, which the RIFF size includes, so `form` must be four
    // characters long.
    return "RIFF" + U32(static_cast<std::uint32_t>(4 + chunks.size())) + form + chunks;
}

Pcm Noise(int channels, int bits, int rate, std::size_t frames, std::uint32_t seed) {
    Pcm pcm{channels, bits, rate, {}};
    // The xorshift below can never leave a zero state; the added constant keeps seed 0 from
    // starting there.
    std::uint32_t x = seed * 2654435761u + 12345;
    for (std::size_t i = 0; i < frames * channels * (bits / 8); ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        pcm.bytes += static_cast<char>(x & 0xFF);
    }
    return pcm;
}

Pcm Ramp(int channels, int rate, std::size_t frames, int step) {
    Pcm pcm{channels, 16, rate, {}};
    for (std::size_t n = 0; n < frames; ++n)
        for (int c = 0; c < channels; ++c)
            pcm.bytes += U16(static_cast<std::uint16_t>(n * step + c * 1000));
    return pcm;
}

std::string MakeWav(const Pcm& pcm) {
    return Riff("WAVE", Chunk("fmt ", FmtPayload(pcm.channels, pcm.bits, pcm.rate)) +
                            Chunk("data", pcm.bytes));
}

// Runs the whole encoder in memory: headers, blocks of samples, then an end marker that drains
// what is left.
std::string MakeOgg(int channels, int rate, double seconds, double hertz) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.5f) != 0) std::abort();
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);

    std::string out;
    auto flush = [&](bool all) {
        ogg_page page;
        // Pageout yields a page only once enough data has gathered; flush forces out a partly
        // filled one.
        while (all ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
            out.append(reinterpret_cast<char*>(page.header), page.header_len);
            out.append(reinterpret_cast<char*>(page.body), page.body_len);
        }
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Vorbis requires the audio to begin on a fresh page, so the headers are forced out first.
    flush(true);

    const long total = std::lround(seconds * rate);
    long done = 0;
    while (done < total) {
        // The last block is shorter: 1.5 s at 44100 is 66150 samples, 64 full blocks and one of
        // 614.
        long n = std::min<long>(1024, total - done);
        float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        // Channel c sounds at (c + 1) times `hertz`, so channels can be told apart; counting from
        // `done` keeps the phase unbroken between blocks.
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = static_cast<float>(
                    0.5 * std::sin(2 * M_PI * hertz * (c + 1) * (done + i) / rate));
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        done += n;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                flush(false);
            }
        }
    }
    // Writing zero samples marks the end of the stream, which lets the encoder release its
    // buffered tail and mark the last packet.
    vorbis_analysis_wrote(&vd, 0);
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&vd, &packet)) {
            ogg_stream_packetin(&os, &packet);
            flush(false);
        }
    }
    flush(true);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// A file that can't be opened gives an empty result.
std::vector<std::int16_t> DecodeOgg(const std::string& path) {
    std::vector<std::int16_t> samples;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return samples;
    char buffer[4096];
    for (;;) {
        long n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, nullptr);
        // Holes and errors are negative, so they end decoding just as the end of the file does,
        // keeping the samples read so far.
        if (n <= 0) break;
        for (long i = 0; i + 1 < n; i += 2)
            samples.push_back(
                static_cast<std::int16_t>(static_cast<std::uint8_t>(buffer[i]) |
                                          (static_cast<std::uint8_t>(buffer[i + 1]) << 8)));
    }
    ov_clear(&vf);
    return samples;
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Needs 16-bit data and a position within it, as nothing is checked here. Frame 3, channel 1 of
// stereo starts at byte (3 * 2 + 1) * 2 = 14.
std::int16_t Sample16(const Pcm& pcm, std::size_t frame, int channel) {
    std::size_t at = (frame * pcm.channels + channel) * 2;
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(pcm.bytes[at]) |
                                     (static_cast<std::uint8_t>(pcm.bytes[at + 1]) << 8));
}

void AdvanceClockMs(int ms) {
    platform::testing::AdvanceClock(platform::testing::CounterFrequency() * ms / 1000);
}

std::vector<std::int16_t> AdvanceAndMix(int ms) {
    AdvanceClockMs(ms);
    // 44.1 frames per millisecond in integers: 100 ms gives 4410, while 5 ms gives 220 and drops
    // the half frame. Steps in multiples of 10 ms stay exact.
    return platform::testing::MixAudio(static_cast<std::size_t>(ms) * 441 / 10);
}

namespace {
LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

void EnsureWindow() {
    // Null class and title match any window, so repeated calls don't add another.
    if (FindWindowA(nullptr, nullptr) != nullptr) return;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.lpszClassName = "Sound Test Class";
    RegisterClassExA(&windowClass);
    CreateWindowExA(0, "Sound Test Class", "Sound Test", WS_OVERLAPPED, 0, 0, 64, 64, nullptr,
                    nullptr, nullptr, nullptr);
}

void ResetHost() {
    platform::testing::Reset();
    platform::testing::ResetAudio();
}

}  // namespace soundtest
