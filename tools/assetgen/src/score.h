// Music scores as text; a line whose first word starts with '#' is a comment.
//
//   tempo <beats per minute>
//   steps <steps per beat>
//   instrument <name> <voice> <volume> [pan p] [attack s] [decay s] [sustain l]
//                     [release s] [vibrato semitones]
//       voices: sine square pulse25 pulse12 triangle saw pad kick snare hat
//   echo <seconds> <level>
//   pattern <name>
//     <instrument>: <step> <step> ...      one token a step; '|' is ignored
//   end
//   song <pattern> <pattern> ...           played in order, then from the start again
//
// A step is a note (C4, F#3, Bb5), a chord of notes joined by '+', '-' to hold the
// previous note, '.' for silence, or 'x' to strike a drum. A track shorter than its
// pattern repeats until the pattern ends.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct Instrument {
    std::string name, voice;
    double volume = 0.3, pan = 0, attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.08;
    double vibrato = 0;
};

struct NoteEvent {
    int instrument;
    double startStep, lengthSteps;  // from the song's first step
    std::vector<int> midi;          // empty for drum strikes
};

struct Score {
    double tempo = 120;
    int stepsPerBeat = 4;
    double echoSeconds = 0, echoLevel = 0;
    std::vector<Instrument> instruments;
    int totalSteps = 0;
    std::vector<NoteEvent> events;
    double StepSeconds() const { return 60.0 / (tempo * stepsPerBeat); }
};

bool ParseScore(const std::string& text, Score* score, std::string* error);
// "C4" -> 60; -1 when the text is not a note.
int ParseNote(const std::string& text);

}  // namespace assetgen
