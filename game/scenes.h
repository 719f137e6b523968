// The scenes and services that the hooks call. Until each lands in full, its placeholder keeps
// the scene machine running: the title shows the cleared screen and waits for Escape.
#pragma once

#include <cstdint>

#include "game/game_scene.h"
#include "game/overlays.h"
#include "game/records.h"
#include "game/sound_ids.h"

struct CObject;

int TitleSceneUpdate();
void TitleSceneDraw();
void SetupSceneUpdate();
void SetupSceneDraw();

void ResetCheckpoint();
void RestoreCheckpoint(CObject* player);
