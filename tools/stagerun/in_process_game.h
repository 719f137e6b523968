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
    // One frame with these buttons held.
    void Step(const Buttons& buttons);
    bool Ready() const { return host_ && host_->Ready(); }

private:
    std::unique_ptr<testsupport::HeadlessGame> host_;
};

}  // namespace stagerun
