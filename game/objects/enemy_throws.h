// What the enemies and bosses that shoot or throw share: their arming, the aim at the player
// and the thrown shot.
#pragma once

#include <cstdint>

#include "game/object.h"

// The angle from one record's committed bottom centre to another's, in whole pixels, as an
// unsigned byte (a signed angle would read the sine table before its start).
std::uint8_t AimAngle(const CObject* from, const CObject* to);
// The speed of `speed` along the angle; the shift is arithmetic, so speeds up and left keep
// their sign.
std::int16_t AimedVx(std::uint8_t angle, std::int32_t speed);
std::int16_t AimedVy(std::uint8_t angle, std::int32_t speed);

// Spawns a shot of `kind` 4 pixels above the thrower's committed feet. With a free record it
// plays the throw effect from the thrower, links the shot to it and starts the thrower's throw
// pose of `poseFrames`; with a full pool nothing happens and null comes back.
CObject* ThrowShot(CObject* thrower, std::uint16_t kind, std::uint16_t poseFrames);

// Layer, hit points and the 12 x 24 harmful box that the shooters, divers and throwers wake
// with.
void ArmEnemy(CObject* enemy, std::int16_t hp);

// The side the target stands on, from the thrower: 0 right (or level), 1 left.
std::uint16_t FacingToward(const CObject* from, const CObject* to);

// Lifts the record a pixel at a time while the pixel above its feet is solid; it stops at the
// map's top row rather than wrapping round.
void LiftOutOfFloor(CObject* o);
