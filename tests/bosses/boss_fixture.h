// Bosses and ranged enemies on a fixture map with the player: thrown shots caught as they
// appear, player weapons put where a hit should land, and the boss bar read off the picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../player/player_fixture.h"
#include "game/object.h"

namespace bosstest {

using playertest::Keys;
using playertest::kNone;

// A shot seen on the frame it was thrown.
struct Shot {
    int frame;  // frames since the fixture's count started
    std::uint16_t kind;
    const CObject* thrower;
    std::int16_t vx, vy;
    std::uint32_t x, y;  // pixels
};

class BossTest : public playertest::PlayerTest {
protected:
    void SetUp() override;

    // A solid floor, the player standing on it at `playerX`, the camera following.
    void StandPlayer(std::uint32_t playerX);
    // Spawns the record and runs its first frame (an init entry's, or the body's set-up).
    CObject* Place(std::uint16_t kind, std::uint32_t x, std::uint32_t y);
    // Places a boss on the floor in view and runs frames until it wakes; null if it never does.
    CObject* WakeBoss(std::uint16_t kind, std::uint32_t x);
    // One frame; the enemy shots that appeared are recorded and, with `catchShots`, removed
    // before they can reach the player. The player is kept out of harm unless `playerHurts`.
    void Step(const Keys& keys = kNone);
    void Steps(int count) {
        for (int i = 0; i < count; ++i) Step();
    }
    // A player weapon laid on the target so that the target's next weapon test finds it:
    // a knife takes 2 points, a star 1.
    void Strike(const CObject* target, std::uint16_t weaponKind);
    // The boss bar as its cells read on the drawn status display ("" with no bar).
    std::string BossBar();
    // Fills every free record of the pool; the number filled.
    int FillPool();

    std::vector<Shot> shots;
    int frame = 0;
    bool catchShots = true;
    bool playerHurts = false;
};

}  // namespace bosstest
