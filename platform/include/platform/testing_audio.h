// Headless control of the sound stand-ins: the mix pulled on demand, audio faults, the MIDI
// messages sent, and the multimedia timers driven from the virtual clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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
struct MidiLongMessageRecord {
    DWORD time;
    std::vector<std::uint8_t> bytes;  // the whole SysEx message, F0 to F7
};
std::vector<MidiLongMessageRecord> MidiLongMessages();
void ClearMidiMessages();
void SetMidiOutDeviceCount(UINT count);
bool MidiOutIsOpen();
// The SoundFont the synthesiser loads at its first open; an unreadable one leaves the output
// open and silent. Takes effect for the next synthesiser created, so set it before any open.
void SetMidiSoundFont(const std::string& path);
// Whether the synthesiser behind the MIDI output has a SoundFont loaded.
bool MidiSynthHasSoundFont();

// ---- Multimedia timers ---------------------------------------------------------------------
// Runs, on the calling thread, every timer callback due by timeGetTime; returns how many ran.
int RunDueTimers();
int ActiveTimerCount();
// The delays of the running periodic timers, in the order they were set.
std::vector<UINT> ActiveTimerPeriods();
// What timeGetDevCaps reports; `available` false makes it fail.
void SetTimerCaps(UINT periodMin, UINT periodMax, bool available = true);
// timeBeginPeriod calls not yet ended by timeEndPeriod.
int TimerPeriodRequests();

}  // namespace platform::testing
