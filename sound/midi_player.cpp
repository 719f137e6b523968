/*
 * Songs pass through here from file to output device: Midi_Load converts a file into a slot,
 * Midi_Play wraps its SysEx buffers in driver headers and starts a periodic timer, and
 * Midi_TimerProc walks the event list by an index and a start time. Pausing leaves the timer
 * running; each tick then moves the start time forward, so resuming only sets a flag. Midi_Stop
 * kills the timer, silences the device and turns the headers back into plain buffers. That must
 * come before the list is freed, so replacing or unloading the current song, and closing, stop
 * playback first.
 */
#include "midi_player.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

#include "platform/win32.h"

namespace {

constexpr int kSongCount = 256;
constexpr UINT kHeaderSize = sizeof(MIDIHDR);

// The host's thread owns the songs, the timer and the output handle. The timer thread shares
// the playing position and flags with it; one lock covers those, so a pause can never fall
// between a tick's check of g_MidiPlaying and the notes that tick sends.
std::mutex g_MidiLock;

HMIDIOUT g_hMidiOut = nullptr;
MidiEvent* g_MidiSongs[kSongCount] = {};
int g_MidiCurrentSong = 0;
// Stays 1 from Midi_Play to Midi_Stop, even after an unlooped song has ended; g_MidiPlaying is 0
// while paused or ended.
int g_MidiStarted = 0;
int g_MidiPlaying = 0;
int g_MidiLoop = 0;
// The song position is the current time minus this, so moving it forward holds the position still.
std::uint32_t g_MidiStartTime = 0;
std::uint32_t g_MidiLastTick = 0;
std::uint32_t g_MidiEventIndex = 0;
UINT g_MidiTimerId = 0;
// Stays 0 until the timer's capabilities have been read once; Midi_Play refuses to start without a
// period.
std::uint16_t g_MidiTimerPeriod = 0;
constexpr std::uint16_t g_MidiPeriodRequest = 5;

bool IsSysEx(const MidiEvent& event) {
    return event.type == 0xF0 || event.type == 0xF7;
}

bool ValidSong(int song) {
    return song >= 0 && song < kSongCount;
}

// Called with g_MidiLock held.
void AllSoundAndNotesOff() {
    for (DWORD channel = 0; channel < 16; ++channel) {
        // The status byte is the lowest, so adding the channel fills its low nibble: channel 3
        // gives 0x78B3, which is status 0xB3, controller 0x78, value 0.
        midiOutShortMsg(g_hMidiOut, 0x78B0 + channel);  // All Sound Off
        midiOutShortMsg(g_hMidiOut, 0x7BB0 + channel);  // All Notes Off
    }
}

// The song must be stopped: the timer holds the list's address, and while playing its SysEx
// pointers lead to headers instead of buffers.
void FreeSong(int song) {
    Midi_FreeEvents(g_MidiSongs[song]);
    g_MidiSongs[song] = nullptr;
}

void CurrentDirectory(char* folder, std::size_t size) {
    if (getcwd(folder, size) == nullptr) folder[0] = 0;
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

void Midi_DumpBytes(const char* label, const std::uint8_t* bytes, std::uint32_t n) {
    char line[256];
    std::size_t used = static_cast<std::size_t>(std::snprintf(line, sizeof line, "%s:", label));
    // A byte takes three characters and the terminator one, hence the four that must be free.
    for (std::uint32_t i = 0; i < n && used + 4 < sizeof line; ++i)
        used += static_cast<std::size_t>(
            std::snprintf(line + used, sizeof line - used, "%02x,", bytes[i]));
    // snprintf returns the length it wanted to write, so a long label can put `used` past the
    // buffer.
    if (used >= sizeof line) used = sizeof line - 1;
    if (used > 0 && line[used - 1] == ',')
        line[used - 1] = '\n';
    else if (used + 1 < sizeof line)
        line[used++] = '\n';
    line[used] = 0;
    OutputDebugStringA(line);
}

int Midi_Open() {
    if ((midiOutGetNumDevs() & 0xFF) == 0) return 0;
    if (midiOutOpen(&g_hMidiOut, MIDI_MAPPER, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        g_hMidiOut = nullptr;
        // "midiOutOpen()に失敗しました\n"
        Midi_DebugPrintf("midiOutOpen()\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd\n");
        return 0;
    }
    return 1;
}

int Midi_Load(int song, const char* file) {
    // A failed open does not end the load, since conversion needs no device.
    if (g_hMidiOut == nullptr) Midi_Open();
    if (!ValidSong(song) || file == nullptr) return 0;
    char folder[256];
    CurrentDirectory(folder, sizeof folder);
    if (g_MidiStarted && song == g_MidiCurrentSong) Midi_Stop();
    // The old song is gone from here on, even if the new file then fails to load.
    FreeSong(song);

    MidiFileBytes bytes = Midi_LoadWholeFile(file);
    if (bytes.bytes == nullptr) {
        // "MIDIファイル[%s\\%s]の読み込みに失敗しました\n"
        Midi_DebugPrintf(
            "MIDI\x83\x74\x83\x40\x83\x43\x83\x8b[%s\\%s]"
            "\x82\xcc\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82"
            "\xb5\x82\xbd\n",
            folder, file);
        return 0;
    }
    MidiTiming timing{};
    MidiEvent* events = Midi_ParseFile(bytes.bytes, bytes.size, &timing);
    Midi_FreeWholeFile(bytes);
    if (events == nullptr) {
        // "MIDIファイル[%s\\%s]の変換に失敗しました\n"
        Midi_DebugPrintf(
            "MIDI\x83\x74\x83\x40\x83\x43\x83\x8b[%s\\%s]"
            "\x82\xcc\x95\xcf\x8a\xb7\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd\n",
            folder, file);
        return 0;
    }
    Midi_PackShortMessages(events);
    Midi_TicksToMs(events, &timing);
    // The slot is filled only after full conversion; a failed load leaves it null and Midi_Play
    // turns it down.
    g_MidiSongs[song] = events;
    return 1;
}

int Midi_Unload(int song) {
    if (!ValidSong(song)) return 1;
    if (g_MidiStarted && song == g_MidiCurrentSong) Midi_Stop();
    FreeSong(song);
    return 1;
}

// Swaps each SysEx buffer pointer for a header that points to the buffer. Run it once per
// Midi_FreeSysEx: a second pass would take the headers for message bytes.
void Midi_PrepareSysEx(MidiEvent* events, HMIDIOUT out) {
    for (MidiEvent* e = events; e->type != kMidiEndMarker; ++e) {
        if (!IsSysEx(*e)) continue;
        auto* message = static_cast<std::uint8_t*>(e->data.pointer);
        // The length leaves out the status byte: 5 data bytes make a 6-byte message.
        const std::uint32_t size = e->length + 1;
        Midi_DumpBytes("MIDI:SysEx", message, size < 9 ? size : 9);
        auto* header = new MIDIHDR{};
        header->lpData = reinterpret_cast<char*>(message);
        header->dwBufferLength = size;
        if (midiOutPrepareHeader(out, header, kHeaderSize) != MMSYSERR_NOERROR)
            MessageBoxA(nullptr, "midiOutPrepareHeader() failed.", "Error", MB_OK);
        // Stored even when preparing failed, because Midi_FreeSysEx expects a header in every
        // SysEx event.
        e->data.pointer = header;
    }
}

void Midi_FreeSysEx(MidiEvent* events) {
    if (events == nullptr) return;
    for (MidiEvent* e = events; e->type != kMidiEndMarker; ++e) {
        if (!IsSysEx(*e)) continue;
        auto* header = static_cast<MIDIHDR*>(e->data.pointer);
        // The buffer goes back into the event before its header is deleted, so Midi_FreeEvents
        // finds what it owns.
        e->data.pointer = header->lpData;
        midiOutUnprepareHeader(g_hMidiOut, header, kHeaderSize);
        delete header;
    }
}

int Midi_Play(int song, int loop) {
    // Whatever was playing stops even if the new song is then refused.
    Midi_Stop();
    if (!ValidSong(song) || g_MidiSongs[song] == nullptr) return 0;
    TIMECAPS caps{};
    if (timeGetDevCaps(&caps, sizeof caps) == TIMERR_NOERROR) {
        // The larger of the request and the device's minimum, then capped by its maximum: a
        // minimum of 1 gives 5 ms, a minimum of 10 gives 10 ms.
        UINT period = caps.wPeriodMin > g_MidiPeriodRequest ? caps.wPeriodMin : g_MidiPeriodRequest;
        if (period > caps.wPeriodMax) period = caps.wPeriodMax;
        g_MidiTimerPeriod = static_cast<std::uint16_t>(period > 0xFFFF ? 0xFFFF : period);
    }
    if (g_MidiTimerPeriod == 0) return 0;
    MidiEvent* events = g_MidiSongs[song];
    Midi_PrepareSysEx(events, g_hMidiOut);

    // The song's state is set before the timer starts, so its first tick sees a whole song.
    {
        std::lock_guard guard(g_MidiLock);
        g_MidiEventIndex = 0;
        g_MidiStartTime = timeGetTime();
        g_MidiLastTick = g_MidiStartTime;
        g_MidiStarted = 1;
        g_MidiPlaying = 1;
        g_MidiCurrentSong = song;
        g_MidiLoop = loop != 0 ? 1 : 0;
    }
    // Midi_Stop must end this with the same value; the period changes only in Midi_Play, after
    // that stop.
    timeBeginPeriod(g_MidiTimerPeriod);
    g_MidiTimerId = timeSetEvent(g_MidiTimerPeriod, g_MidiTimerPeriod, Midi_TimerProc,
                                 reinterpret_cast<DWORD_PTR>(events), TIME_PERIODIC);
    std::lock_guard guard(g_MidiLock);
    // The clock is set again so that the time spent creating the timer does not count as song
    // time.
    g_MidiStartTime = timeGetTime();
    g_MidiLastTick = g_MidiStartTime;
    return 1;
}

void Midi_TimerProc(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    const MidiEvent* events = reinterpret_cast<const MidiEvent*>(user);
    std::lock_guard guard(g_MidiLock);
    const std::uint32_t now = timeGetTime();
    // The marker is looked at on the tick after the last event went out; a looping song restarts
    // its clock there and sends nothing until the next tick.
    if (events[g_MidiEventIndex].type == kMidiEndMarker) {
        if (g_MidiLoop) {
            g_MidiStartTime = now;
            g_MidiEventIndex = 0;
            return;
        }
        g_MidiPlaying = 0;  // and the song's clock stops with it
    }
    if (!g_MidiPlaying) {
        // Paused or ended: the song's clock stands still.
        if (g_MidiLastTick < now) g_MidiStartTime += now - g_MidiLastTick;
        // With a start of 400, a last tick at 1000 and now 1005, the start becomes 405 and the
        // position stays 600.
        g_MidiLastTick = now;
        return;
    }
    for (;;) {
        const MidiEvent& event = events[g_MidiEventIndex];
        // An event at 100 ms goes out once 101 ms have passed. A late tick sends everything
        // overdue in one go, and the unsigned difference stays right when the millisecond counter
        // wraps.
        if (event.type == kMidiEndMarker || now - g_MidiStartTime <= event.time) break;
        if (IsSysEx(event)) {
            midiOutLongMsg(g_hMidiOut, static_cast<MIDIHDR*>(event.data.pointer), kHeaderSize);
        } else if (event.type != kMidiMeta && event.data.value != 0) {
            midiOutShortMsg(g_hMidiOut, event.data.value);
        }
        ++g_MidiEventIndex;
    }
    g_MidiLastTick = now;
}

int Midi_Pause() {
    std::lock_guard guard(g_MidiLock);
    AllSoundAndNotesOff();
    g_MidiPlaying = 0;
    return 1;
}

// After an unlooped song has ended this still answers 1, but the next tick meets the end marker
// and clears the flag again.
int Midi_Resume() {
    std::lock_guard guard(g_MidiLock);
    if (!g_MidiStarted || g_MidiPlaying) return 0;
    g_MidiPlaying = 1;
    return 1;
}

int Midi_Stop() {
    if (!g_MidiStarted) return 0;
    // Not under the lock: the kill waits for a tick in progress, which takes the lock.
    if (g_MidiTimerId != 0) timeKillEvent(g_MidiTimerId);
    if (g_MidiTimerPeriod != 0) timeEndPeriod(g_MidiTimerPeriod);
    std::lock_guard guard(g_MidiLock);
    AllSoundAndNotesOff();
    // The reset hands back long messages still queued, which must happen before their headers can
    // be unprepared.
    midiOutReset(g_hMidiOut);
    Midi_FreeSysEx(g_MidiSongs[g_MidiCurrentSong]);
    g_MidiTimerId = 0;
    g_MidiEventIndex = 0;
    g_MidiPlaying = 0;
    g_MidiStarted = 0;
    return 1;
}

// If the device fails to reset or close, the handle and the songs are kept, so the call can be
// repeated.
int Midi_Close() {
    Midi_Stop();
    if (g_hMidiOut != nullptr) {
        if (midiOutReset(g_hMidiOut) != MMSYSERR_NOERROR) {
            // "midiOutReset()に失敗しました\n"
            Midi_DebugPrintf(
                "midiOutReset()\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd\n");
            return 0;
        }
        if (midiOutClose(g_hMidiOut) != MMSYSERR_NOERROR) {
            // "midiOutClose()に失敗しました\n"
            Midi_DebugPrintf(
                "midiOutClose()\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd\n");
            return 0;
        }
        g_hMidiOut = nullptr;
    }
    for (int song = 0; song < kSongCount; ++song) FreeSong(song);
    return 1;
}

// While paused the result may run ahead until the next tick moves the start time; after a stop it
// goes on counting from the old start.
std::uint32_t Midi_GetElapsedMs() {
    std::lock_guard guard(g_MidiLock);
    return timeGetTime() - g_MidiStartTime;
}
