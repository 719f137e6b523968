// Writes a few well-formed MIDI files as the fuzzer's starting corpus.
#include <cstdio>
#include <string>

#include "midi_fixtures.h"

using namespace miditest;

int main(int argc, char** argv) {
    if (argc < 2) return 1;
    // The second seed gathers the rarer shapes in one format 1 file: running status (the bare 62,
    // 90 reuses the note-on status), a SysEx, a program change with its one data byte and a meta
    // event of length zero.
    const std::string seeds[] = {
        OneNoteSong(69, 500, 73),
        Smf(1, 480,
            {Tempo(0, 400000) + Meta(0, 0x58, Bytes({4, 2, 24, 8})) + Meta(0, 0x03, "name") +
                 EndOfTrack(),
             NoteOn(0, 1, 60, 90) + VarLen(10) + Bytes({62, 90}) + NoteOff(480, 1, 60) +
                 SysEx(0, Bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7})) + EndOfTrack(),
             VarLen(0) + Bytes({0xC2, 5, 0x00, 0xE2, 0, 64}) + Meta(0, 0x00, "") + EndOfTrack()}),
    };
    int n = 0;
    for (const std::string& seed : seeds) {
        // The folder must exist, since fopen creates files but not folders.
        std::string path = std::string(argv[1]) + "/seed" + std::to_string(n++) + ".mid";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) return 1;
        std::fwrite(seed.data(), 1, seed.size(), f);
        std::fclose(f);
    }
    return 0;
}
