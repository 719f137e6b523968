/*
 * Decodes bitmaps, WAVE files and Ogg Vorbis files into plain pixel and sample arrays that tests
 * can inspect. Bitmaps and WAVE files are first read whole into memory, where their header fields
 * are checked by byte offset. A bitmap is then loaded a second time through CBmp for its pixels,
 * while the WAVE chunks are walked in memory and Vorbis decoding is left to vorbisfile. After a
 * false result the output may be partly filled and should not be used.
 */
#include "asset_readers.h"

#include <vorbis/vorbisfile.h>

#include "framework/bmp.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace assettest {

namespace {

// A file that cannot be opened gives an empty vector, which the callers' minimum size checks
// reject.
std::vector<uint8_t> Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
// Little-endian, with no bounds check: callers make sure that the bytes exist.
uint32_t U16(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8);
}
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return U16(b, at) | (U16(b, at + 2) << 16);
}

}  // namespace

bool ReadBitmap(const std::string& path, Bitmap* out) {
    // The layout the bitmaps promise (ASSETS.md): pixels right after the headers and the true
    // file size in the header.
    const std::vector<uint8_t> b = Slurp(path);
    // 54 bytes are the 14-byte file header plus the 40-byte info header.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || U32(b, 2) != b.size()) return false;
    const int bits = static_cast<int>(U16(b, 28));
    const uint32_t offBits = U32(b, 10);
    // Only uncompressed files pass. The 8-bit palette has 256 entries of 4 bytes, so those pixels
    // start at 54 + 1024 = 1078.
    if (U32(b, 30) != 0 || (bits == 24 && offBits != 54) || (bits == 8 && offBits != 54 + 1024) ||
        (bits != 24 && bits != 8))
        return false;
    // The pixels as the game's own reader sees them.
    CBmp bmp;
    if (bmp.LoadBmp(path.c_str()) != 0 || bmp.GetWidth() <= 0 || bmp.GetHeight() <= 0) return false;
    out->width = bmp.GetWidth();
    out->height = bmp.GetHeight();
    out->bitCount = bits;
    out->rgb.assign(static_cast<size_t>(out->width) * out->height, 0);
    for (int y = 0; y < out->height; ++y)
        for (int x = 0; x < out->width; ++x)
            out->rgb[static_cast<size_t>(y) * out->width + x] = bmp.GetPixel(x, y) & 0x00FFFFFF;
    return true;
}

bool ReadWav(const std::string& path, Pcm* out) {
    const std::vector<uint8_t> b = Slurp(path);
    // The RIFF size leaves out its own 8-byte header, so a 1044-byte file must state 1036.
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0 || U32(b, 4) + 8 != b.size())
        return false;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = U32(b, at + 4);
        if (at + 8 + size > b.size()) return false;
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (U16(b, at + 8) != 1) return false;  // PCM only
            out->channels = static_cast<int>(U16(b, at + 10));
            out->rate = static_cast<int>(U32(b, at + 12));
            out->bits = static_cast<int>(U16(b, at + 22));
            // Other sample sizes leave this false, and the data chunk is then refused.
            haveFormat = out->channels > 0 && out->bits == 16;
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            // The format has to come before the data, which is decoded as soon as it is met.
            if (!haveFormat) return false;
            out->samples.resize(size / 2);
            for (size_t i = 0; i < out->samples.size(); ++i)
                out->samples[i] = static_cast<int16_t>(U16(b, at + 8 + 2 * i));
            return true;
        }
        // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return false;
}

bool ReadOgg(const std::string& path, Pcm* out) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return false;
    // The vorbis_info belongs to vf, so its values are copied out before ov_clear.
    const vorbis_info* info = ov_info(&vf, -1);
    out->channels = info->channels;
    out->rate = static_cast<int>(info->rate);
    out->bits = 16;
    out->samples.clear();
    char buffer[8192];
    int section = 0;
    bool ok = true;
    for (;;) {
        // Asks for little-endian, 2-byte, signed samples. One call may return less than the buffer
        // holds, so the loop runs until 0, the end of the stream. A negative result, which
        // includes a gap in the data, fails the whole read.
        const long got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got == 0) break;
        if (got < 0) {
            ok = false;
            break;
        }
        const size_t first = out->samples.size();
        // The count is in bytes over all channels: 4096 bytes add 2048 interleaved samples.
        out->samples.resize(first + got / 2);
        std::memcpy(out->samples.data() + first, buffer, got - (got & 1));
    }
    ov_clear(&vf);
    return ok && !out->samples.empty();
}

}  // namespace assettest
