/*
 * Identifies a played sound by its loudness. The constructor starts gSound, gives each id a
 * constant-level WAV, plays it once and records the level that reaches the mix. Heard later mixes
 * a short block and picks the id with the closest recorded level, so it expects one sound at a
 * time.
 */
#include "sound_probe.h"

#include <cstdint>
#include <cstdlib>

#include "murmex.h"
#include "platform/testing.h"
#include "platform/testing_audio.h"
#include "platform/win32.h"
#include "support/files.h"

namespace gamecore {

namespace {

std::string Le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// One second of mono 16-bit PCM at a constant level.
std::string ConstantWav(std::int16_t level) {
    const std::uint32_t frames = 44100;
    std::string pcm;
    for (std::uint32_t i = 0; i < frames; ++i) pcm += Le(static_cast<std::uint16_t>(level), 2);
    const std::string fmt = "fmt " + Le(16, 4) + Le(1, 2) + Le(1, 2) + Le(44100, 4) + Le(88200, 4) +
                            Le(2, 2) + Le(16, 2);
    const std::string data = "data" + Le(static_cast<std::uint32_t>(pcm.size()), 4) + pcm;
    return "RIFF" + Le(static_cast<std::uint32_t>(4 + fmt.size() + data.size()), 4) + "WAVE" + fmt +
           data;
}

LRESULT ProbeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// Moves the clock on by a hundredth of a second, which is 441 frames at 44100 Hz, and samples
// inside that block. A mix too short to hold the sample counts as silence.
int MixedLevel() {
    platform::testing::AdvanceClock(platform::testing::CounterFrequency() / 100);
    const std::vector<std::int16_t> mix = platform::testing::MixAudio(441);
    return mix.size() > 200 ? mix[200] : 0;
}

}  // namespace

SoundProbe::SoundProbe(const std::string& folder, const std::vector<int>& ids) {
    platform::testing::ResetAudio();
    if (FindWindowA(nullptr, nullptr) == nullptr) {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = ProbeWindowProc;
        windowClass.lpszClassName = "Sound Probe Class";
        RegisterClassExA(&windowClass);
        CreateWindowExA(0, "Sound Probe Class", "Sound Probe", WS_OVERLAPPED, 0, 0, 64, 64, nullptr,
                        nullptr, nullptr, nullptr);
    }
    if (!gSound.Initialize(false)) return;
    int step = 0;
    for (int id : ids) {
        const std::string path = folder + "/probe" + std::to_string(id) + ".wav";
        // Levels run 1000, 1700, 2400 and so on; past 46 ids they would no longer fit in 16 bits.
        testsupport::WriteFile(path, ConstantWav(static_cast<std::int16_t>(1000 + 700 * step++)));
        if (!gSound.Load(id, path.c_str(), false, nullptr)) return;
        gSound.Play(id, false);
        // The level is measured, not taken from the file, so any scaling in playback affects both
        // sides of the later comparison alike.
        levels_[id] = MixedLevel();
        gSound.StopAll();
        // Zero means silence to Heard, so an id that mixes to zero leaves the probe not ready.
        if (levels_[id] == 0) return;
    }
    ready_ = true;
}

SoundProbe::~SoundProbe() {
    gSound.Deinitialize();
}

int SoundProbe::Heard() {
    const int level = MixedLevel();
    gSound.StopAll();
    if (level == 0) return -1;
    int best = -1;
    int bestDistance = 1 << 30;
    for (const auto& [id, expected] : levels_) {
        const int distance = std::abs(expected - level);
        // On a tie the lower id wins, since the map is walked in ascending order.
        if (distance < bestDistance) {
            best = id;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace gamecore
