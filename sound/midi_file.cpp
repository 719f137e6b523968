/*
 * Turns a Standard MIDI File held in memory into one heap list of events in time order, closed by
 * an end marker. Midi_ParseFile checks the header and parses the single track of format 0 or
 * merges the tracks of format 1; the times are then absolute ticks. Midi_TicksToMs rewrites them
 * as milliseconds, and Midi_PackShortMessages prepares channel events for sending. Text and SysEx
 * events own heap buffers that move with the event from list to list, so a finished list has to be
 * released with Midi_FreeEvents.
 */
#include "midi_file.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "platform/regular_file.h"
#include "platform/win32.h"

namespace {

constexpr std::uint32_t kHeaderSize = 14;
constexpr std::uint32_t kChunkHeaderSize = 8;
// Sizes the fixed arrays in Midi_MergeTracks, so Midi_ParseFile has to refuse files with more
// tracks.
constexpr int kMaxTracks = 33;
// Microseconds per quarter note, which is 120 beats a minute: the tempo in force until a file sets
// one.
constexpr std::uint32_t kDefaultTempo = 500000;

bool IsSysEx(const MidiEvent& event) {
    return event.type == 0xF0 || event.type == 0xF7;
}

// Decides what every clean-up path frees, so it has to agree with ParseMetaEvent: the four meta
// types excluded here are the ones that allocate nothing there. A type that allocates but is
// excluded here would leak.
bool OwnsBuffer(const MidiEvent& event) {
    if (IsSysEx(event)) return true;
    if (event.type != kMidiMeta) return false;
    return event.metaType != 0x00 && event.metaType != 0x2F && event.metaType != kMidiMetaTempo &&
           event.metaType != 0x58;
}

void FreeOwned(std::vector<MidiEvent>& events) {
    for (MidiEvent& event : events)
        if (OwnsBuffer(event)) delete[] static_cast<std::uint8_t*>(event.data.pointer);
    events.clear();
}

void ReportUnknownEvent() {
    MessageBoxA(nullptr, "Unknown MIDI Event", "Error", MB_ICONERROR);
}

// A heap list of the records followed by an end marker.
MidiEvent* ToList(const std::vector<MidiEvent>& events, const MidiEvent& marker) {
    auto* list = new (std::nothrow) MidiEvent[events.size() + 1];
    if (list == nullptr) return nullptr;
    if (!events.empty()) std::memcpy(list, events.data(), events.size() * sizeof(MidiEvent));
    list[events.size()] = marker;
    list[events.size()].type = kMidiEndMarker;
    return list;
}

// Reads the events of one track between `p` and `end` into `events`; false when malformed.
class TrackParser {
public:
    TrackParser(const std::uint8_t* p, const std::uint8_t* end) : p_(p), end_(end) {}

    bool Parse(std::vector<MidiEvent>& events, MidiEvent& marker) {
        std::uint32_t time = 0;
        while (p_ < end_) {
            // Zeroed so that an event that fails before its buffer is allocated has a null
            // pointer, which delete[] accepts.
            MidiEvent event{};
            std::uint32_t delta = 0;
            if (!ReadVarLen(&delta)) return false;
            // Deltas add up to absolute ticks: 0, 96 and 96 give times 0, 96 and 192. Merging
            // compares these across tracks.
            time += delta;
            event.time = time;
            if (p_ >= end_) return false;
            // Only looked at, not consumed: below 0x80 it is already the first data byte of an
            // event that uses running status.
            std::uint8_t status = *p_;
            bool ended = false;
            bool ok = false;
            if (status < 0xF0) {
                ok = ParseChannelEvent(event);
            } else if (status == 0xFF) {
                ++p_;
                ok = ParseMetaEvent(event, ended);
            } else if (status == 0xF0 || status == 0xF7) {
                ++p_;
                ok = ParseSysEx(event, status);
            } else {
                ReportUnknownEvent();
                return false;
            }
            if (!ok) {
                // This event is not in the list yet, so the caller's FreeOwned would miss its
                // buffer.
                if (OwnsBuffer(event)) delete[] static_cast<std::uint8_t*>(event.data.pointer);
                return false;
            }
            if (ended) {
                marker = event;  // the end-of-track event becomes the end marker
                return true;
            }
            events.push_back(event);
        }
        // No end-of-track event: the marker follows the last event instead of replacing it.
        marker = MidiEvent{};
        marker.time = time;
        return true;
    }

private:
    bool ReadVarLen(std::uint32_t* value) {
        std::uint32_t used = 0;
        *value = Midi_ReadVarLen(p_, end_, &used);
        if (used == 0) return false;
        p_ += used;
        return true;
    }

