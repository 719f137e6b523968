// Recorded runs: the game's buttons held in each frame of a stage, from its first play frame.
//
// Text, one item a line; ';' starts a comment line:
//   stage <n>                 the stage 1..12 the run plays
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
};

std::string ButtonsText(const Buttons& buttons);
// False, with the line and what is wrong in `error`, when the text is not a recording.
bool ParseRecording(const std::string& text, Recording& recording, std::string& error);
// Runs of equal buttons, one line each.
std::string FormatRecording(const Recording& recording);

}  // namespace stagerun
