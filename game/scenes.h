// The scenes and services that the hooks call. Until each lands in full, its placeholder keeps
// the scene machine running: the title shows the cleared screen and waits for Escape.
#pragma once

#include "game/overlays.h"

int TitleSceneUpdate();
void TitleSceneDraw();
void SetupSceneUpdate();
void SetupSceneDraw();
void GameScene();

void UpdateRecords();
void ClearSplitLog();
void ResetCheckpoint();

void LoadSounds();
void UpdateSound();
