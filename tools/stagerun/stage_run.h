// A stage played from its start with scripted buttons, the same way in this process (the
// search and the pictures) and in the whole program (the recorded-run tests): the stage is
// entered from the title with the random generator seeded with 1 and the frame counter at 0.
#pragma once

#include <cstdint>

#include "recording.h"

namespace stagerun {

// Enters the stage; called after a presented frame of the title.
void StartStage(std::uint16_t stage);
// The keys of the buttons, read by the keyboard in the next frame (X is A, Z is B).
void HoldButtons(const Buttons& buttons);

// The stage is won: its clear screen is reached (the final stage: the title again, after the
// ending), or the player stands in a goal's box holding up with no boss alive, which the goal
// turns into the clear in its next update.
bool StageCleared(std::uint16_t stage);
// The player is dying or gone.
bool PlayerDown();

// Plays a recording, one call after every presented frame.
class RecordingPlayer {
public:
    enum class Phase { Boot, Starting, Playing, Cleared, Failed };

    // Frames the player may go on without buttons after the recording ends.
    static constexpr std::uint32_t kGraceFrames = 120;

    explicit RecordingPlayer(Recording recording) : recording_(std::move(recording)) {}
    void AfterFrame();
    Phase phase() const { return phase_; }
    bool Done() const { return phase_ == Phase::Cleared || phase_ == Phase::Failed; }
    // Play frames run so far.
    std::uint32_t frame() const { return frame_; }

private:
    Recording recording_;
    Phase phase_ = Phase::Boot;
    std::uint32_t frame_ = 0;
};

}  // namespace stagerun
