// Recorded runs: the game's buttons held in each frame of a stage, from its first play frame,
// or of a whole game, from the first frame of the title.
//
// Text, one item a line; ';' starts a comment line:
//   stage <n>                 the stage 1..12 the run plays; with `start title`, the stage
//                             1..10 it plays up to (10: through the ending back to the title)
//   start title               the run starts on the title and plays the stages from 1 on
//   <frames> <buttons>        the buttons held for that many frames: the letters L R U D A B
//                             in any order, or '-' for none
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stagerun {

struct Buttons {
    bool left = false, right = false, up = false, down = false, a = false, b = false;
    friend bool operator==(const Buttons&, const Buttons&) = default;
};

struct Recording {
    std::uint16_t stage = 0;
    std::vector<Buttons> frames;
    bool fromTitle = false;
};

// The last stage a run from the title can play up to: its end goes on into the ending.
constexpr std::uint16_t kFinalStage = 10;

std::string ButtonsText(const Buttons& buttons);
// False, with the line and what is wrong in `error`, when the text is not a recording.
bool ParseRecording(const std::string& text, Recording& recording, std::string& error);
// Runs of equal buttons, one line each.
std::string FormatRecording(const Recording& recording);

}  // namespace stagerun
