// Sound files made by the tests themselves, and helpers to drive the headless audio.
#pragma once

#include "support/files.h"

#include <cstdint>
#include <string>
#include <vector>

namespace soundtest {

// Little-endian bytes.
std::string U16(std::uint16_t value);
std::string U32(std::uint32_t value);
// A RIFF chunk: id, size, payload and the pad byte after an odd payload.
std::string Chunk(const std::string& id, const std::string& payload, bool pad = true);
std::string FmtPayload(int channels, int bits, int rate, int blockAlign = -1, int averageBytes = -1,
                       int tag = 1);
std::string Riff(const std::string& form, const std::string& chunks);

struct Pcm {
    int channels = 1;
    int bits = 16;
    int rate = 44100;
    std::string bytes;  // interleaved sample frames
    std::size_t Frames() const { return bytes.size() / (channels * bits / 8); }
};
// Deterministic noise that uses the whole sample range.
Pcm Noise(int channels, int bits, int rate, std::size_t frames, std::uint32_t seed = 1);
// A ramp: sample n of channel c is (n * step + c * 1000) wrapped to 16 bits.
Pcm Ramp(int channels, int rate, std::size_t frames, int step = 7);
std::string MakeWav(const Pcm& pcm);

// Encodes a sine tone (or silence) with libvorbisenc.
std::string MakeOgg(int channels, int rate, double seconds, double hertz = 440.0);
// Decodes an Ogg Vorbis file to 16-bit PCM with libvorbisfile, for comparisons.
std::vector<std::int16_t> DecodeOgg(const std::string& path);

void Write(const std::string& path, const std::string& bytes);

using testsupport::TempFolder;

// The sample at frame `frame` and channel `channel` of 16-bit PCM bytes.
std::int16_t Sample16(const Pcm& pcm, std::size_t frame, int channel);

// Moves the virtual clock by `ms` and mixes the same time of audio.
std::vector<std::int16_t> AdvanceAndMix(int ms);
void AdvanceClockMs(int ms);

// A window for the library's cooperative level.
void EnsureWindow();
// Puts the headless host and the audio stand-ins back to their defaults.
void ResetHost();

}  // namespace soundtest
