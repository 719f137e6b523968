#include "in_process_game.h"

#include "framework/d3d.h"
#include "game/state.h"
#include "stage_run.h"

namespace stagerun {

InProcessGame::InProcessGame() {
    // What the program's start-up sets before the device comes up.
    g_D3D.SetResolution(SCREEN_WIDTH, SCREEN_HEIGHT);
    host_ = std::make_unique<testsupport::HeadlessGame>();
}

bool InProcessGame::Enter(std::uint16_t stage) {
    if (!Ready()) return false;
    RecordingPlayer player(Recording{stage, {}});
    // The title, then the stage-start frame; a few frames more than that means it never came.
    for (int frame = 0; frame < 16; ++frame) {
        host_->Frame();
        player.AfterFrame();
        if (player.phase() == RecordingPlayer::Phase::Playing) return true;
    }
    return false;
}

void InProcessGame::Step(const Buttons& buttons) {
    HoldButtons(buttons);
    host_->Frame();
}

}  // namespace stagerun
