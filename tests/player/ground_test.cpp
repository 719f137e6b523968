// The feet never end inside solid ground: stepping down off floor tiles onto solid ground, and
// random small terrains run with random buttons.
#include <random>
#include <string>

#include "game/collision.h"
#include "platform/testing.h"
#include "player_fixture.h"

namespace playertest {
namespace {

constexpr std::uint16_t kSlopeDown = 193;  // falls to the right

class GroundTest : public PlayerTest {
protected:
    // How many pixel rows the bottom of the body lies inside solid ground at a feet point.
    int SinkDepth(std::int32_t dx) const {
        const std::uint32_t x = (player->x >> 8) + static_cast<std::uint32_t>(dx);
        int depth = 0;
        while (depth < 40 &&
               IsSolidTile(static_cast<std::uint16_t>(x),
                           static_cast<std::uint16_t>((player->y >> 8) - 1 - depth))) {
            ++depth;
        }
        return depth;
    }
    // Where a slope tile meets a solid tile the floor probes, three pixels apart, hold the feet
    // on the slope's pixels, which may lie up to two rows below the solid corner.
    bool FeetInSolid() const {
        constexpr int kSlopeCornerPixels = 2;
        for (std::int32_t dx : {0, -11, 10}) {
            if (SinkDepth(dx) > kSlopeCornerPixels) return true;
        }
        return false;
    }
    // A fresh empty map and the game's globals as at the start of a test.
    void Restart() {
        map = gamecore::FixtureMap(kWidth, kHeight);
        PlayerTest::SetUp();
    }
    bool Alive() const { return player->deathTimer == 0 && player->hp > 0; }

