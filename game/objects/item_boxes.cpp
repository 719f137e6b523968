// Item boxes: opened by the player's touch, they release a pickup (or, the trap box, an enemy
// caltrop). Heart-container and extra-life boxes are remembered for the stage.
#include "framework/graphics.h"
#include "game/checkpoint.h"
#include "game/collision.h"
#include "game/hooks.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/items.h"
#include "game/sound_ids.h"

namespace {

enum BoxState : std::uint16_t {
    BOX_INIT = 0,
    BOX_CLOSED = 1,
    BOX_OPEN = 2,
};

constexpr std::uint16_t kClosedSrcX = 0;
constexpr std::uint16_t kOpenSrcX = 32;
constexpr std::uint16_t kSrcY = 256;
// The wait counts updates of the released pickup; gravity and speed are in 1/256 pixel. Gravity is
// added before each move, so -1024 shrinks to 0 in 32 steps and the pickup rises 62 pixels.
constexpr std::uint16_t kReleaseWait = 30;
constexpr std::uint16_t kReleaseGravity = 32;
constexpr std::int16_t kReleaseSpeed = -1024;

// For a container box opened earlier, the state stays BOX_INIT on return. The next update
// therefore comes through here again with CONTENTS_HEART and closes the box. An extra-life box
// opened earlier starts open and releases nothing.
void InitBox(CObject* box, std::uint16_t contents) {
    box->layer = LAYER_BOX;
    box->hitHalfWidth = 12;
    box->hitHeight = 24;
    box->link = FindObject(KIND_PLAYER);
    if (contents == CONTENTS_HEART_CONTAINER && IsContainerBoxOpened(box)) {
        // Opened before this life: from the next update on it is a heart box.
        box->update = UpdateBoxHeart;
        return;
    }
    box->state = contents == CONTENTS_EXTRA_LIFE && IsLifeBoxOpened(box) ? BOX_OPEN : BOX_CLOSED;
}

// Relies on the pickup kinds following KIND_HEART in the order of BoxContents: contents 2 gives
// KIND_HEART + 2. A new content must keep that order or get its own case, as the trap has.
CObject* Release(const CObject* box, std::uint16_t contents) {
    const std::uint16_t kind = contents == CONTENTS_TRAP
                                   ? static_cast<std::uint16_t>(KIND_ENEMY_CALTROP)
                                   : static_cast<std::uint16_t>(KIND_HEART + contents);
    return SpawnObject(box->x >> 8, box->y >> 8, kind);
}

void Open(CObject* box, std::uint16_t contents) {
    PlaySe(nullptr, SE_BOX);
    box->link2 = Release(box, contents);
    // Remembered even when the pool was full and nothing came out.
    if (contents == CONTENTS_HEART_CONTAINER) RememberContainerBox(box);
    if (contents == CONTENTS_EXTRA_LIFE) RememberLifeBox(box);
    // The same launch values are written to whatever came out, the caltrop included. A null link2
    // skips them, but the box still ends up open and cannot be used again.
    if (CObject* released = box->link2) {
        released->param2 = kReleaseWait;
        released->param4 = kReleaseGravity;
        released->vy = kReleaseSpeed;
    }
    box->state = BOX_OPEN;
}

}  // namespace

void UpdateItemBox(CObject* box, std::uint16_t contents) {
    switch (box->state) {
        case BOX_INIT:
            InitBox(box, contents);
            break;
        case BOX_CLOSED: {
            const CObject* player = box->link;
            // The player is looked up once, in InitBox; if none was found then, the box stays
            // shut. A player whose deathTimer is running cannot open it.
            if (player != nullptr && HitTest(box, player) && player->deathTimer == 0)
                Open(box, contents);
            break;
        }
        default:
            break;
    }
}

void DrawItemBox(CObject* box) {
    if (box->spriteReady == 0) {
        box->spriteWidth = box->spriteHeight = 32;
        box->srcX = kClosedSrcX;
        box->srcY = kSrcY;
        box->spriteReady = 1;
    }
    // The picture is chosen from the state on each draw, outside the one-time setup, so it changes
    // as soon as the box opens. In BOX_INIT the closed picture from the setup stays.
    if (box->state == BOX_CLOSED) box->srcX = kClosedSrcX;
    if (box->state == BOX_OPEN) box->srcX = kOpenSrcX;
    // The object's position is the bottom centre of the 32 by 32 picture: screen point (100, 200)
    // draws from (84, 168).
    g_Graphics.effect.DrawSprite(TEX_UNITS, box->screenX - 16, box->screenY - 32, box->srcX,
                                 box->srcY, box->spriteWidth, box->spriteHeight, 0);
}

void UpdateBoxHeart(CObject* box) {
    UpdateItemBox(box, CONTENTS_HEART);
}
void UpdateBoxFullHeal(CObject* box) {
    UpdateItemBox(box, CONTENTS_FULL_HEAL);
}
void UpdateBoxHeartContainer(CObject* box) {
    UpdateItemBox(box, CONTENTS_HEART_CONTAINER);
}
void UpdateBoxExtraLife(CObject* box) {
    UpdateItemBox(box, CONTENTS_EXTRA_LIFE);
}
void UpdateBoxTrap(CObject* box) {
    UpdateItemBox(box, CONTENTS_TRAP);
}
// The draw entries pass no contents on, so a trap box looks just like the others.
void DrawBoxHeart(CObject* box) {
    DrawItemBox(box);
}
void DrawBoxFullHeal(CObject* box) {
    DrawItemBox(box);
}
void DrawBoxHeartContainer(CObject* box) {
    DrawItemBox(box);
}
void DrawBoxExtraLife(CObject* box) {
    DrawItemBox(box);
}
void DrawBoxTrap(CObject* box) {
    DrawItemBox(box);
}
