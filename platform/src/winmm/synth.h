// The synthesiser behind the MIDI output: FluidSynth with a General MIDI SoundFont, rendered
// into the software mixer while any MIDI output is open. Without a SoundFont it stays silent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win32.h"

namespace platform::winmm {

// The first attach creates the synthesiser; it renders from then until the last detach.
void SynthAttach();
void SynthDetach();
void SynthShortMessage(DWORD message);
// A whole SysEx message, F0 (or F7) to F7.
void SynthLongMessage(const std::uint8_t* bytes, std::size_t size);
// Every note and sound off, controllers back to their defaults.
void SynthReset();
bool SynthHasSoundFont();
void SetSynthSoundFont(const std::string& path);

}  // namespace platform::winmm