    // Runs right for a while, checking every frame; returns false at the first fault.
    ::testing::AssertionResult RunRight(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame(kRight);
            if (!Alive()) return ::testing::AssertionFailure() << "died in frame " << i;
            if (FeetInSolid()) {
                return ::testing::AssertionFailure()
                       << "feet sunk into solid ground at (" << Px(player->x) << ", "
                       << Px(player->y) << ") in frame " << i;
            }
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(GroundTest, WalkingOffAOneWayRowLandsOnSolidGroundBelow) {
    for (std::uint32_t drop : {1u, 3u, 5u}) {
        SCOPED_TRACE("drop of " + std::to_string(drop) + " tiles");
        Restart();
        SolidFloor();
        map.Fill(2, 8 - drop, 8, 8 - drop, kOneWay);
        ASSERT_NE(SpawnPlayer(120, (8 - drop) * 32), nullptr);
        Frames(3);
        ASSERT_EQ(Px(player->y), static_cast<std::int32_t>((8 - drop) * 32));
        EXPECT_TRUE(RunRight(90));
        EXPECT_GT(Px(player->x), 9 * 32 + 16);
        Frames(30);
        EXPECT_EQ(Px(player->y), static_cast<std::int32_t>(kFloorY));
        EXPECT_EQ(player->airState, 0);
    }
}

TEST_F(GroundTest, RunningUpAndOffASingleSlopeTileLandsOnTheFlatGround) {
    for (std::uint16_t slope : {kSlopeUp, kSlopeDown}) {
        SCOPED_TRACE(slope);
        Restart();
        SolidFloor();
        map.Set(10, 7, slope);
        ASSERT_NE(SpawnPlayer(240, kFloorY), nullptr);
        Frames(3);
        EXPECT_TRUE(RunRight(90));
        EXPECT_GT(Px(player->x), 11 * 32 + 16);
        Frames(30);
        EXPECT_EQ(Px(player->y), static_cast<std::int32_t>(kFloorY));
    }
}

// A walled terrain of solid columns climbing or falling a tile at a time, slopes on some of the
// steps and on the flat, and one-way ledges above; no hazards and no pits.
struct Terrain {
    std::uint32_t spawnX = 0, spawnY = 0;
};

Terrain BuildTerrain(gamecore::FixtureMap& map, std::mt19937& rng, std::uint16_t width,
                     std::uint16_t height) {
    auto chance = [&rng](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(rng) < percent;
    };
    std::vector<std::uint32_t> top(width, 8);
    for (std::uint32_t c = 2; c + 1 < width; ++c) {
        std::uint32_t t = top[c - 1];
        if (chance(35)) t = chance(50) ? t - 1 : t + 1;
        top[c] = std::clamp<std::uint32_t>(t, 4, 8);
    }
    top[0] = top[width - 1] = 0;  // walls at both ends
    top[1] = top[2];
    for (std::uint32_t c = 0; c < width; ++c) map.Fill(c, top[c], c, height - 1, kWall);
    for (std::uint32_t c = 1; c + 1 < width; ++c) {
        const std::uint32_t above = top[c] - 1;
        if (top[c + 1] + 1 == top[c] && chance(60)) {
            map.Set(c, above, chance(50) ? kSlopeUp : 196);
        } else if (c >= 2 && top[c - 1] + 1 == top[c] && chance(60)) {
            map.Set(c, above, chance(50) ? kSlopeDown : 197);
        } else if (top[c - 1] == top[c] && top[c + 1] == top[c] && chance(10)) {
            map.Set(c, above, chance(50) ? kSlopeUp : kSlopeDown);
        }
    }
    for (int ledges = std::uniform_int_distribution<int>(0, 4)(rng); ledges > 0; --ledges) {
        const std::uint32_t c0 = std::uniform_int_distribution<std::uint32_t>(3, width - 6)(rng);
        const std::uint32_t length = std::uniform_int_distribution<std::uint32_t>(1, 5)(rng);
        const std::uint32_t lift = std::uniform_int_distribution<std::uint32_t>(2, 3)(rng);
        std::uint32_t row = top[c0] - lift;
        for (std::uint32_t c = c0; c < c0 + length && c + 1 < width; ++c) {
            if (row + 1 >= top[c]) break;  // keeps a gap over the ground
            map.Set(c, row, kOneWay);
        }
    }
    map.Install();
    return Terrain{.spawnX = 80, .spawnY = top[2] * 32};
}

TEST_F(GroundTest, RandomTerrainsWithRandomButtonsNeverKillNorSinkThePlayer) {
    // Only where the player goes matters here: the frames step as drawn, without the
    // rasteriser's cost or reading 90,000 pictures back.
    platform::testing::SetDrawing(false);
    struct DrawingBackOn {
        ~DrawingBackOn() { platform::testing::SetDrawing(true); }
    } drawingBackOn;
    keepPicture = false;
    std::mt19937 rng(21);
    int faults = 0;
    for (int terrain = 0; terrain < 300 && faults < 5; ++terrain) {
        Restart();
        const Terrain t = BuildTerrain(map, rng, kWidth, kHeight);
        ASSERT_NE(SpawnPlayer(t.spawnX, t.spawnY), nullptr);
        Keys keys;
        int hold = 0;
        for (int frame = 0; frame < 300; ++frame) {
            if (hold-- <= 0) {
                const int pick = std::uniform_int_distribution<int>(0, 5)(rng);
                keys = Keys{.a = (pick & 1) != 0,
                            .b = std::uniform_int_distribution<int>(0, 7)(rng) == 0,
                            .left = pick >= 4,
                            .right = pick >= 2 && pick < 4};
                hold = std::uniform_int_distribution<int>(1, 40)(rng);
            }
            Frame(keys);
            if (!Alive() || FeetInSolid()) {
                ADD_FAILURE() << "terrain " << terrain << ", frame " << frame << ": "
                              << (Alive() ? "feet sunk into solid ground" : "died") << " at ("
                              << Px(player->x) << ", " << Px(player->y) << ")";
                ++faults;
                break;
            }
        }
    }
    EXPECT_EQ(faults, 0);
}

}  // namespace
}  // namespace playertest
