// The kind table: the update and draw entry of every object kind.
#pragma once

#include <array>

#include "game/object.h"
#include "game/object_kinds.h"

extern const std::array<ObjectCallback, KIND_COUNT> g_UpdateTable;
extern const std::array<ObjectCallback, KIND_COUNT> g_DrawTable;

// The callbacks of free records, of kinds without behaviour and of inert records.
void UpdateNone(CObject* object);
void DrawNone(CObject* object);
