// MIDI output. Opening always succeeds; the headless host records each short message with
// the time it was sent.
#include <atomic>
#include <mutex>
#include <new>
#include <set>
#include <vector>

#include "host/faults.h"
#include "host/host.h"
#include "platform/midiout.h"
#include "platform/testing_audio.h"
#include "winmm/winmm_state.h"

namespace platform::winmm {
namespace {

struct MidiOutState {
    std::mutex lock;
    UINT deviceCount = 1;
    std::set<void*> open;  // the handles of open outputs
    std::vector<testing::MidiMessageRecord> messages;
};

MidiOutState& State() {
    static MidiOutState* state = new MidiOutState;
    return *state;
}

// The object behind a handle; only its address matters.
struct MidiOutDevice {
    int unused = 0;
};

bool IsOpen(HMIDIOUT handle) {
    auto& s = State();
    std::lock_guard guard(s.lock);
    return handle != nullptr && s.open.count(handle) != 0;
}

}  // namespace

void ResetMidiOut() {
    auto& s = State();
    std::lock_guard guard(s.lock);
    s.deviceCount = 1;
    s.messages.clear();
}

}  // namespace platform::winmm

using platform::winmm::IsOpen;
using platform::winmm::MidiOutDevice;

UINT midiOutGetNumDevs() {
    auto& s = platform::winmm::State();
    std::lock_guard guard(s.lock);
    return platform::host::IsHeadless() ? s.deviceCount : 1;
}

MMRESULT midiOutOpen(HMIDIOUT* midiOut, UINT deviceId, DWORD_PTR, DWORD_PTR, DWORD) {
    if (midiOut == nullptr) return MMSYSERR_INVALPARAM;
    *midiOut = nullptr;
    if (deviceId != MIDI_MAPPER && deviceId >= midiOutGetNumDevs()) return MMSYSERR_BADDEVICEID;
    if (platform::Faulted(platform::testing::Fault::MidiOutOpen)) return MMSYSERR_ERROR;
    auto* device = new (std::nothrow) MidiOutDevice;
    if (device == nullptr) return MMSYSERR_ERROR;
    auto& s = platform::winmm::State();
    std::lock_guard guard(s.lock);
    s.open.insert(device);
    *midiOut = reinterpret_cast<HMIDIOUT>(device);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutShortMsg(HMIDIOUT midiOut, DWORD message) {
    if (!IsOpen(midiOut)) return MMSYSERR_INVALHANDLE;
    if (platform::host::IsHeadless()) {
        auto& s = platform::winmm::State();
        std::lock_guard guard(s.lock);
        s.messages.push_back({timeGetTime(), message});
    }
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutReset(HMIDIOUT midiOut) {
    return IsOpen(midiOut) ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE;
}

MMRESULT midiOutClose(HMIDIOUT midiOut) {
    auto& s = platform::winmm::State();
    {
        std::lock_guard guard(s.lock);
        if (midiOut == nullptr || s.open.erase(midiOut) == 0) return MMSYSERR_INVALHANDLE;
    }
    delete reinterpret_cast<MidiOutDevice*>(midiOut);
    return MMSYSERR_NOERROR;
}

namespace platform::testing {

std::vector<MidiMessageRecord> MidiMessages() {
    auto& s = winmm::State();
    std::lock_guard guard(s.lock);
    return s.messages;
}

void ClearMidiMessages() {
    auto& s = winmm::State();
    std::lock_guard guard(s.lock);
    s.messages.clear();
}

void SetMidiOutDeviceCount(UINT count) {
    auto& s = winmm::State();
    std::lock_guard guard(s.lock);
    s.deviceCount = count;
}

bool MidiOutIsOpen() {
    auto& s = winmm::State();
    std::lock_guard guard(s.lock);
    return !s.open.empty();
}

}  // namespace platform::testing
