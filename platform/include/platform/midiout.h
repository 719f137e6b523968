// Windows multimedia MIDI output: device count, open, short messages, reset and close.
#pragma once

#include "platform/mmtimer.h"
#include "platform/winmm.h"

struct HMIDIOUT__;
using HMIDIOUT = HMIDIOUT__*;

#define MIDI_MAPPER ((UINT)-1)
#define CALLBACK_NULL 0x00000000L
#ifndef MMSYSERR_INVALHANDLE
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_INVALPARAM 11
#endif
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_NODRIVER 6

UINT midiOutGetNumDevs();
MMRESULT midiOutOpen(HMIDIOUT* midiOut, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance,
                     DWORD flags);
MMRESULT midiOutShortMsg(HMIDIOUT midiOut, DWORD message);
MMRESULT midiOutReset(HMIDIOUT midiOut);
MMRESULT midiOutClose(HMIDIOUT midiOut);
