// Windows multimedia MIDI output: device count, open, short and long messages, reset and close.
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
#define MIDIERR_UNPREPARED 64
#define MIDIERR_STILLPLAYING 65

// The long-message header: 64 bytes, as the callers allocate it.
struct MIDIHDR {
    char* lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded;
    DWORD_PTR dwUser;
    DWORD dwFlags;
    DWORD dwOffset;
    MIDIHDR* lpNext;
    DWORD_PTR reserved;
    DWORD dwReserved[4];
};
static_assert(sizeof(MIDIHDR) == 64);
#define MHDR_DONE 0x00000001
#define MHDR_PREPARED 0x00000002

UINT midiOutGetNumDevs();
MMRESULT midiOutOpen(HMIDIOUT* midiOut, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance,
                     DWORD flags);
MMRESULT midiOutShortMsg(HMIDIOUT midiOut, DWORD message);
MMRESULT midiOutPrepareHeader(HMIDIOUT midiOut, MIDIHDR* header, UINT size);
MMRESULT midiOutUnprepareHeader(HMIDIOUT midiOut, MIDIHDR* header, UINT size);
// Sends the whole SysEx message in the prepared header's buffer before it returns.
MMRESULT midiOutLongMsg(HMIDIOUT midiOut, MIDIHDR* header, UINT size);
MMRESULT midiOutReset(HMIDIOUT midiOut);
MMRESULT midiOutClose(HMIDIOUT midiOut);
