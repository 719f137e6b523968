// Stage switches: timer switches and the switch blocks they hold up, light switches, and the
// eraser column.
#pragma once

#include "game/object.h"
#include "game/objects/switch_mount.h"

// Reads the period that the entry left in timer. All timer switches write the same countdown, so
// if two are held in one update, the one updated last decides its value.
void UpdateTimerSwitch(CObject* sw);
// Takes its level from the shared countdown and not from the record, so touching one timer switch
// lights them all.
void DrawTimerSwitch(CObject* sw);
void UpdateLightSwitch(CObject* sw);
void DrawLightSwitch(CObject* sw);

// Only reads the countdown. A block has no tie to one switch: any timer switch raises every block.
void UpdateSwitchBlock(CObject* block);
// The first call only prepares the sprite, so nothing appears until the second.
void DrawSwitchBlock(CObject* block);

void UpdateEraser(CObject* eraser);

// The kinds' entries: each update entry mounts the switch with its period and installs the
// body, which runs from the next update on; each draw entry installs the draw and draws nothing.
inline constexpr ObjectCallback InitTimerSwitchFloor120 =
    InitSwitch<UpdateTimerSwitch, 120, MOUNT_FLOOR>;
// The period ends up in the record's timer, and the entry then replaces itself as the update
// callback. For a record whose state is 0, the first update mounts, the second clears the
// countdown and finds the player, and the third is the first that can feel a touch.
inline constexpr ObjectCallback InitTimerSwitchFloor180 =
    InitSwitch<UpdateTimerSwitch, 180, MOUNT_FLOOR>;
inline constexpr ObjectCallback InitTimerSwitchFloor240 =
    InitSwitch<UpdateTimerSwitch, 240, MOUNT_FLOOR>;
// A left mount moves the record 8 pixels left (2048 in position units) and makes its hit box 26
// high, where floor and ceiling switches have 10.
inline constexpr ObjectCallback InitTimerSwitchLeft120 =
    InitSwitch<UpdateTimerSwitch, 120, MOUNT_LEFT_WALL>;
inline constexpr ObjectCallback InitTimerSwitchLeft180 =
    InitSwitch<UpdateTimerSwitch, 180, MOUNT_LEFT_WALL>;
inline constexpr ObjectCallback InitTimerSwitchLeft240 =
    InitSwitch<UpdateTimerSwitch, 240, MOUNT_LEFT_WALL>;
// The mirror of the left mount: 8 pixels to the right, with the same 26 high box.
inline constexpr ObjectCallback InitTimerSwitchRight120 =
    InitSwitch<UpdateTimerSwitch, 120, MOUNT_RIGHT_WALL>;
inline constexpr ObjectCallback InitTimerSwitchRight180 =
    InitSwitch<UpdateTimerSwitch, 180, MOUNT_RIGHT_WALL>;
inline constexpr ObjectCallback InitTimerSwitchRight240 =
    InitSwitch<UpdateTimerSwitch, 240, MOUNT_RIGHT_WALL>;
// A ceiling mount moves the record 16 pixels up (4096 in position units) and keeps the floor
// switch's box of 10 by 10.
inline constexpr ObjectCallback InitTimerSwitchCeiling120 =
    InitSwitch<UpdateTimerSwitch, 120, MOUNT_CEILING>;
inline constexpr ObjectCallback InitTimerSwitchCeiling180 =
    InitSwitch<UpdateTimerSwitch, 180, MOUNT_CEILING>;
inline constexpr ObjectCallback InitTimerSwitchCeiling240 =
    InitSwitch<UpdateTimerSwitch, 240, MOUNT_CEILING>;
// These twelve entries are one and the same function, so their addresses cannot tell the kinds
// apart. Mount and period reach the draw through the record: the update entry must have written
// param0 before DrawTimerSwitch first runs, because that call fixes the sprite's size and row.
inline constexpr ObjectCallback InitDrawTimerSwitchFloor120 = InstallDraw<DrawTimerSwitch>;
inline constexpr ObjectCallback InitDrawTimerSwitchFloor180 = InstallDraw<DrawTimerSwitch>;
inline constexpr ObjectCallback InitDrawTimerSwitchFloor240 = InstallDraw<DrawTimerSwitch>;
inline constexpr ObjectCallback InitDrawTimerSwitchLeft120 = InstallDraw<DrawTimerSwitch>;
inline constexpr ObjectCallback InitDrawTimerSwitchLeft180 = InstallDraw<DrawTimerSwitch>;
inline constexpr ObjectCallback InitDrawTimerSwitchLeft240 = InstallDraw<DrawTimerSwitch>;
inline constexpr ObjectCallback InitDrawTimerSwitchRight120 = InstallDraw<DrawTimerSwitch>;
inline constexpr ObjectCallback InitDrawTimerSwitchRight180 = InstallDraw<DrawTimerSwitch>;
inline constexpr ObjectCallback InitDrawTimerSwitchRight240 = InstallDraw<DrawTimerSwitch>;
inline constexpr ObjectCallback InitDrawTimerSwitchCeiling120 = InstallDraw<DrawTimerSwitch>;
inline constexpr ObjectCallback InitDrawTimerSwitchCeiling180 = InstallDraw<DrawTimerSwitch>;
inline constexpr ObjectCallback InitDrawTimerSwitchCeiling240 = InstallDraw<DrawTimerSwitch>;

