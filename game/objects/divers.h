// The diver (kind 111): flies at the player, hovers, throws an aimed star and flies on. A boss
// may summon one; a summoned diver leaves the pool instead of returning to where it appeared.
#pragma once

#include "game/object.h"

void UpdateDiver(CObject* diver);
void DrawDiver(CObject* diver);
