// The pool of 192 object records and the three passes the game scene runs over it each frame.
#pragma once

#include <cstdint>

#include "game/object.h"

constexpr int OBJECT_COUNT = 192;
constexpr std::uint16_t LAYER_COUNT = 11;

extern CObject g_Objects[OBJECT_COUNT];

// x and y in pixels (bottom centre); null when every record is in use.
CObject* SpawnObject(std::uint32_t x, std::uint32_t y, std::uint16_t kind);
void FreeObject(CObject* object);
// Puts the record back at its origin in state 0; 1 when the origin lies near the view.
std::uint16_t RespawnObject(CObject* object);
// The first record of the kind in slot order, or null.
CObject* FindObject(std::uint16_t kind);
void MoveObjectOrigin(CObject* object, std::int32_t dx, std::int32_t dy);

void UpdateObjects();
void CommitObjects();
void DrawObjects();