// The light family repeats the timer family's four mounts and three periods. Only the body
// differs, so a change to MountSwitch or InitSwitch moves both families together.
inline constexpr ObjectCallback InitLightSwitchFloor120 =
    InitSwitch<UpdateLightSwitch, 120, MOUNT_FLOOR>;
inline constexpr ObjectCallback InitLightSwitchFloor180 =
    InitSwitch<UpdateLightSwitch, 180, MOUNT_FLOOR>;
inline constexpr ObjectCallback InitLightSwitchFloor240 =
    InitSwitch<UpdateLightSwitch, 240, MOUNT_FLOOR>;
inline constexpr ObjectCallback InitLightSwitchLeft120 =
    InitSwitch<UpdateLightSwitch, 120, MOUNT_LEFT_WALL>;
inline constexpr ObjectCallback InitLightSwitchLeft180 =
    InitSwitch<UpdateLightSwitch, 180, MOUNT_LEFT_WALL>;
inline constexpr ObjectCallback InitLightSwitchLeft240 =
    InitSwitch<UpdateLightSwitch, 240, MOUNT_LEFT_WALL>;
// The wall shift and box come from the mount alone, so this switch sits exactly where a timer
// switch of the same mount would.
inline constexpr ObjectCallback InitLightSwitchRight120 =
    InitSwitch<UpdateLightSwitch, 120, MOUNT_RIGHT_WALL>;
inline constexpr ObjectCallback InitLightSwitchRight180 =
    InitSwitch<UpdateLightSwitch, 180, MOUNT_RIGHT_WALL>;
inline constexpr ObjectCallback InitLightSwitchRight240 =
    InitSwitch<UpdateLightSwitch, 240, MOUNT_RIGHT_WALL>;
inline constexpr ObjectCallback InitLightSwitchCeiling120 =
    InitSwitch<UpdateLightSwitch, 120, MOUNT_CEILING>;
inline constexpr ObjectCallback InitLightSwitchCeiling180 =
    InitSwitch<UpdateLightSwitch, 180, MOUNT_CEILING>;
inline constexpr ObjectCallback InitLightSwitchCeiling240 =
    InitSwitch<UpdateLightSwitch, 240, MOUNT_CEILING>;
// As with the timer draws, one function stands behind all twelve names; a new mount or period
// needs no new draw function.
inline constexpr ObjectCallback InitDrawLightSwitchFloor120 = InstallDraw<DrawLightSwitch>;
inline constexpr ObjectCallback InitDrawLightSwitchFloor180 = InstallDraw<DrawLightSwitch>;
inline constexpr ObjectCallback InitDrawLightSwitchFloor240 = InstallDraw<DrawLightSwitch>;
inline constexpr ObjectCallback InitDrawLightSwitchLeft120 = InstallDraw<DrawLightSwitch>;
inline constexpr ObjectCallback InitDrawLightSwitchLeft180 = InstallDraw<DrawLightSwitch>;
inline constexpr ObjectCallback InitDrawLightSwitchLeft240 = InstallDraw<DrawLightSwitch>;
inline constexpr ObjectCallback InitDrawLightSwitchRight120 = InstallDraw<DrawLightSwitch>;
inline constexpr ObjectCallback InitDrawLightSwitchRight180 = InstallDraw<DrawLightSwitch>;
inline constexpr ObjectCallback InitDrawLightSwitchRight240 = InstallDraw<DrawLightSwitch>;
inline constexpr ObjectCallback InitDrawLightSwitchCeiling120 = InstallDraw<DrawLightSwitch>;
inline constexpr ObjectCallback InitDrawLightSwitchCeiling180 = InstallDraw<DrawLightSwitch>;
inline constexpr ObjectCallback InitDrawLightSwitchCeiling240 = InstallDraw<DrawLightSwitch>;
