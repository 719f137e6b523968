// The checkpoint where a lost life restarts the stage, and the boxes already opened in it.
#pragma once

#include <cstdint>

struct CObject;

// Pixel origins of the opened heart-container and extra-life boxes; an entry of 0, 0 is free.
constexpr int REMEMBERED_BOX_COUNT = 10;
extern std::uint32_t g_ContainerBoxX[REMEMBERED_BOX_COUNT];
extern std::uint32_t g_ContainerBoxY[REMEMBERED_BOX_COUNT];
extern std::uint32_t g_LifeBoxX[REMEMBERED_BOX_COUNT];
extern std::uint32_t g_LifeBoxY[REMEMBERED_BOX_COUNT];

void SaveCheckpoint(const CObject* door);
// Clears the checkpoint and both box lists and gives back the starting weapon.
void ResetCheckpoint();
void RestoreCheckpoint(CObject* player);

// A full list forgets the box: it gives its pickup again after a lost life.
void RememberContainerBox(const CObject* box);
bool IsContainerBoxOpened(const CObject* box);
void RememberLifeBox(const CObject* box);
bool IsLifeBoxOpened(const CObject* box);

// Makes the background of the zones the player's next position lies in the pending one.
void CheckBackgroundZones(const CObject* player);
