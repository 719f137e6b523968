// The bosses of kinds 80 to 86: asleep until the camera brings them into view, then a timed
// pattern of throws and jumps (or random jumps, or floating and calling divers), and a defeat
// that opens the way on.
#pragma once

#include <cstdint>

#include "game/object.h"

// Update entries: write the kind's numbers and install the body.
void InitBossStage1(CObject* boss);
void InitBossStage2(CObject* boss);
void InitBossStage4(CObject* boss);
void InitJumpingBoss(CObject* boss);
void InitBossStage7(CObject* boss);
void InitBossStage10(CObject* boss);
void InitSummonerBoss(CObject* boss);

void UpdateBoss(CObject* boss);
void UpdateJumpingBoss(CObject* boss);
void UpdateSummonerBoss(CObject* boss);

// Draw entries: install DrawBoss.
void InitDrawBossStage1(CObject* boss);
void InitDrawBossStage2(CObject* boss);
void InitDrawBossStage4(CObject* boss);
void InitDrawJumpingBoss(CObject* boss);
void InitDrawBossStage7(CObject* boss);
void InitDrawBossStage10(CObject* boss);
void InitDrawSummonerBoss(CObject* boss);
void DrawBoss(CObject* boss);

// The sleeping frame every boss shares: finds the player, and once the boss is in view gives
// it its hit box, publishes its hit points to the boss bar, lands it or lets it fall and
// switches to the boss music. True on the frame it wakes (state 1 from then on).
bool UpdateBossAsleep(CObject* boss);

// Whether the boss stands in the view, by last frame's screen position and by its place now.
bool BossInView(const CObject* boss);
// The wake itself: hit box, boss bar, landing or falling, and the fight music.
void WakeBoss(CObject* boss, std::uint16_t halfWidth, std::uint16_t height, std::uint32_t music);
