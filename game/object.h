// One record of the object pool: everything in a stage that moves, collides or is drawn.
#pragma once

#include <cstdint>

struct CObject;

// A record's behaviour; a record may replace its own callbacks from inside them.
using ObjectCallback = void (*)(CObject*);

enum HitClass : std::uint16_t {
    HIT_NONE = 0,
    HIT_HARMFUL = 1,
    HIT_PLATFORM = 3,
    HIT_PUSH = 4,
    HIT_FOOTHOLD = 5,
    HIT_PICKUP = 6,
};

enum DrawLayer : std::uint16_t {
    LAYER_DEFAULT = 0,
    LAYER_BACK = 1,
    LAYER_GROUND = 2,
    LAYER_FINAL_BOSS = 3,
    LAYER_BOX = 4,
    LAYER_PLATFORM = 5,
    LAYER_PLAYER = 6,
    LAYER_ENEMY = 7,
    LAYER_SHOT = 8,
    LAYER_PICKUP = 9,
    LAYER_FRONT = 10,
};

// Positions are 24.8 fixed point (pixels x 256): x the horizontal centre, y the bottom edge.
// Speeds are 1/256 px per frame.
struct CObject {
    std::uint16_t originX;
    std::uint16_t originY;
    std::uint32_t x;
    std::uint32_t y;
    std::uint32_t nextX;
    std::uint32_t nextY;
    std::int32_t screenX;
    std::int32_t screenY;
    std::uint16_t hitHalfWidth;
    std::uint16_t hitHeight;
    CObject* link;
    CObject* link2;
    CObject* contact;
    std::int16_t vx;
    std::int16_t vy;
    std::uint16_t kind;
    std::uint16_t facing;
    std::uint16_t layer;
    std::uint16_t airState;
    std::int16_t hp;
    std::uint16_t state;
    std::uint16_t timer;
    std::uint16_t param0;
    std::uint16_t param1;
    std::uint16_t param2;
    std::uint16_t param3;
    std::uint16_t param4;
    std::uint16_t param5;
    std::uint16_t weaponSwitchTimer;
    std::uint16_t doorRequest;
    std::uint16_t stunTimer;
    std::uint16_t invincibleTimer;
    std::uint16_t deathTimer;
    std::uint16_t throwDir;
    std::uint16_t onGround;
    std::uint16_t reloadBackground;
    std::int16_t scrollDir;
    std::uint16_t hitClass;
    std::uint16_t spriteReady;
    std::uint16_t pose;
    std::uint16_t animCounter;
    std::uint16_t srcX;
    std::uint16_t srcY;
    std::uint16_t spriteWidth;
    std::uint16_t spriteHeight;
    ObjectCallback update;
    ObjectCallback draw;
};
