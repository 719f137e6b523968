/*
 * Turns the text of a score into a list of timed note events. ParseScore first reads line by line,
 * filling in settings and instruments and collecting patterns and the song order. Only when the
 * text has ended does it walk the song and lay the patterns end to end, calling ParseNote for each
 * pitch. Instruments must come before the tracks that use them, and patterns before the song line
 * that names them.
 */
#include "score.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace assetgen {

// Returns the MIDI number of a note name, or -1 if it is malformed. A4 gives 12 * 5 + 9 = 69 and
// Bb3 gives 12 * 4 + 10 = 58. The octave is required and has no sign, so the lowest result is 11,
// for Cb0, and -1 cannot be a real note.
int ParseNote(const std::string& t) {
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (t.size() < 2 || t[0] < 'A' || t[0] > 'G') return -1;
    int n = base[t[0] - 'A'];
    size_t i = 1;
    if (t[i] == '#') {
        ++n;
        ++i;
    } else if (t[i] == 'b') {
        --n;
        ++i;
    }
    if (i >= t.size()) return -1;
    int octave = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return -1;
        octave = octave * 10 + (t[i] - '0');
    }
    return 12 * (octave + 1) + n;
}

namespace {

struct Track {
    std::string instrument;
    std::vector<std::string> steps;
};
struct Pattern {
    std::vector<Track> tracks;
    int length = 0;
};

}  // namespace

// The score is filled while reading, so a false return leaves it partly written. The error text is
// set only on failure.
bool ParseScore(const std::string& text, Score* score, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    std::map<std::string, Pattern> patterns;
    std::map<std::string, int> instrumentIndex;
    std::vector<std::string> song;
    Pattern* current = nullptr;
    auto fail = [&](const std::string& what) {
        *error = "line " + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#') continue;  // blank or comment line
        // Inside a pattern each line is a track until "end"; the keywords below are not recognised
        // there.
        if (current) {
            if (first == "end") {
                current = nullptr;
                continue;
            }
            if (first.back() != ':') return fail("expected '<instrument>:'");
            Track track;
            track.instrument = first.substr(0, first.size() - 1);
            if (!instrumentIndex.count(track.instrument))
                return fail("unknown instrument " + track.instrument);
            std::string step;
            while (words >> step)
                if (step != "|") track.steps.push_back(step);
            // Bar marks are for the eye and do not count as steps. The longest track sets the
            // pattern's length.
            current->length = std::max<int>(current->length, static_cast<int>(track.steps.size()));
            current->tracks.push_back(track);
        } else if (first == "tempo") {
            if (!(words >> score->tempo) || score->tempo <= 0) return fail("bad tempo");
        } else if (first == "steps") {
            if (!(words >> score->stepsPerBeat) || score->stepsPerBeat <= 0)
                return fail("bad steps");
        } else if (first == "echo") {
            if (!(words >> score->echoSeconds >> score->echoLevel)) return fail("bad echo");
        } else if (first == "instrument") {
            Instrument ins;
            if (!(words >> ins.name >> ins.voice >> ins.volume)) return fail("bad instrument");
            std::string key;
            double value;
            while (words >> key >> value) {
                if (key == "pan")
                    ins.pan = value;
                else if (key == "attack")
                    ins.attack = value;
                else if (key == "decay")
                    ins.decay = value;
                else if (key == "sustain")
                    ins.sustain = value;
                else if (key == "release")
                    ins.release = value;
                else if (key == "vibrato")
                    ins.vibrato = value;
                else
                    return fail("unknown instrument setting " + key);
            }
            instrumentIndex[ins.name] = static_cast<int>(score->instruments.size());
            score->instruments.push_back(ins);
        } else if (first == "pattern") {
            std::string name;
            if (!(words >> name)) return fail("pattern without a name");
            // Pointers to map values stay valid as other patterns are added. Reusing a name adds
            // tracks to the earlier pattern.
            current = &patterns[name];
        } else if (first == "song") {
            std::string name;
            while (words >> name) {
                if (!patterns.count(name)) return fail("unknown pattern " + name);
                song.push_back(name);
            }
        } else {
            return fail("unknown keyword " + first);
        }
    }
    if (current) return fail("missing end");
    if (song.empty()) return fail("no song line");

    int offset = 0;
    for (const std::string& name : song) {
        const Pattern& p = patterns[name];
        for (const Track& track : p.tracks) {
            // Also keeps the modulo below from dividing by zero.
            if (track.steps.empty()) continue;
            const int ins = instrumentIndex[track.instrument];
            NoteEvent* open = nullptr;
            for (int s = 0; s < p.length; ++s) {
                // A shorter track repeats to fill the pattern: four steps play twice in a pattern
                // of eight.
                const std::string& step = track.steps[s % track.steps.size()];
                if (step == "-") {
                    // "C4 - -" becomes one event three steps long. A "-" with no open note, as
                    // after ".", adds nothing.
                    if (open) open->lengthSteps += 1;
                    continue;
                }
                // Cleared before the push below, which may move the events and leave the old
                // pointer dangling.
                open = nullptr;
                if (step == ".") continue;
                // The event starts one step long. "x" leaves the pitch list empty, while "C4+E4"
                // stores 60 and 64.
                NoteEvent ev{ins, static_cast<double>(offset + s), 1, {}};
                if (step != "x") {
                    std::istringstream notes(step);
                    std::string one;
                    while (std::getline(notes, one, '+')) {
                        int midi = ParseNote(one);
                        if (midi < 0) return fail("bad note " + one + " in pattern " + name);
                        ev.midi.push_back(midi);
                    }
                }
                score->events.push_back(ev);
                open = &score->events.back();
            }
        }
        // Patterns of 16 and 32 steps played in turn start at 0 and 16 and give a total of 48.
        offset += p.length;
    }
    score->totalSteps = offset;
    return true;
}

}  // namespace assetgen
