// The effect volumes file "./se/volume.ini": groups of a label line, a value line (0..100) and
// a separator line, one group per effect id from 0 on; a value of 0 ends the reading.
#pragma once

#include <cstdint>
#include <cstdio>

using EffectVolumeSink = void (*)(std::int32_t id, std::int32_t volume);

// Reads the groups of an open file and hands each effect's volume to `setVolume`, at most
// `effectCount` of them.
void ReadEffectVolumes(std::FILE* file, std::int32_t effectCount, EffectVolumeSink setVolume);
