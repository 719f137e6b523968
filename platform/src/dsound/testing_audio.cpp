// Headless controls of the mixer and the audio faults.
#include <array>
#include <atomic>

#include "dsound/audio_faults.h"
#include "dsound/audio_output.h"
#include "dsound/mixer.h"
#include "host/host.h"
#include "platform/testing_audio.h"
#include "winmm/winmm_state.h"

namespace platform::dsound {
namespace {
// Indexed by the fault's enum value. The elements are atomic, so one thread can switch a fault
// while another tests it.
std::array<std::atomic<bool>, static_cast<int>(testing::AudioFault::Count)> g_faults{};
}

bool AudioFaulted(testing::AudioFault fault) {
    // Outside the headless host a switch that was set has no effect.
    return host::IsHeadless() && g_faults[static_cast<int>(fault)];
}

void ResetAudioFaults() {
    for (auto& fault : g_faults) fault = false;
}

}  // namespace platform::dsound

namespace platform::testing {

std::vector<std::int16_t> MixAudio(std::size_t frames) {
    std::vector<std::int16_t> out(frames * 2, 0);
    // With another output the result stays silent and the mixer is left alone, since an extra mix
    // would move the voices' positions on.
    if (dsound::CurrentOutput() == dsound::OutputKind::Captured)
        dsound::Mixer::Get().Mix(out.data(), frames);
    return out;
}

bool AudioDeviceOpen() {
    return dsound::CurrentOutput() != dsound::OutputKind::None;
}

bool AudioDeviceIsNull() {
    auto kind = dsound::CurrentOutput();
    // A captured output counts as null here, while a closed one does not.
    return kind == dsound::OutputKind::Null || kind == dsound::OutputKind::Captured;
}

void SetAudioFault(AudioFault fault, bool on) {
    dsound::g_faults[static_cast<int>(fault)] = on;
}

}  // namespace platform::testing

namespace platform::testing {

void ResetAudio() {
    dsound::ResetAudioFaults();
    winmm::ResetMidiOut();
}

}  // namespace platform::testing
