// Static, sliding, lift and sinking platforms on fixture maps with the real player riding them.
#include "../player/player_fixture.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/platforms.h"
#include "game/state.h"

namespace playertest {
namespace {

class PlatformTest : public PlayerTest {
protected:
    // A record placed as a stage list places it, at the bottom centre of the cell, initialised.
    CObject* Place(std::uint16_t kind, std::uint32_t col, std::uint32_t row) {
        map.Install();
        CObject* o = SpawnObject(col * 32 + 16, row * 32 + 32, kind);
        if (o != nullptr) Frame();
        return o;
    }
    // The player dropped onto a platform from just above it, landed.
    void DropPlayerOn(const CObject* platform) {
        ASSERT_NE(SpawnPlayer(Px(platform->x), Px(platform->y) - 30), nullptr);
        for (int i = 0; i < 30 && player->contact != platform; ++i) Frame();
        ASSERT_EQ(player->contact, platform);
        Frame();  // the landing frame adds the platform's speed once more
    }
};

TEST_F(PlatformTest, EachWidthSitsNinePixelsAboveItsCellAndCarriesItsRider) {
    struct Case {
        std::uint16_t kind;
        std::uint16_t halfWidth;
    };
    const Case cases[] = {
        {KIND_STATIC_PLATFORM_S, 20},  {KIND_STATIC_PLATFORM_M, 28}, {KIND_STATIC_PLATFORM_L, 52},
        {KIND_SLIDING_PLATFORM_M, 28}, {KIND_LIFT_PLATFORM_L, 52},   {KIND_SINKING_PLATFORM_S, 20},
        {KIND_RAIL_PLATFORM_M, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        gamecore::ResetGameGlobals();
        FixCamera(0, 0);
        const CObject* platform = Place(c.kind, 6, 6);
        EXPECT_EQ(platform->y, (6u * 32 + 32) * 256 - 2304);
        EXPECT_EQ(platform->hitHalfWidth, c.halfWidth);
        EXPECT_EQ(platform->hitHeight, 12);
        EXPECT_EQ(platform->hitClass, HIT_PLATFORM);
        EXPECT_EQ(platform->layer, LAYER_PLATFORM);
        const bool rail = c.kind <= KIND_RAIL_PLATFORM_L;
        EXPECT_EQ(platform->facing, rail ? 0 : 1);
        EXPECT_EQ(platform->airState, rail ? 0 : 1);
        DropPlayerOn(platform);
        EXPECT_EQ(Px(player->y), Px(platform->y) - 11);
    }
}

TEST_F(PlatformTest, SlidersAndLiftsTurnOncePerReverseMarkAndCarryTheRider) {
    struct Case {
        const char* what;
        std::uint16_t kind;
        bool lift;
    };
    for (const Case& c : {Case{"slider", KIND_SLIDING_PLATFORM_M, false},
                          Case{"lift", KIND_LIFT_PLATFORM_M, true}}) {
        SCOPED_TRACE(c.what);
        gamecore::ResetGameGlobals();
        map = gamecore::FixtureMap(kWidth, kHeight);
        FixCamera(0, 0);
        // Marks two cells each way from the platform's cell, in its probe's row or column.
        if (c.lift) {
            map.Set(5, 2, RAIL_REVERSE);
            map.Set(5, 7, RAIL_REVERSE);
        } else {
            map.Set(2, 5, RAIL_REVERSE);
            map.Set(8, 5, RAIL_REVERSE);
        }
        CObject* platform = Place(c.kind, 5, 5);
        std::int32_t low = 1 << 30, high = -1;
        int turns = 0;
        std::int16_t speed = c.lift ? platform->vy : platform->vx;
        EXPECT_EQ(speed, 256);
        for (int i = 0; i < 1000; ++i) {
            Frame();
            const std::int32_t at = c.lift ? Px(platform->y) : Px(platform->x);
            low = std::min(low, at);
            high = std::max(high, at);
            const std::int16_t now = c.lift ? platform->vy : platform->vx;
            turns += now != speed ? 1 : 0;
            speed = now;
            EXPECT_EQ(c.lift ? platform->vx : platform->vy, 0);
        }
        // The probe turns on the first pixel inside a mark: the platform's x is its probe's;
        // its y lies 8 px below the probe.
        if (c.lift) {
            EXPECT_EQ(low, 3 * 32 - 1 + 8);
            EXPECT_EQ(high, 7 * 32 + 8);
        } else {
            EXPECT_EQ(low, 3 * 32 - 1);
            EXPECT_EQ(high, 8 * 32);
        }
        EXPECT_GE(turns, 1000 / (high - low + 2));
        EXPECT_LE(turns, 1000 / (high - low - 2) + 1);
        // A rider moves along with it.
        DropPlayerOn(platform);
        const std::int32_t before = c.lift ? Px(player->y) : Px(player->x);
        const std::int32_t platformBefore = c.lift ? Px(platform->y) : Px(platform->x);
        Frames(10);
        EXPECT_EQ((c.lift ? Px(player->y) : Px(player->x)) - before,
                  (c.lift ? Px(platform->y) : Px(platform->x)) - platformBefore);
    }
}

TEST_F(PlatformTest, APlatformPlacedOnAMarkTurnsInItsFirstMovingUpdate) {
    FixCamera(0, 0);
    map.Set(5, 5, RAIL_REVERSE);
    CObject* platform = Place(KIND_SLIDING_PLATFORM_S, 5, 5);
    Frame();
    EXPECT_EQ(platform->vx, -256);
    Frames(5);
    EXPECT_EQ(platform->vx, -256) << "standing on the mark does not turn it again";
    EXPECT_EQ(Px(platform->x), 5 * 32 + 16 - 6);
}

TEST_F(PlatformTest, ASliderLeavingACornerOntoAVerticalRailStopsThereForGood) {
    FixCamera(0, 0);
    map.Set(10, 5, RAIL_CORNER_LEFT_DOWN);
    map.Set(11, 5, RAIL_VERTICAL);
    CObject* platform = Place(KIND_SLIDING_PLATFORM_S, 10, 5);
    Frames(60);
    EXPECT_EQ(Px(platform->x), 11 * 32 - 1);
    EXPECT_EQ(platform->vx, 256);
}

TEST_F(PlatformTest, ASinkingPlatformSinksOnlyWhileRiddenAndComesBackWhenFarOutOfView) {
    SolidFloor();
    FixCamera(0, 0);
    // A sinking platform finds its rider when it is set up: the player is there first.
    ASSERT_NE(SpawnPlayer(5 * 32 + 16, 3 * 32 + 32 - 60), nullptr);
    CObject* platform = Place(KIND_SINKING_PLATFORM_S, 5, 3);
    const CObject* idle = Place(KIND_SINKING_PLATFORM_M, 8, 3);
    const std::uint32_t startY = platform->y;
    for (int i = 0; i < 30 && player->contact != platform; ++i) {
        EXPECT_EQ(platform->y, startY) << "nobody on it yet";
        Frame();
    }
    ASSERT_EQ(player->contact, platform);
    Frame();
    const std::int32_t ridden = Px(platform->y);
    Frames(20);
    EXPECT_EQ(Px(platform->y), ridden + 20);
    for (int i = 0; i < 60 && player->contact != nullptr; ++i) Frame(kRight);  // walks off
    ASSERT_EQ(player->contact, nullptr);
    Frame();
    const std::int32_t left = Px(platform->y);
    Frames(30);
    EXPECT_EQ(Px(platform->y), left) << "it stays where it was left";
    EXPECT_EQ(idle->y, (3u * 32 + 32) * 256 - 2304) << "never ridden, never sunk";
    // Out of view with its origin far off: it waits at its origin, unsunk, until it is near.
    FixCamera(2000, 0);
    Frames(3);
    EXPECT_EQ(platform->y, startY + 2304);
    EXPECT_EQ(platform->state, 0);
    EXPECT_EQ(platform->kind, KIND_SINKING_PLATFORM_S);
    FixCamera(0, 0);
    Frames(2);
    EXPECT_EQ(platform->y, startY);
    EXPECT_EQ(platform->state, 1);
}

TEST_F(PlatformTest, TheMarkerOnlyMovesToTheFrontLayer) {
    FixCamera(0, 0);
    CObject* marker = Place(KIND_MARKER, 4, 4);
    Frames(3);
    EXPECT_EQ(marker->layer, LAYER_FRONT);
    EXPECT_EQ(marker->state, 0);
    EXPECT_EQ(marker->x, (4u * 32 + 16) * 256);
}

}  // namespace
}  // namespace playertest
