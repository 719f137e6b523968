// The player fixture with enemies in it: a wider floor map, enemies spawned at pixel positions,
// the player's throws, and the camera moved by the test.
#pragma once

#include <cstdint>

#include "../player/player_fixture.h"
#include "game/object.h"

namespace enemytest {

using playertest::Keys;
using playertest::kNone;

class EnemyTest : public playertest::PlayerTest {
protected:
    // The floor's top row of pixels.
    static constexpr std::uint32_t kGround = kFloorY;
    // The camera's usual height: the floor 192 px down the screen.
    static constexpr std::uint32_t kViewTop = 64;

    void SetUp() override;

    // A floor along row 8 over the whole width, then the player standing on it at x.
    void StandPlayer(std::uint32_t x);
    CObject* Spawn(std::uint16_t kind, std::uint32_t x, std::uint32_t y = kGround);
    // The player throws its current weapon once with `held` pressed as well.
    void Throw(std::uint16_t weapon, const Keys& held = kNone);
    // Steps frames until `done` holds or `most` frames have passed; the frames stepped.
    template <typename Done>
    int FramesUntil(Done done, int most) {
        int n = 0;
        while (!done() && n < most) {
            Frame();
            ++n;
        }
        return n;
    }
    // Moves the fixed camera to a new place, as if it had scrolled there.
    void MoveCamera(std::uint32_t x, std::uint32_t y) { FixCamera(x, y); }
};

}  // namespace enemytest
