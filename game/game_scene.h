// The game scene: stage start, play, pause, the clear screens, the next stage and the end of a
// run, one step of the machine over g_GameState per frame.
#pragma once

void GameScene();
// Called by the goal: the stage is cleared from this frame on.
void SetStageClear();
// Called by the final boss's defeat: the run is cleared from this frame on.
void SetAllClear();