    bool Take(std::uint32_t n, const std::uint8_t** start) {
        // Compares with what is left instead of moving the pointer first, so a huge length from
        // the file cannot carry it past the end.
        if (static_cast<std::size_t>(end_ - p_) < n) return false;
        *start = p_;
        p_ += n;
        return true;
    }

    // Handles running status, where an event without a status byte repeats the previous one: 90 3C
    // 40 followed, after a delta, by 3E 40 gives two note-ons on channel 0. Data with no earlier
    // status in the track is an error.
    bool ParseChannelEvent(MidiEvent& event) {
        std::uint8_t status = *p_;
        if (status >= 0x80) {
            ++p_;
            runningStatus_ = status;
        } else if (runningStatus_ == 0) {
            ReportUnknownEvent();
            return false;
        }
        event.channel = runningStatus_ & 0x0F;
        event.type = runningStatus_ & 0xF0;
        // Program change and channel pressure carry one data byte, the other channel messages two.
        const bool oneByte = event.type == 0xC0 || event.type == 0xD0;
        const std::uint8_t* bytes = nullptr;
        if (!Take(oneByte ? 1 : 2, &bytes)) return false;
        event.data.data1 = bytes[0];
        if (!oneByte) event.data.data2 = bytes[1];
        return true;
    }

    bool ParseMetaEvent(MidiEvent& event, bool& ended) {
        event.type = kMidiMeta;
        if (p_ >= end_) return false;
        event.metaType = *p_++;
        std::uint32_t length = 0;
        if (!ReadVarLen(&length)) return false;
        const std::uint8_t* bytes = nullptr;
        // The whole payload is consumed whatever the type, so the next event is found even after
        // one whose content is ignored.
        if (!Take(length, &bytes)) return false;
        switch (event.metaType) {
            case 0x00:  // sequence number: not used
                break;
            case 0x2F:
                ended = true;
                break;
            case kMidiMetaTempo:
                // The bytes 07 A1 20 give 500000. A longer payload leaves the value 0, which
                // Midi_TicksToMs ignores.
                if (length <= 3) event.data.value = Midi_ReadBigEndian(length, bytes);
                break;
            case 0x58:
                if (length >= 1) event.data.data1 = bytes[0];
                if (length >= 2) event.data.data2 = bytes[1];
                break;
            default: {
                auto* copy = new (std::nothrow) std::uint8_t[std::size_t{length} + 1];
                if (copy == nullptr) return false;
                Midi_CopyString(reinterpret_cast<char*>(copy), reinterpret_cast<const char*>(bytes),
                                std::size_t{length} + 1);
                event.data.pointer = copy;
                break;
            }
        }
        return true;
    }

    bool ParseSysEx(MidiEvent& event, std::uint8_t status) {
        event.type = status;
        std::uint32_t length = 0;
        if (!ReadVarLen(&length)) return false;
        const std::uint8_t* bytes = nullptr;
        if (!Take(length, &bytes)) return false;
        // One byte more than the payload, for the status in front, which the file keeps ahead of
        // the length. F0 05 7E 7F 09 01 F7 becomes the six bytes F0 7E 7F 09 01 F7, with
        // event.length 5.
        auto* buffer = new (std::nothrow) std::uint8_t[std::size_t{length} + 1];
        if (buffer == nullptr) return false;
        buffer[0] = status;
        if (length != 0) std::memcpy(buffer + 1, bytes, length);
        buffer[length] = 0xF7;  // a message always ends with F7
        event.length = length;
        event.data.pointer = buffer;
        return true;
    }

    const std::uint8_t* p_;
    const std::uint8_t* end_;
    // 0 until the track's first status byte.
    std::uint8_t runningStatus_ = 0;
};

}  // namespace

// Returns null bytes and size 0 on failure; an empty file gives a non-null pointer with size 0.
// One zero byte follows the data and is not counted in size. The caller releases the result with
// Midi_FreeWholeFile.
MidiFileBytes Midi_LoadWholeFile(const char* name) {
    MidiFileBytes file{nullptr, 0};
    if (name == nullptr) return file;
    std::FILE* f = platform::OpenRegularFileForRead(name);
    if (f == nullptr) return file;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    if (size < 0 || static_cast<unsigned long long>(size) >= (1ull << 32) ||
        std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return file;
    }
    auto* bytes = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size) + 1];
    if (bytes == nullptr) {
        std::fclose(f);
        return file;
    }
    std::size_t read = std::fread(bytes, 1, static_cast<std::size_t>(size), f);
    std::fclose(f);
    if (read != static_cast<std::size_t>(size)) {
        delete[] bytes;
        return file;
    }
    bytes[size] = 0;
    file.bytes = bytes;
    file.size = static_cast<std::size_t>(size);
    return file;
}

