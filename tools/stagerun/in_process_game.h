// The program brought up in this process on the headless host, a stage entered from its
// title and stepped one frame at a time with the player's buttons.
#pragma once

#include <cstdint>
#include <memory>

#include "recording.h"
#include "support/headless_game.h"

namespace stagerun {

class InProcessGame {
public:
    InProcessGame();
    // Runs the program to the first play frame of the stage; false if it never gets there.
    bool Enter(std::uint16_t stage);
    // The program back to its start, whatever it was doing, and into the stage as Enter does.
    bool Restart(std::uint16_t stage);
    // Runs the program to the title's first frame, set up for a whole game from there.
    bool EnterTitle();
    // One frame with these buttons held.
    void Step(const Buttons& buttons);
    // The same frame, not presented: nothing reads the picture, and copying it out costs more
    // than the game's own step.
    void StepUnseen(const Buttons& buttons);
    // One frame with whatever keys are held.
    void Frame() { host_->Frame(); }
    bool Ready() const { return host_ && host_->Ready(); }

private:
    static void StartAsTheProgramDoes();
    bool EnterAsRecording(const Recording& shape);

    std::unique_ptr<testsupport::HeadlessGame> host_;
};

}  // namespace stagerun
