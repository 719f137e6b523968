// Headless control of the sound stand-ins: the mix pulled on demand, audio faults, the MIDI
// messages sent, and the multimedia timers driven from the virtual clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win32.h"

namespace platform::testing {

// Puts the audio faults, MIDI records, device count and timer capabilities back to defaults.
void ResetAudio();

// ---- Mix -----------------------------------------------------------------------------------
constexpr int kMixRate = 44100;
// Mixes the playing buffers for this many frames and returns them, 16-bit stereo interleaved.
// Only under the headless host; the play cursors move by the frames mixed.
std::vector<std::int16_t> MixAudio(std::size_t frames);
// Whether a DirectSound device is open and whether it is the null device.
bool AudioDeviceOpen();
bool AudioDeviceIsNull();

enum class AudioFault { CreateSoundBuffer, BufferLock, Count };
void SetAudioFault(AudioFault fault, bool on = true);

// ---- MIDI output ---------------------------------------------------------------------------
struct MidiMessageRecord {
    DWORD time;     // timeGetTime when it was sent
    DWORD message;  // the short message
};
std::vector<MidiMessageRecord> MidiMessages();
void ClearMidiMessages();
void SetMidiOutDeviceCount(UINT count);
bool MidiOutIsOpen();

// ---- Multimedia timers ---------------------------------------------------------------------
// Runs, on the calling thread, every timer callback due by timeGetTime; returns how many ran.
int RunDueTimers();
int ActiveTimerCount();

}  // namespace platform::testing