void Midi_FreeWholeFile(MidiFileBytes& file) {
    delete[] file.bytes;
    file.bytes = nullptr;
    file.size = 0;
}

// Returns null when the file is refused, and timing may already be partly filled by then.
// Otherwise the caller owns the list, and division is known to be non-zero for the tempo
// arithmetic later.
MidiEvent* Midi_ParseFile(const std::uint8_t* bytes, std::size_t size, MidiTiming* timing) {
    if (bytes == nullptr || timing == nullptr || size < kHeaderSize) return nullptr;
    if (Midi_ReadBigEndian(4, bytes + 4) != 6) return nullptr;
    timing->format = bytes[9];
    timing->trackCount = bytes[11];
    if (timing->format > 1 || timing->trackCount > kMaxTracks) return nullptr;
    timing->division = static_cast<std::uint16_t>(Midi_ReadBigEndian(2, bytes + 12));
    if (timing->division == 0) return nullptr;  // no tick length can be worked out
    if (timing->format == 0) {
        std::uint32_t count = 0;
        return Midi_ParseTrack(bytes + kHeaderSize, size - kHeaderSize, &count);
    }
    return Midi_MergeTracks(bytes + kHeaderSize, size - kHeaderSize, timing);
}

// The chunk's own length has to fit in what is available, which Midi_MergeTracks relies on to step
// to the next chunk. The count includes the end marker.
MidiEvent* Midi_ParseTrack(const std::uint8_t* chunk, std::size_t available, std::uint32_t* count) {
    if (chunk == nullptr || available < kChunkHeaderSize) return nullptr;
    const std::uint32_t length = Midi_ReadBigEndian(4, chunk + 4);
    if (length > available - kChunkHeaderSize) return nullptr;
    const std::uint8_t* start = chunk + kChunkHeaderSize;
    std::vector<MidiEvent> events;
    MidiEvent marker{};
    TrackParser parser(start, start + length);
    if (!parser.Parse(events, marker)) {
        FreeOwned(events);
        return nullptr;
    }
    MidiEvent* list = ToList(events, marker);
    if (list == nullptr) {
        FreeOwned(events);
        return nullptr;
    }
    if (count != nullptr) *count = static_cast<std::uint32_t>(events.size() + 1);
    return list;
}

MidiEvent* Midi_MergeTracks(const std::uint8_t* firstChunk, std::size_t available,
                            MidiTiming* timing) {
    const int trackCount = timing->trackCount;
    MidiEvent* tracks[kMaxTracks] = {};
    std::uint32_t index[kMaxTracks] = {};
    std::size_t total = 0;
    std::size_t offset = 0;
    // With true it also frees the texts and SysEx buffers, for failures; with false just the
    // arrays, once the merged list holds the same pointers. Tracks not parsed yet are null and
    // skipped.
    auto freeTracks = [&](bool withOwned) {
        for (int t = 0; t < trackCount; ++t) {
            if (tracks[t] == nullptr) continue;
            if (withOwned)
                Midi_FreeEvents(tracks[t]);
            else
                delete[] tracks[t];
        }
    };
    for (int t = 0; t < trackCount; ++t) {
        std::uint32_t count = 0;
        if (offset > available ||
            (tracks[t] = Midi_ParseTrack(firstChunk + offset, available - offset, &count)) ==
                nullptr) {
            freeTracks(true);
            return nullptr;
        }
        total += count;
        // The parse checked that this chunk fits in what is left.
        offset += kChunkHeaderSize + Midi_ReadBigEndian(4, firstChunk + offset + 4);
    }
    // The total includes each track's end marker, so this is more than enough for the events and
    // the one final marker.
    auto* merged = new (std::nothrow) MidiEvent[total + 1];
    if (merged == nullptr) {
        freeTracks(true);
        return nullptr;
    }
    std::size_t out = 0;
    std::uint32_t endTime = 0;
    for (;;) {
        int next = -1;
        for (int t = 0; t < trackCount; ++t) {
            const MidiEvent& event = tracks[t][index[t]];
            if (event.type == kMidiEndMarker) continue;
            // The strict comparison lets the lower track win a tie, so a tempo change in track 0
            // comes before notes of the same tick. Times 0 and 480 in track 0 with 0 and 240 in
            // track 1 come out as 0 (track 0), 0 (track 1), 240, 480.
            if (next < 0 || event.time < tracks[next][index[next]].time) next = t;
        }
        if (next < 0) break;
        merged[out++] = tracks[next][index[next]++];
    }
    // Each index now rests on its track's end marker. The latest one closes the song, so markers
    // at 960 and 1920 give 1920.
    for (int t = 0; t < trackCount; ++t)
        if (tracks[t][index[t]].time > endTime) endTime = tracks[t][index[t]].time;
    merged[out] = MidiEvent{};
    merged[out].time = endTime;
    merged[out].type = kMidiEndMarker;
    timing->trackCount = 1;
    freeTracks(false);  // the texts and SysEx buffers now belong to the merged list
    return merged;
}

