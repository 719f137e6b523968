// Push zones: fixed boxes, drawn as moving arrows, that shift what stands in them.
#pragma once

#include <cstdint>

#include "game/object.h"

// Direction 0 pushes right, 1 left; a wide zone is three arrows across.
void UpdatePushZone(CObject* zone, std::uint16_t direction, std::uint16_t wide);
void DrawPushZone(CObject* zone, std::uint16_t direction, std::uint16_t wide);

void UpdatePushZoneRight(CObject* zone);
void UpdatePushZoneLeft(CObject* zone);
void UpdateWidePushZoneRight(CObject* zone);
void UpdateWidePushZoneLeft(CObject* zone);
void DrawPushZoneRight(CObject* zone);
void DrawPushZoneLeft(CObject* zone);
void DrawWidePushZoneRight(CObject* zone);
void DrawWidePushZoneLeft(CObject* zone);
