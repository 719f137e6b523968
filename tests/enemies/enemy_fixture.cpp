/*
 * Stands the player on a solid floor, spawns objects and throws weapons, stepping the game's
 * frames as it goes.
 */
#include "enemy_fixture.h"

#include "game/object_pool.h"
#include "game/state.h"

namespace enemytest {

void EnemyTest::SetUp() {
    PlayerTest::SetUp();
}

void EnemyTest::StandPlayer(std::uint32_t x) {
    SolidFloor();
    SpawnPlayer(x, kGround);
    Frames(2);
}

CObject* EnemyTest::Spawn(std::uint16_t kind, std::uint32_t x, std::uint32_t y) {
    return SpawnObject(x, y, kind);
}

void EnemyTest::Throw(std::uint16_t weapon, const Keys& held) {
    player->param3 = weapon;
    Keys k = held;
    k.b = true;
    Frame(k);
    // This second frame lets go of b, unless held contains it.
    Frame(held);
}

}  // namespace enemytest
