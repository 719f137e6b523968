/*
 * Checks which players a zone shifts and what its arrows look like on screen. The push tests lay a
 * floor, place a zone, then spawn the player and let three frames pass before taking the x that
 * later movement is measured from. Speeds count 1/256 pixel, so 256 is one pixel a frame. The
 * arrow test needs no player: it loads a sheet whose cells have known colours, so a screen pixel
 * tells which part of the sheet was drawn there.
 */
#include <map>
#include <vector>

// Push zones: their boxes, the push on whatever stands in them on the ground, and the arrows.
#include "../player/player_fixture.h"
#include "doors_fixture.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/state.h"

namespace playertest {
namespace {

class PushZoneTest : public PlayerTest {
protected:
    // Puts the zone at the bottom centre of its cell: column 5, row 7 gives x 176, y 256. The one
    // frame run here sets up its fields, so tests can read them at once.
    CObject* Place(std::uint16_t kind, std::uint32_t col, std::uint32_t row) {
        CObject* o = SpawnObject(col * 32 + 16, row * 32 + 32, kind);
        if (o != nullptr) Frame();
        return o;
    }
};

TEST_F(PushZoneTest, WhatStandsInTheBoxOnTheGroundIsShiftedByTheZonesSpeed) {
    struct Case {
        std::uint16_t kind;
        std::int16_t vx;
        std::uint16_t halfWidth;
        std::uint32_t playerCol;  // the zone stands in column 5
        bool pushed;
    };
    // Column 6 is 32 px from the zone, outside a half width of 16 but inside one of 48, so the
    // same spot tells the two boxes apart.
    const Case cases[] = {
        {KIND_PUSH_ZONE_RIGHT, 256, 16, 5, true},
        {KIND_PUSH_ZONE_LEFT, -256, 16, 5, true},
        {KIND_PUSH_ZONE_RIGHT, 256, 16, 6, false},  // 32 px off: outside a narrow box
        {KIND_WIDE_PUSH_ZONE_RIGHT, 256, 48, 6, true},
        {KIND_WIDE_PUSH_ZONE_LEFT, -256, 48, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " player in column " << c.playerCol);
        // Each case starts from fresh globals; floor and camera are set again after the reset.
        gamecore::ResetGameGlobals();
        SolidFloor();
        FixCamera(0, 0);
        const CObject* zone = Place(c.kind, 5, 7);
        EXPECT_EQ(zone->vx, c.vx);
        EXPECT_EQ(zone->hitHalfWidth, c.halfWidth);
        EXPECT_EQ(zone->hitHeight, 48);
        EXPECT_EQ(zone->hitClass, HIT_PUSH);
        EXPECT_EQ(zone->layer, LAYER_GROUND);
        SpawnPlayer(c.playerCol * 32 + 16, kFloorY);
        Frames(3);
        // Only a player on the ground is pushed, so one still falling would make the measurement
        // below meaningless.
        ASSERT_EQ(player->airState, 0);
        const std::int32_t x0 = Px(player->x);
        Frames(10);
        // A speed of -256 gives -256 / 256 * 10 = -10 pixels over the ten frames.
        EXPECT_EQ(Px(player->x) - x0, c.pushed ? c.vx / 256 * 10 : 0);
        EXPECT_EQ(zone->x, (5u * 32 + 16) * 256) << "it never moves";
    }
}

TEST_F(PushZoneTest, APlayerInTheAirIsNotPushed) {
    SolidFloor();
    FixCamera(0, 0);
    Place(KIND_WIDE_PUSH_ZONE_RIGHT, 5, 7);
    SpawnPlayer(5 * 32 + 16, kFloorY);
    Frames(3);
    const std::int32_t x0 = Px(player->x);
    // The jump starts before the loop, so airState 0 inside the loop means landed, not still
    // waiting to leave the ground.
    Frame(kA);
    int airborne = 0;
    for (int i = 0; i < 20; ++i) {
        Frame(kA);
        if (player->airState == 0) break;
        ++airborne;
        EXPECT_EQ(Px(player->x), x0);
    }
    // Guards against a jump that never happened: the loop would end at once without having
    // compared any x.
    EXPECT_GT(airborne, 10);
}

TEST_F(PushZoneTest, ArrowsAreDrawnOnceOrThreeTimesAndCycleEverySixteenFrames) {
    doorstest::LoadCellSheet(*screen);
    FixCamera(0, 0);
    CObject* wide = Place(KIND_WIDE_PUSH_ZONE_RIGHT, 4, 3);
    CObject* narrow = Place(KIND_PUSH_ZONE_LEFT, 4, 6);
    Frame();
    // Source x 112 starts in the middle of a sheet cell: the left half of an arrow shows cell 3,
    // the right half cell 4; the left zone's arrow is mirrored.
    const auto picture = screen->Draw([] { DrawObjects(); });
    const int top = wide->screenY - 16;
    const std::uint16_t src = wide->srcX;
    // The colours below hold for the first picture only, whose source starts at 112: 4 px in is
    // 116, 20 px in is 132.
    ASSERT_EQ(src, 112);
    for (int arrow = -1; arrow <= 1; ++arrow) {
        const int left = wide->screenX - 16 + 32 * arrow;
        EXPECT_TRUE(gamecore::Near(picture.At(left + 4, top), doorstest::CellColor(116, 176)));
        EXPECT_TRUE(gamecore::Near(picture.At(left + 20, top), doorstest::CellColor(132, 176)));
    }
    // 60 px further left is 4 px into the place a fourth arrow would take.
    EXPECT_FALSE(
        gamecore::Near(picture.At(wide->screenX - 16 - 60, top), doorstest::CellColor(116, 176)))
        << "no fourth arrow";
    const int nLeft = narrow->screenX - 16, nTop = narrow->screenY - 16;
    // Mirrored, the pixel 4 from the left edge comes from 4 before the right one: 112 + 31 - 4 =
    // 139.
    EXPECT_TRUE(gamecore::Near(picture.At(nLeft + 4, nTop), doorstest::CellColor(139, 176)));
    EXPECT_FALSE(gamecore::Near(picture.At(nLeft + 36, nTop), doorstest::CellColor(116, 176)));

    std::vector<std::uint16_t> frames;
    // Sixteen frames make one cycle; the two extra ones are compared with the first two.
    for (int i = 0; i < 18; ++i) {
        Frame();
        frames.push_back(wide->srcX);
    }
    for (int i = 0; i + 16 < 18; ++i) EXPECT_EQ(frames[i], frames[i + 16]);
    // Four frames, shown four draws each.
    std::map<std::uint16_t, int> shown;
    // Counting instead of comparing a sequence makes the check independent of where in the cycle
    // the recording began.
    for (int i = 0; i < 16; ++i) ++shown[frames[i]];
    EXPECT_EQ(shown, (std::map<std::uint16_t, int>{{112, 4}, {144, 4}, {176, 4}, {208, 4}}));
    g_GameState = GAME_PAUSE;
    const std::uint16_t held = wide->animCounter;
    // Eight frames would be enough for two picture changes if the counter still ran.
    Frames(8);
    EXPECT_EQ(wide->animCounter, held) << "the arrows stand still in the pause";
}

}  // namespace
}  // namespace playertest
