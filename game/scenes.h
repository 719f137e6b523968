// The scenes and services that the hooks call.
#pragma once

#include <cstdint>

#include "game/checkpoint.h"
#include "game/game_scene.h"
#include "game/overlays.h"
#include "game/records.h"
#include "game/sound_ids.h"

struct CObject;

int TitleSceneUpdate();
void TitleSceneDraw();
void SetupSceneUpdate();
void SetupSceneDraw();
