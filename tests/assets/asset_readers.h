// Test-only readers for the generated files. They read what the game's bitmap reader and
// the sound library's WAV and Ogg readers read; once those are available to tests, each
// function here can forward to them without changing the tests.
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
// 256-entry palette; rows bottom-up. False for anything else or a short file.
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
