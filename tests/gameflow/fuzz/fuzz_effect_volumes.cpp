// Fuzz target for the effect volumes reader: any bytes give volumes 0..100 to the ids in order,
// nothing after a 0, and no read beyond the data.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game/effect_volumes.h"

namespace {

constexpr std::int32_t kEffects = 30;
std::int32_t g_NextId = 0;
bool g_Ended = false;

void CheckVolume(std::int32_t id, std::int32_t volume) {
    if (g_Ended || id != g_NextId || volume < 0 || volume > 100) std::abort();
    ++g_NextId;
    g_Ended = volume == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    if (file == nullptr) return 0;
    g_NextId = 0;
    g_Ended = false;
    ReadEffectVolumes(file, kEffects, CheckVolume);
    std::fclose(file);
    if (g_NextId > kEffects) std::abort();
    return 0;
}
