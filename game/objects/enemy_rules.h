// The life cycle that the small enemies share: they appear when the camera reaches their home,
// take hits by their guard, die and fall away, wait dormant, and come back once their home has
// left the view and come into it again. Also the scheme that their draws follow.
#pragma once

#include <cstdint>

#include "game/object.h"

// Marks "no such state" where a look or a rule takes an optional state.
constexpr std::uint16_t ENEMY_NO_STATE = 0xFFFF;

// The record's last drawn position lies outside the screen and its 32-pixel margin.
bool EnemyOffScreen(const CObject* enemy);
// The record's home lies on the screen or within 64 pixels of it.
bool EnemyOriginInWindow(const CObject* enemy);

// A minion (called in by the final boss) has no home of its own: the rules below free it
// where they would send another enemy home. Its spawner marks it; the mark lives in a work
// word that only the player uses, so a snapshot of the record keeps it.
void MarkMinion(CObject* enemy);
bool IsMinion(const CObject* enemy);

// Run first in every frame: when the record is off screen and its home is out of the window it
// is put back at its home in state 0 (facing left unless told otherwise). True when it was put
// back; the update then does nothing more this frame. A minion is freed instead.
bool ApplyRespawnRule(CObject* enemy, bool faceLeft = true);

// After a weapon hit: at no hit points left the enemy stops, leaps up, turns harmless and goes
// to its dying state. True when it died.
bool ApplyDeathRule(CObject* enemy, std::uint16_t dyingState);
// The strike of a player weapon by the guard, then the death rule. True when it died.
bool TakeWeaponHit(CObject* enemy, std::uint16_t guard, std::uint16_t dyingState);
// The dying body falls through the map; once off screen it starts over at its home, dormant
// while the home is still in the window. A minion is freed instead.
void UpdateDyingFall(CObject* enemy, std::uint16_t dormantState);

// The fastest fall: below one cell a frame, so the feet probe never skips a cell of rock.
constexpr std::int16_t ENEMY_MAX_FALL_SPEED = 31 * 256;

// Adds gravity to a speed, capped at the fastest fall so that a long fall never wraps round to
// a rise.
void AddFallSpeed(std::int16_t& vy, std::int32_t gravity);
// Moves a 24.8 position by a signed speed.
void MoveBySpeed(std::uint32_t& position, std::int16_t speed);
// Pixel of a 24.8 position, as the tile tests take it.
std::uint16_t TilePx(std::uint32_t fixed);
// Whether the feet's pixel row just above `nextY` lies in rock.
bool FeetInRock(const CObject* enemy);
// Feet in rock after this frame's vertical step. A record that stepped down (or not at all) is
// lifted onto the rock's top, at most one cell; one that stepped up has met a ceiling and is
// pushed back below it. True only when it stands on the rock.
bool SettleFeet(CObject* enemy, std::int16_t stepVy);
// The solid-tile probe at the front (12 pixels ahead by the facing) `up` pixels above the feet.
bool RockAhead(const CObject* enemy, std::int32_t up);
// The record a link refers to while it is a record of the pool in use, else null.
const CObject* LiveRecord(const CObject* link);

// The draw scheme.
struct EnemyPicture {
    std::uint16_t srcX;
    std::uint16_t srcY;
    std::uint16_t width;
    std::uint16_t height;
};

struct EnemyLook {
    EnemyPicture first;
    std::uint16_t secondSrcX;
    // The second picture shows while animCounter mod period >= period / 2.
    std::uint16_t period;
    std::uint16_t dyingState;
    std::uint16_t dormantState;
    // A state that holds the first picture, or ENEMY_NO_STATE.
    std::uint16_t stillState;
    // Top edge centred on the hit box (flyers) instead of the sprite standing on the bottom.
    bool centredOnBox;
};

// First call: fills the sprite rectangle with the first picture. Later calls in the dying
// state turn the record upside down (pose 1). True on the first call.
bool PrepareEnemySprite(CObject* enemy, const EnemyPicture& first, std::uint16_t dyingState);
// Animations run in play (or the ending) while no fade runs.
bool EnemyAnimates();
// Draws the current picture centred on screenX, mirrored by the facing, upside down in pose 1.
void DrawEnemySprite(const CObject* enemy, int top);
// The same with the left edge given.
void DrawEnemySpriteAt(const CObject* enemy, int left, int top);
// The whole scheme for a two-picture enemy.
void DrawEnemy(CObject* enemy, const EnemyLook& look);
