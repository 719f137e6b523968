// The thirty sound effects (16-bit PCM WAV) and "se/volume.ini".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kEffectRate = 22050;

// Mono samples in [-1, 1] of the effect with sound id `id` (0..29).
std::vector<float> SynthesizeEffect(int id);

bool WriteWav16(const std::string& path, const std::vector<float>& samples, int rate);
bool WriteVolumeIni(const std::string& path);
bool WriteEffects(const std::string& outDir, std::string* error);

}  // namespace assetgen
