// The MIDI player's operations that the engine calls. Songs are not read yet: loads fail and
// nothing plays; opening, closing, pausing and stopping act on the MIDI output.
#pragma once

#include <cstdint>

int Midi_Open();
int Midi_Load(int song, const char* file);
int Midi_Unload(int song);
int Midi_Play(int song, int loop);
int Midi_Pause();
int Midi_Resume();
int Midi_Stop();
int Midi_Close();
std::uint32_t Midi_GetElapsedMs();
void Midi_DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
