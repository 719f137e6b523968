#include "midi_player.h"

#include <cstdarg>
#include <cstdio>

#include "platform/midiout.h"
#include "platform/win32.h"

namespace {

constexpr int kSongCount = 256;

HMIDIOUT g_hMidiOut = nullptr;
int g_MidiCurrentSong = 0;
int g_MidiStarted = 0;
int g_MidiPlaying = 0;
std::uint32_t g_MidiStartTime = 0;

void AllSoundAndNotesOff() {
    for (DWORD channel = 0; channel < 16; ++channel) {
        midiOutShortMsg(g_hMidiOut, 0x78B0 + channel);  // All Sound Off
        midiOutShortMsg(g_hMidiOut, 0x7BB0 + channel);  // All Notes Off
    }
}

}  // namespace

void Midi_DebugPrintf(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    OutputDebugStringA(text);
}

int Midi_Open() {
    if ((midiOutGetNumDevs() & 0xFF) == 0) return 0;
    if (midiOutOpen(&g_hMidiOut, MIDI_MAPPER, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        g_hMidiOut = nullptr;
        Midi_DebugPrintf("midiOutOpen()に失敗しました\n");
        return 0;
    }
    return 1;
}

int Midi_Load(int song, const char*) {
    if (g_hMidiOut == nullptr) Midi_Open();
    if (song < 0 || song >= kSongCount) return 0;
    if (g_MidiStarted && song == g_MidiCurrentSong) Midi_Stop();
    return 0;
}

int Midi_Unload(int song) {
    if (song >= 0 && song < kSongCount && g_MidiStarted && song == g_MidiCurrentSong) Midi_Stop();
    return 1;
}

int Midi_Play(int, int) {
    Midi_Stop();
    return 0;  // no song can be loaded yet
}

int Midi_Pause() {
    AllSoundAndNotesOff();
    g_MidiPlaying = 0;
    return 1;
}

int Midi_Resume() {
    if (!g_MidiStarted || g_MidiPlaying) return 0;
    g_MidiPlaying = 1;
    return 1;
}

int Midi_Stop() {
    if (!g_MidiStarted) return 0;
    AllSoundAndNotesOff();
    midiOutReset(g_hMidiOut);
    g_MidiPlaying = 0;
    g_MidiStarted = 0;
    return 1;
}

int Midi_Close() {
    Midi_Stop();
    if (g_hMidiOut == nullptr) return 1;  // never opened: nothing to reset or close
    if (midiOutReset(g_hMidiOut) != MMSYSERR_NOERROR) {
        Midi_DebugPrintf("midiOutReset()に失敗しました\n");
        return 0;
    }
    if (midiOutClose(g_hMidiOut) != MMSYSERR_NOERROR) {
        Midi_DebugPrintf("midiOutClose()に失敗しました\n");
        return 0;
    }
    g_hMidiOut = nullptr;
    return 1;
}

std::uint32_t Midi_GetElapsedMs() {
    return timeGetTime() - g_MidiStartTime;
}
