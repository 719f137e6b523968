// The MIDI player: up to 256 converted songs, one played at a time by a periodic multimedia
// timer that sends each event once its time has come.
#pragma once

#include <cstdint>

#include "midi_file.h"
#include "platform/midiout.h"

int Midi_Open();
int Midi_Load(int song, const char* file);
int Midi_Unload(int song);
int Midi_Play(int song, int loop);
int Midi_Pause();
int Midi_Resume();
int Midi_Stop();
int Midi_Close();
std::uint32_t Midi_GetElapsedMs();
void Midi_TimerProc(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR, DWORD_PTR);
void Midi_PrepareSysEx(MidiEvent* events, HMIDIOUT out);
void Midi_FreeSysEx(MidiEvent* events);
void Midi_DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Midi_DumpBytes(const char* label, const std::uint8_t* bytes, std::uint32_t n);
