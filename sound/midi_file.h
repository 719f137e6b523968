// Standard MIDI File reader: a format 0 or 1 file becomes one list of timed event records,
// channel events packed as short messages and times in milliseconds.
#pragma once

#include <cstddef>
#include <cstdint>

struct MidiEvent {
    std::uint32_t time;  // ticks while parsing, milliseconds after Midi_TicksToMs
    union {
        struct {
            std::uint8_t data1;
            std::uint8_t data2;
        };
        std::uint32_t value;  // packed short message, or tempo in microseconds per quarter note
        void* pointer;        // meta text copy, SysEx buffer, or while playing its MIDIHDR
    } data;
    std::uint16_t type;      // status high nibble, 0xFF meta, 0xF0/0xF7 SysEx, 0xFFFF end marker
    std::uint16_t metaType;  // meta events: the type byte
    std::uint32_t length;    // SysEx: data bytes after the status byte
    std::uint8_t channel;    // channel events: 0..15
};

constexpr std::uint16_t kMidiEndMarker = 0xFFFF;
constexpr std::uint16_t kMidiMeta = 0xFF;
constexpr std::uint16_t kMidiMetaTempo = 0x51;

struct MidiTiming {
    std::uint32_t tempo;     // microseconds per quarter note
    std::uint16_t division;  // ticks per quarter note
    std::uint8_t format;
    std::uint8_t trackCount;
    double msPerTick;
};

// A whole file read into memory (one spare byte at the end), or null bytes on failure.
struct MidiFileBytes {
    std::uint8_t* bytes;
    std::size_t size;
};
MidiFileBytes Midi_LoadWholeFile(const char* name);
void Midi_FreeWholeFile(MidiFileBytes& file);

// The event list of a whole file, or null when the file is malformed. Every length is checked
// against `size`.
MidiEvent* Midi_ParseFile(const std::uint8_t* bytes, std::size_t size, MidiTiming* timing);
// One track chunk (id, length, events); `available` is the number of bytes from the chunk's start
// to the end of the file. Null when malformed; otherwise `count` includes the end marker.
MidiEvent* Midi_ParseTrack(const std::uint8_t* chunk, std::size_t available, std::uint32_t* count);
MidiEvent* Midi_MergeTracks(const std::uint8_t* firstChunk, std::size_t available,
                            MidiTiming* timing);
void Midi_PackShortMessages(MidiEvent* events);
void Midi_TicksToMs(MidiEvent* events, MidiTiming* timing);
// Frees a list with the meta texts and SysEx buffers it owns.
void Midi_FreeEvents(MidiEvent* events);

void Midi_SetTempo(MidiTiming* timing, std::uint32_t tempo);
std::uint32_t Midi_ReadBigEndian(unsigned n, const std::uint8_t* bytes);
// Reads at most four bytes and never past `end`; `used` is 0 when the number is malformed.
std::uint32_t Midi_ReadVarLen(const std::uint8_t* bytes, const std::uint8_t* end,
                              std::uint32_t* used);
std::uint32_t Midi_PackShortMessage(const MidiEvent& event);
void Midi_CopyString(char* dst, const char* src, std::size_t n);