// Puts the status in the low byte and the data bytes above it, as midiOutShortMsg takes them:
// note-on, channel 2, key 60, velocity 100 gives 0x643C92. A channel message is never 0, because
// its status is at least 0x80, so 0 can stand for "not a short message".
std::uint32_t Midi_PackShortMessage(const MidiEvent& event) {
    const std::uint32_t status = event.type | event.channel;
    switch (event.type) {
        case 0x80:
        case 0x90:
        case 0xA0:
        case 0xB0:
        case 0xE0:
            return status + event.data.data1 * 0x100u + event.data.data2 * 0x10000u;
        case 0xC0:
        case 0xD0:
            return status + event.data.data1 * 0x100u;
        default:
            return 0;
    }
}

void Midi_PackShortMessages(MidiEvent* events) {
    for (MidiEvent* e = events; e->type != kMidiEndMarker; ++e) {
        std::uint32_t packed = Midi_PackShortMessage(*e);
        if (packed != 0) e->data.value = packed;
    }
}

void Midi_SetTempo(MidiTiming* timing, std::uint32_t tempo) {
    timing->tempo = tempo;
    // A tempo of 500000 is 120 beats a minute, or 500 ms a beat; with a division of 480 a tick
    // lasts about 1.04 ms.
    timing->msPerTick = 60000.0 / (60000000.0 / tempo) / timing->division;
}

// Rewrites the times in place, so it may run only once on a list, which has to be in time order.
// With division 480, an event at tick 480 lands at 500 ms; if it sets the tempo to 250000, tick
// 960 lands at 750 ms.
void Midi_TicksToMs(MidiEvent* events, MidiTiming* timing) {
    Midi_SetTempo(timing, kDefaultTempo);
    double total = 0.0;
    std::uint32_t previous = 0;
    for (MidiEvent* e = events; e->type != kMidiEndMarker; ++e) {
        // The sum stays a double, so the fractions cut off in each stored time do not build up
        // over the song. The step up to a tempo event still uses the old tempo.
        total += (e->time - previous) * timing->msPerTick;
        // Has to be saved before the next statement replaces the ticks with milliseconds.
        previous = e->time;
        e->time = total < 4294967295.0 ? static_cast<std::uint32_t>(total)
                                       : std::numeric_limits<std::uint32_t>::max();
        // A tempo of 0 has no meaning; the previous tempo stays.
        if (e->type == kMidiMeta && e->metaType == kMidiMetaTempo && e->data.value != 0)
            Midi_SetTempo(timing, e->data.value);
    }
}

// Finds the end by the marker, so it needs a complete list. It works before or after packing,
// which changes channel events only, and those own nothing.
void Midi_FreeEvents(MidiEvent* events) {
    if (events == nullptr) return;
    for (MidiEvent* e = events; e->type != kMidiEndMarker; ++e)
        if (OwnsBuffer(*e)) delete[] static_cast<std::uint8_t*>(e->data.pointer);
    delete[] events;
}

// The caller makes sure that n bytes can be read. More than four would not fit the result and give
// 0.
std::uint32_t Midi_ReadBigEndian(unsigned n, const std::uint8_t* bytes) {
    if (n > 4) return 0;
    std::uint32_t value = 0;
    for (unsigned i = 0; i < n; ++i) value = (value << 8) | bytes[i];
    return value;
}

// Seven bits a byte, highest first, with the top bit set on all but the last: 83 60 is 3 * 128 +
// 96 = 480. As 0 is also a valid value, failure shows only as a used count of 0.
std::uint32_t Midi_ReadVarLen(const std::uint8_t* bytes, const std::uint8_t* end,
                              std::uint32_t* used) {
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < 4 && bytes + i < end; ++i) {
        value = (value << 7) | (bytes[i] & 0x7F);
        if ((bytes[i] & 0x80) == 0) {
            *used = i + 1;
            return value;
        }
    }
    *used = 0;  // more than four bytes, or cut off by the end
    return 0;
}

// Here n is the size of the destination including the terminator: n - 1 bytes are copied, zeros
// among them too, and the source needs no terminator of its own.
void Midi_CopyString(char* dst, const char* src, std::size_t n) {
    if (n == 0) return;
    std::memcpy(dst, src, n - 1);
    dst[n - 1] = 0;
}
