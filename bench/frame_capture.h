// Frames of the real game: each chosen stage's recording is played in this process on the
// headless host, and at chosen frames every device call the game makes is recorded, with
// the textures it draws from and the picture it presented.
#pragma once

#include <string>
#include <vector>

#include "draw_list.h"

namespace drawbench {

struct CaptureRequest {
    int stage;  // 1..12, played from game/stages/recordings/stageNN.rec
    int count;  // frames to capture, spread evenly over the recording
};

// Adds one draw list per captured frame to `set` (named "stage N frame F"), and the game's
// own picture of that frame to `pictures`. False, with the reason in `error`, when a
// recording cannot be read or played that far, or a frame holds a call the lists cannot say.
bool CaptureFrames(const std::string& recordingsFolder, const std::vector<CaptureRequest>& requests,
                   FrameSet& set, std::vector<std::vector<std::uint32_t>>& pictures,
                   std::string& error);

}  // namespace drawbench
