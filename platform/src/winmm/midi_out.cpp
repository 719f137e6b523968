// MIDI output over the synthesiser. Opening always succeeds; the headless host also records
// each message with the time it was sent.
#include <atomic>
#include <mutex>
#include <new>
#include <set>
#include <vector>

#include "host/faults.h"
#include "host/host.h"
#include "platform/midiout.h"
#include "platform/testing_audio.h"
#include "winmm/synth.h"
#include "winmm/winmm_state.h"

namespace platform::winmm {
namespace {

// One lock guards the device count, the open handles and both recordings. It is not recursive, so
// a function that holds it must not call another that takes it, such as IsOpen or
// midiOutGetNumDevs.
struct MidiOutState {
    std::mutex lock;
    UINT deviceCount = 1;
    std::set<void*> open;  // the handles of open outputs
    std::vector<testing::MidiMessageRecord> messages;
    std::vector<testing::MidiLongMessageRecord> longMessages;
};

MidiOutState& State() {
    static MidiOutState* state = new MidiOutState;
    return *state;
}

// The object behind a handle; only its address matters.
struct MidiOutDevice {
    int unused = 0;
};

// The handle is only compared with the stored addresses and never dereferenced, so a closed or
// unknown one is simply not found.
bool IsOpen(HMIDIOUT handle) {
    auto& s = State();
    std::lock_guard guard(s.lock);
    return handle != nullptr && s.open.count(handle) != 0;
}

}  // namespace

// Open outputs are left alone: handles from before the reset keep working and still have to be
// closed.
void ResetMidiOut() {
    auto& s = State();
    std::lock_guard guard(s.lock);
    s.deviceCount = 1;
    s.messages.clear();
    s.longMessages.clear();
    ResetTimerCaps();
}

}  // namespace platform::winmm

using platform::winmm::IsOpen;
using platform::winmm::MidiOutDevice;

// The adjustable count applies to the headless host only; elsewhere there is one device.
UINT midiOutGetNumDevs() {
    auto& s = platform::winmm::State();
    std::lock_guard guard(s.lock);
    return platform::host::IsHeadless() ? s.deviceCount : 1;
}

