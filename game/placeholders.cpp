// Minimal forms of the scenes and services that later work replaces.
#include "game/scenes.h"

#include "game/state.h"
#include "murmex.h"

int TitleSceneUpdate() {
    return 0;
}
void TitleSceneDraw() {}
void SetupSceneUpdate() {}
void SetupSceneDraw() {}
void GameScene() {}

void UpdateRecords() {}
void ClearSplitLog() {}
void ResetCheckpoint() {}

void LoadSounds() {}
void UpdateSound() {
    gSound.CallByFrame();
}
