// Platforms the player stands on: static, sliding, lift, sinking and rail platforms; and the
// marker, which has no effect.
#pragma once

#include <cstdint>

#include "game/object.h"

// Rail marks in the map: the reverse mark, the rail pieces and the end stops.
constexpr std::uint16_t RAIL_REVERSE = 32;
// The pieces run without a gap from 37 to 42, two straights and then four corners. They are marks
// placed in the map, so a changed value no longer matches maps that already hold the old one.
constexpr std::uint16_t RAIL_VERTICAL = 37;
constexpr std::uint16_t RAIL_HORIZONTAL = 38;
constexpr std::uint16_t RAIL_CORNER_RIGHT_DOWN = 39;
constexpr std::uint16_t RAIL_CORNER_LEFT_DOWN = 40;
constexpr std::uint16_t RAIL_CORNER_RIGHT_UP = 41;
constexpr std::uint16_t RAIL_CORNER_LEFT_UP = 42;
// The end stops lie above the last corner, 42, so a piece and an end stop cannot be confused. 46
// is the lowest of them, below 51 and 52.
constexpr std::uint16_t RAIL_END_FIRST = 46;
constexpr std::uint16_t RAIL_END_VERTICAL = 51;
constexpr std::uint16_t RAIL_END_HORIZONTAL = 52;

// Width 0, 1, 2: small, medium, large.
void UpdateRailPlatform(CObject* platform, std::uint16_t width);
// A rider is moved by its own update: Platforms in the player's code reads the platform's
// hitClass, vx, nextY and hitHeight, so these have to be right for whatever stands on it.
void UpdateSinkingPlatform(CObject* platform, std::uint16_t width);
void UpdateStaticPlatform(CObject* platform, std::uint16_t width);
void UpdateSlidingPlatform(CObject* platform, std::uint16_t width);
void UpdateLiftPlatform(CObject* platform, std::uint16_t width);
void DrawPlatform(CObject* platform, std::uint16_t width);
void UpdateMarker(CObject* marker);

// The width is fixed by the choice of function, which leaves the one-argument shape that a
// record's update and draw members take, as with UpdateNone and DrawNone in InitPlayer.
void UpdateRailPlatformS(CObject* platform);
void UpdateRailPlatformM(CObject* platform);
void UpdateRailPlatformL(CObject* platform);
void UpdateSinkingPlatformS(CObject* platform);
void UpdateSinkingPlatformM(CObject* platform);
void UpdateSinkingPlatformL(CObject* platform);
void UpdateStaticPlatformS(CObject* platform);
void UpdateStaticPlatformM(CObject* platform);
void UpdateStaticPlatformL(CObject* platform);
void UpdateSlidingPlatformS(CObject* platform);
void UpdateSlidingPlatformM(CObject* platform);
void UpdateSlidingPlatformL(CObject* platform);
void UpdateLiftPlatformS(CObject* platform);
void UpdateLiftPlatformM(CObject* platform);
void UpdateLiftPlatformL(CObject* platform);
void DrawRailPlatformS(CObject* platform);
void DrawRailPlatformM(CObject* platform);
void DrawRailPlatformL(CObject* platform);
void DrawSinkingPlatformS(CObject* platform);
void DrawSinkingPlatformM(CObject* platform);
void DrawSinkingPlatformL(CObject* platform);
void DrawStaticPlatformS(CObject* platform);
void DrawStaticPlatformM(CObject* platform);
void DrawStaticPlatformL(CObject* platform);
void DrawSlidingPlatformS(CObject* platform);
void DrawSlidingPlatformM(CObject* platform);
void DrawSlidingPlatformL(CObject* platform);
void DrawLiftPlatformS(CObject* platform);
void DrawLiftPlatformM(CObject* platform);
void DrawLiftPlatformL(CObject* platform);