// The caller's handle is cleared before the remaining checks and set last, so it stays null on
// those failures. Each successful open attaches to the synthesiser once, and midiOutClose matches
// that with one detach.
MMRESULT midiOutOpen(HMIDIOUT* midiOut, UINT deviceId, DWORD_PTR, DWORD_PTR, DWORD) {
    if (midiOut == nullptr) return MMSYSERR_INVALPARAM;
    *midiOut = nullptr;
    // Ids count from 0: with one device, 0 passes and 1 is refused. MIDI_MAPPER passes even when
    // the count is 0.
    if (deviceId != MIDI_MAPPER && deviceId >= midiOutGetNumDevs()) return MMSYSERR_BADDEVICEID;
    if (platform::Faulted(platform::testing::Fault::MidiOutOpen)) return MMSYSERR_ERROR;
    auto* device = new (std::nothrow) MidiOutDevice;
    if (device == nullptr) return MMSYSERR_ERROR;
    auto& s = platform::winmm::State();
    {
        std::lock_guard guard(s.lock);
        s.open.insert(device);
    }
    platform::winmm::SynthAttach();
    *midiOut = reinterpret_cast<HMIDIOUT>(device);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutShortMsg(HMIDIOUT midiOut, DWORD message) {
    if (!IsOpen(midiOut)) return MMSYSERR_INVALHANDLE;
    // The message is recorded before it is played, and the lock is released in between so that it
    // is not held during the synthesiser call.
    if (platform::host::IsHeadless()) {
        auto& s = platform::winmm::State();
        std::lock_guard guard(s.lock);
        s.messages.push_back({timeGetTime(), message});
    }
    platform::winmm::SynthShortMessage(message);
    return MMSYSERR_NOERROR;
}

// Preparing only sets a flag, which midiOutLongMsg insists on. The size may be larger than MIDIHDR
// but not smaller.
MMRESULT midiOutPrepareHeader(HMIDIOUT midiOut, MIDIHDR* header, UINT size) {
    if (!IsOpen(midiOut)) return MMSYSERR_INVALHANDLE;
    if (header == nullptr || size < sizeof(MIDIHDR) || header->lpData == nullptr)
        return MMSYSERR_INVALPARAM;
    header->dwFlags |= MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutUnprepareHeader(HMIDIOUT midiOut, MIDIHDR* header, UINT size) {
    if (!IsOpen(midiOut)) return MMSYSERR_INVALHANDLE;
    if (header == nullptr || size < sizeof(MIDIHDR)) return MMSYSERR_INVALPARAM;
    // Clears this one flag and keeps the others, so MHDR_DONE survives. Unlike preparing, this
    // does not need lpData.
    header->dwFlags &= ~static_cast<DWORD>(MHDR_PREPARED);
    return MMSYSERR_NOERROR;
}

// The checks run in the order handle, header, prepared flag, and the first to fail decides the
// result.
MMRESULT midiOutLongMsg(HMIDIOUT midiOut, MIDIHDR* header, UINT size) {
    if (!IsOpen(midiOut)) return MMSYSERR_INVALHANDLE;
    if (header == nullptr || size < sizeof(MIDIHDR) || header->lpData == nullptr)
        return MMSYSERR_INVALPARAM;
    if ((header->dwFlags & MHDR_PREPARED) == 0) return MIDIERR_UNPREPARED;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(header->lpData);
    if (platform::host::IsHeadless()) {
        auto& s = platform::winmm::State();
        std::lock_guard guard(s.lock);
        // The record takes its own copy of the bytes, since the caller may reuse or free the
        // buffer once the call returns.
        s.longMessages.push_back(
            {timeGetTime(), std::vector<std::uint8_t>(bytes, bytes + header->dwBufferLength)});
    }
    platform::winmm::SynthLongMessage(bytes, header->dwBufferLength);
    header->dwFlags |= MHDR_DONE;  // sent synchronously
    return MMSYSERR_NOERROR;
}

// The synthesiser is not told which handle asked, so a reset through one output reaches whatever
// the others are playing too.
MMRESULT midiOutReset(HMIDIOUT midiOut) {
    if (!IsOpen(midiOut)) return MMSYSERR_INVALHANDLE;
    platform::winmm::SynthReset();
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutClose(HMIDIOUT midiOut) {
    auto& s = platform::winmm::State();
    {
        std::lock_guard guard(s.lock);
        // Erasing tests for the handle and removes it in one step under the lock. If the same
        // handle is closed twice, only the first call goes on to detach and delete.
        if (midiOut == nullptr || s.open.erase(midiOut) == 0) return MMSYSERR_INVALHANDLE;
    }
    platform::winmm::SynthDetach();
    delete reinterpret_cast<MidiOutDevice*>(midiOut);
    return MMSYSERR_NOERROR;
}

namespace platform::testing {

// Gives a copy, so the caller can go through it without the lock while more messages are recorded.
std::vector<MidiMessageRecord> MidiMessages() {
    auto& s = winmm::State();
    std::lock_guard guard(s.lock);
    return s.messages;
}

std::vector<MidiLongMessageRecord> MidiLongMessages() {
    auto& s = winmm::State();
    std::lock_guard guard(s.lock);
    return s.longMessages;
}

// Keeps the device count, which ResetMidiOut would put back to 1.
void ClearMidiMessages() {
    auto& s = winmm::State();
    std::lock_guard guard(s.lock);
    s.messages.clear();
    s.longMessages.clear();
}

void SetMidiOutDeviceCount(UINT count) {
    auto& s = winmm::State();
    std::lock_guard guard(s.lock);
    s.deviceCount = count;
}

void SetMidiSoundFont(const std::string& path) {
    winmm::SetSynthSoundFont(path);
}

bool MidiSynthHasSoundFont() {
    return winmm::SynthHasSoundFont();
}

bool MidiOutIsOpen() {
    auto& s = winmm::State();
    std::lock_guard guard(s.lock);
    return !s.open.empty();
}

}  // namespace platform::testing
