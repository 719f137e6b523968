// The scenes and services that the hooks call. Until each lands in full, its placeholder keeps
// the scene machine running: the title shows the cleared screen and waits for Escape.
#pragma once

#include <cstdint>

#include "game/checkpoint.h"
#include "game/game_scene.h"
#include "game/overlays.h"
#include "game/sound_ids.h"

struct CObject;

int TitleSceneUpdate();
void TitleSceneDraw();
void SetupSceneUpdate();
void SetupSceneDraw();

void UpdateRecords();
void ClearSplitLog();
// The split log of the run: the run timer at each stage start and at the end of the run.
void LogSplit(std::uint32_t stage);
std::uint32_t GetSplitTime(std::uint32_t stage);
void CountFinishedGame();
