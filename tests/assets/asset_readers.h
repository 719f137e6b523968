// Readers for the generated files. Bitmaps are read through the game's own bitmap reader;
// the sound files are decoded here for their content, and loaded through the sound library
// by the tests that play them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assettest {

struct Bitmap {
    int width = 0, height = 0, bitCount = 0;
    std::vector<uint32_t> rgb;  // 0x00RRGGBB, top row first
    uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

// 24-bit bitmaps with the pixels right after the two headers, and 8-bit bitmaps with a
// 256-entry palette, read by the game's bitmap reader. False for anything else.
bool ReadBitmap(const std::string& path, Bitmap* out);

struct Pcm {
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;  // interleaved
    size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

// RIFF WAVE with a PCM "fmt " chunk and a "data" chunk; other chunks are skipped.
bool ReadWav(const std::string& path, Pcm* out);
// Ogg Vorbis, decoded whole to 16-bit PCM.
bool ReadOgg(const std::string& path, Pcm* out);

}  // namespace assettest
