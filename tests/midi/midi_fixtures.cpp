/*
 * Builds Standard MIDI Files as byte strings, from the bottom up: Bytes, BigEndian and VarLen make
 * the numbers, the event functions put a delta time in front of an event, and Smf wraps each
 * track's events in a chunk behind one header. Values are not checked, so a test can join the same
 * pieces into malformed files. Smf takes the track count from its list; a test that needs a wrong
 * count calls Header itself.
 */
#include "midi_fixtures.h"

namespace miditest {

std::string Bytes(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes) out += static_cast<char>(b);
    return out;
}

std::string BigEndian(std::uint32_t value, int width) {
    std::string out;
    // 500000 in three bytes gives 07 A1 20; bits above the width are dropped.
    for (int i = width - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

std::string VarLen(std::uint32_t value) {
    // The last byte is made first, with its top bit clear, and the loop puts the higher groups of
    // seven in front: 480 becomes 83 60, and 0 stays a single 00.
    std::string out(1, static_cast<char>(value & 0x7F));
    while ((value >>= 7) != 0) out.insert(out.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    return out;
}

std::string Header(int format, int tracks, int division, std::uint32_t length) {
    std::string body = BigEndian(format, 2) + BigEndian(tracks, 2) + BigEndian(division, 2);
    if (length > 6) body += std::string(length - 6, '\0');
    return "MThd" + BigEndian(length, 4) + body;
}

std::string Track(const std::string& events) {
    return "MTrk" + BigEndian(static_cast<std::uint32_t>(events.size()), 4) + events;
}

std::string EndOfTrack(std::uint32_t delta) {
    return VarLen(delta) + Bytes({0xFF, 0x2F, 0x00});
}

std::string Tempo(std::uint32_t delta, std::uint32_t microseconds) {
    return VarLen(delta) + Bytes({0xFF, 0x51, 0x03}) + BigEndian(microseconds, 3);
}

std::string NoteOn(std::uint32_t delta, int channel, int key, int velocity) {
    return VarLen(delta) + Bytes({0x90 | channel, key, velocity});
}

std::string NoteOff(std::uint32_t delta, int channel, int key) {
    return VarLen(delta) + Bytes({0x80 | channel, key, 0});
}

std::string Meta(std::uint32_t delta, int type, const std::string& data) {
    return VarLen(delta) + Bytes({0xFF, type}) + VarLen(static_cast<std::uint32_t>(data.size())) +
           data;
}

std::string SysEx(std::uint32_t delta, const std::string& data) {
    return VarLen(delta) + Bytes({0xF0}) + VarLen(static_cast<std::uint32_t>(data.size())) + data;
}

std::string Smf(int format, int division, const std::vector<std::string>& trackEvents) {
    std::string out = Header(format, static_cast<int>(trackEvents.size()), division);
    for (const std::string& events : trackEvents) out += Track(events);
    return out;
}

std::string OneNoteSong(int key, int ms, int program) {
    // 480 ticks a quarter note at 500000 us: one tick is 1.0416 ms, so 96 ticks are 100 ms.
    const std::uint32_t ticks = static_cast<std::uint32_t>(ms) * 96 / 100;
    return Smf(0, 480,
               {VarLen(0) + Bytes({0xC0, program}) + NoteOn(0, 0, key, 110) +
                NoteOff(ticks, 0, key) + EndOfTrack()});
}

}  // namespace miditest
