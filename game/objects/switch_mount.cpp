/*
 * Places a switch against its surface, tests what touches it and draws it. MountSwitch must run
 * first, since it leaves the period in timer and the mount in param0 for the later steps.
 * RunSwitch then spends one update on setup and afterwards hands the period to `hold` for as long
 * as TouchSwitch reports a touch. The contact field carries the touch from one update to the next,
 * which is how the sound plays only at its start.
 */
#include "game/objects/switch_mount.h"

#include "framework/graphics.h"
#include "game/collision.h"
#include "game/hooks.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/sound_ids.h"

namespace {

constexpr std::uint32_t kWallShift = 8 * 256;
constexpr std::uint32_t kCeilingShift = 16 * 256;
constexpr std::int16_t kLitLevel = 60;

struct SwitchLook {
    std::uint16_t width, height, srcY;
    std::uint16_t idleX, litX, runningOutX;
};

// By mount.
constexpr SwitchLook kLooks[] = {
    {32, 16, 144, 416, 480, 448},
    {16, 32, 160, 432, 496, 464},
    {16, 32, 160, 416, 480, 448},
    {32, 16, 128, 416, 480, 448},
};

// The mount is the index, so the rows of kLooks must keep the order of SwitchMount. A value past
// MOUNT_CEILING falls back to the floor look.
const SwitchLook& LookOf(const CObject* sw) {
    return kLooks[sw->param0 <= MOUNT_CEILING ? sw->param0 : 0];
}

void Touched(CObject* sw, CObject* by) {
    // A touch that passes straight from player to weapon stays silent, as contact was never
    // cleared between them.
    if (sw->contact == nullptr) PlaySe(nullptr, SE_SWITCH);
    sw->contact = by;
}

}  // namespace

// The shift is added to the present position, so a second call would move a wall or ceiling switch
// again.
void MountSwitch(CObject* sw, std::uint16_t period, std::uint16_t mount) {
    sw->timer = period;
    sw->param0 = mount;
    switch (mount) {
        case MOUNT_LEFT_WALL:
            sw->x = sw->nextX = sw->x - kWallShift;
            break;
        case MOUNT_RIGHT_WALL:
            sw->x = sw->nextX = sw->x + kWallShift;
            break;
        case MOUNT_CEILING:
            sw->y = sw->nextY = sw->y - kCeilingShift;
            break;
        default:
            break;
    }
    const bool onWall = mount == MOUNT_LEFT_WALL || mount == MOUNT_RIGHT_WALL;
    sw->hitHalfWidth = 10;
    sw->hitHeight = onWall ? 26 : 10;
}

void RunSwitch(CObject* sw, bool needsGround, void (*clear)(), void (*hold)(std::uint16_t period)) {
    if (sw->state == 0) {
        clear();
        sw->link = FindObject(KIND_PLAYER);
        sw->state = 1;
        return;
    }
    if (TouchSwitch(sw, needsGround)) hold(sw->timer);
}

bool TouchSwitch(CObject* sw, bool needsGround) {
    if (CObject* weapon = FindWeaponHit(sw)) {
        Touched(sw, weapon);
        // A star gets no contact back; the other weapons learn here which switch they struck.
        if (weapon->kind != KIND_STAR) weapon->contact = sw;
        return true;
    }
    CObject* player = sw->link;
    if (player != nullptr && HitTest(sw, player) && (!needsGround || player->airState == 0)) {
        Touched(sw, player);
        return true;
    }
    sw->contact = nullptr;
    return false;
}

void DrawSwitchLook(CObject* sw, std::int16_t level) {
    const SwitchLook& look = LookOf(sw);
    // Size and row are fixed on this first call, so the mount must be in param0 by then. Later
    // calls change only the column.
    if (sw->spriteReady == 0) {
        sw->spriteWidth = look.width;
        sw->spriteHeight = look.height;
        sw->srcX = look.idleX;
        sw->srcY = look.srcY;
        sw->spriteReady = 1;
        return;
    }
    // Level 60 is lit, 59 is running out and 0 is idle.
    sw->srcX = level == 0 ? look.idleX : level >= kLitLevel ? look.litX : look.runningOutX;
    g_Graphics.effect.DrawSprite(TEX_UNITS, sw->screenX - sw->spriteWidth / 2,
                                 sw->screenY - sw->spriteHeight, sw->srcX, sw->srcY,
                                 sw->spriteWidth, sw->spriteHeight, sw->facing);
}
