// Standard MIDI Files built byte by byte for the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace miditest {

std::string Bytes(std::initializer_list<int> bytes);
std::string BigEndian(std::uint32_t value, int width);
std::string VarLen(std::uint32_t value);
// "MThd", the given header length and its six (or more) bytes.
std::string Header(int format, int tracks, int division, std::uint32_t length = 6);
// "MTrk", the events' length and the events.
std::string Track(const std::string& events);
std::string EndOfTrack(std::uint32_t delta = 0);
std::string Tempo(std::uint32_t delta, std::uint32_t microseconds);
std::string NoteOn(std::uint32_t delta, int channel, int key, int velocity);
std::string NoteOff(std::uint32_t delta, int channel, int key);
std::string Meta(std::uint32_t delta, int type, const std::string& data);
std::string SysEx(std::uint32_t delta, const std::string& data);  // F0, length, data
std::string Smf(int format, int division, const std::vector<std::string>& trackEvents);

// One note of `key` held for `ms` milliseconds, format 0, 120 beats a minute.
std::string OneNoteSong(int key, int ms, int program = 0);

}  // namespace miditest
