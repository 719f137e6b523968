// What the timer switches and the light switches share: where they sit, what touches them and
// the three looks of their sprite.
#pragma once

#include <cstdint>

#include "game/object.h"

enum SwitchMount : std::uint16_t {
    MOUNT_FLOOR = 0,
    MOUNT_LEFT_WALL = 1,
    MOUNT_RIGHT_WALL = 2,
    MOUNT_CEILING = 3,
};

// Writes the period and mount and moves the record against its wall or ceiling.
void MountSwitch(CObject* sw, std::uint16_t period, std::uint16_t mount);

template <ObjectCallback kBody, std::uint16_t kPeriod, std::uint16_t kMount>
void InitSwitch(CObject* sw) {
    MountSwitch(sw, kPeriod, kMount);
    sw->update = kBody;
}

template <ObjectCallback kDraw>
void InstallDraw(CObject* sw) {
    sw->draw = kDraw;
}

// The body of both families: the first update stops the switch's counter and finds the
// player; from then on a touch holds the counter at the period.
void RunSwitch(CObject* sw, bool needsGround, void (*clear)(), void (*hold)(std::uint16_t period));

// Who holds the switch this frame: the first striking player weapon, else the player (when
// `needsGround`, only standing on the ground). Plays the switch sound as a touch begins and
// keeps `contact`; false, with `contact` cleared, when nothing touches it.
bool TouchSwitch(CObject* sw, bool needsGround);

// The first call only picks the idle look; later calls draw the look for `level` (a countdown
// or light timer): idle at 0, lit at 60 or more, running out in between.
void DrawSwitchLook(CObject* sw, std::int16_t level);
