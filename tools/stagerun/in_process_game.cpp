#include "in_process_game.h"

#include "framework/d3d.h"
#include "framework/fps.h"
#include "framework/hooks.h"
#include "framework/key.h"
#include "framework/mouse.h"
#include "framework/pad.h"
#include "game/state.h"
#include "snapshot.h"
#include "stage_run.h"

namespace stagerun {

InProcessGame::InProcessGame() {
    // What the program's start-up sets before the device comes up.
    g_D3D.SetResolution(SCREEN_WIDTH, SCREEN_HEIGHT);
    OwnLibraryRandom();
    StartAsTheProgramDoes();
    host_ = std::make_unique<testsupport::HeadlessGame>();
}

// The scene and the view the program starts with, whatever an earlier game in this process left:
// a stage's start keeps the view of the frame before it, and the off-screen rule frees placed
// pickups by it in the stage's first frame.
void InProcessGame::StartAsTheProgramDoes() {
    g_Scene = SCENE_RESET;
    g_ViewX = g_ViewY = 0;
}

bool InProcessGame::Enter(std::uint16_t stage) {
    return EnterAsRecording(Recording{stage, {}});
}

bool InProcessGame::Restart(std::uint16_t stage) {
    OwnLibraryRandom();
    StartAsTheProgramDoes();
    testsupport::ResetKeyboardReader();
    return Enter(stage);
}

bool InProcessGame::EnterTitle() {
    return EnterAsRecording(Recording{kFinalStage, {}, true});
}

// Brought up as the program is when it plays a recording of that kind.
bool InProcessGame::EnterAsRecording(const Recording& shape) {
    if (!Ready()) return false;
    RecordingPlayer player(shape);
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

namespace stagerun {

// The application's frame up to, not including, the present.
void InProcessGame::StepUnseen(const Buttons& buttons) {
    HoldButtons(buttons);
    g_Fps.Wait();
    for (CXPad& pad : g_Pads) pad.Update();
    g_Key.Update();
    g_Mouse.Update();
    IDirect3DDevice9* device = CXD3D::g_pDevice;
    if (SUCCEEDED(device->BeginScene())) {
        MainLoop();
        device->EndScene();
    }
}

}  // namespace stagerun
