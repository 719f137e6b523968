// Item boxes and their pickups: opened by the player, popping up, landing and given, remembered
// across a retry; the pickups' flight over pits, ceilings and push zones.
#include <algorithm>
#include <vector>

#include "../gamecore/sound_probe.h"
#include "game/checkpoint.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/items.h"
#include "game/sound_ids.h"
#include "game/state.h"
#include "items_fixture.h"
#include "support/files.h"

namespace itemstest {
namespace {

using playertest::kLeft;
using playertest::kRight;
using playertest::kWall;

constexpr std::uint32_t kBoxX = 200;

class ItemBoxTest : public ItemsTest {
protected:
    // Walks right until the box opens; the released record, or null.
    CObject* WalkIntoBox(CObject* box) {
        int frames = 0;
        while (box->state != 2 && frames++ < 120) Frame(kRight);
        return box->link2;
    }
    // A box as a retry spawns it again: same origin, closed, state 0; first `frames` run.
    CObject* Respawn(CObject* box, int frames) {
        const std::uint16_t kind = box->kind, x = box->originX, y = box->originY;
        FreeObject(box);
        return Place(kind, x, y, frames);
    }
};

TEST_F(ItemBoxTest, ABoxOpensOnceAndItsPickupPopsUpLandsWaitsAndGives) {
    struct Case {
        std::uint16_t box, pickup;
        std::int16_t maxHp, hp;
        std::int16_t maxAfter, hpAfter, livesAfter;
        int sound;
        int srcX;
    };
    const Case cases[] = {
        {KIND_BOX_HEART, KIND_HEART, 3, 1, 3, 2, 2, SE_LIFE1, 96},
        {KIND_BOX_FULL_HEAL, KIND_FULL_HEAL, 4, 1, 4, 4, 2, SE_LIFE2, 128},
        {KIND_BOX_HEART_CONTAINER, KIND_HEART_CONTAINER, 2, 2, 3, 3, 2, SE_LIFE3, 160},
        {KIND_BOX_EXTRA_LIFE, KIND_EXTRA_LIFE, 2, 2, 2, 2, 3, SE_ONEUP, 192},
    };
    testsupport::TempFolder folder;
    gamecore::SoundProbe sound(folder.Path(), {SE_BOX, SE_LIFE1, SE_LIFE2, SE_LIFE3, SE_ONEUP});
    ASSERT_TRUE(sound.Ready());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        gamecore::ResetGameGlobals();
        ResetCheckpoint();
        g_GameState = GAME_PLAY;
        g_PlayerMaxHp = c.maxHp;
        LoadSheet();
        StandAt(100);
        player->hp = c.hp;
        CObject* box = Place(c.box, kBoxX, kFloorY, 2);
        EXPECT_EQ(box->state, 1);
        EXPECT_EQ(box->layer, LAYER_BOX);
        EXPECT_EQ(box->hitClass, HIT_NONE);
        EXPECT_EQ(Pixel(box->screenX + 8, box->screenY - 8), CellColor(24, 280));  // closed
        sound.Heard();
        CObject* pickup = WalkIntoBox(box);
        EXPECT_EQ(sound.Heard(), SE_BOX);
        ASSERT_NE(pickup, nullptr);
        EXPECT_EQ(pickup->kind, c.pickup);
        EXPECT_EQ(pickup->x, box->x);
        EXPECT_EQ(pickup->vy, -1024);  // its first update only sets it up
        EXPECT_EQ(pickup->param4, 32);
        EXPECT_EQ(pickup->param2, 29);
        EXPECT_EQ(pickup->hitClass, HIT_NONE);
        EXPECT_EQ(pickup->layer, LAYER_PICKUP);
        // Up and back down onto the floor, where it waits beside the player.
        std::uint32_t highest = pickup->y;
        int frames = 0;
        while (pickup->state != 2 && frames++ < 120) {
            Frame();
            highest = std::min(highest, pickup->y);
            if (frames == 20) {  // high above the box
                EXPECT_EQ(Pixel(box->screenX + 8, box->screenY - 8), CellColor(56, 280));  // open
            }
            if (frames == 30) {
                EXPECT_EQ(pickup->hitClass, HIT_PICKUP);  // the wait is over
            }
        }
        EXPECT_EQ(pickup->state, 2);
        EXPECT_EQ(pickup->y >> 8, kFloorY);
        EXPECT_LT(highest, (kFloorY - 55) * 256);
        EXPECT_EQ(pickup->kind, c.pickup);  // not taken by itself
        Frame();
        EXPECT_EQ(Pixel(pickup->screenX - 8, pickup->screenY - 8), CellColor(c.srcX + 8, 280));
        // The box stays open and gives nothing more.
        sound.Heard();
        while (pickup->kind != KIND_NONE && frames++ < 200) Frame(kRight);
        EXPECT_EQ(pickup->kind, KIND_NONE);
        EXPECT_EQ(sound.Heard(), c.sound);
        EXPECT_EQ(g_PlayerMaxHp, c.maxAfter);
        EXPECT_EQ(player->hp, c.hpAfter);
        EXPECT_EQ(g_Lives, c.livesAfter);
        Frames(10, kLeft);
        Frames(10, kRight);
        EXPECT_EQ(box->state, 2);
        EXPECT_EQ(CountKind(c.pickup), 0);
    }
}

TEST_F(ItemBoxTest, TheTrapBoxReleasesAnEnemyCaltropWithTheSamePopUp) {
    StandAt(100);
    CObject* box = Place(KIND_BOX_TRAP, kBoxX, kFloorY, 2);
    CObject* caltrop = WalkIntoBox(box);
    ASSERT_NE(caltrop, nullptr);
    EXPECT_EQ(caltrop->kind, KIND_ENEMY_CALTROP);
    EXPECT_EQ(caltrop->vy, -1024);
    EXPECT_EQ(caltrop->param4, 32);
    const std::uint32_t start = caltrop->y;
    Frames(10);
    EXPECT_LT(caltrop->y, start - 20 * 256);
}

TEST_F(ItemBoxTest, ADyingPlayerOrAMissingOneLeavesTheBoxClosed) {
    StandAt(kBoxX);
    CObject* box = Place(KIND_BOX_HEART, kBoxX, kFloorY, 1);
    EXPECT_EQ(box->link, player);
    player->deathTimer = 10;
    box->update(box);
    EXPECT_EQ(box->state, 1);
    player->deathTimer = 0;
    box->update(box);
    EXPECT_EQ(box->state, 2);
    // No player record at all.
    gamecore::ResetGameGlobals();
    CObject* lonely = SpawnObject(kBoxX, kFloorY, KIND_BOX_HEART);
    for (int i = 0; i < 3; ++i) lonely->update(lonely);
    EXPECT_EQ(lonely->state, 1);
    EXPECT_EQ(lonely->link, nullptr);
}

TEST_F(ItemBoxTest, WithThePoolFullAnOpenedBoxReleasesNothingButIsRemembered) {
    for (std::uint16_t kind : {KIND_BOX_HEART_CONTAINER, KIND_BOX_EXTRA_LIFE, KIND_BOX_HEART}) {
        SCOPED_TRACE(kind);
        gamecore::ResetGameGlobals();
        ResetCheckpoint();
        g_GameState = GAME_PLAY;
        StandAt(kBoxX);
        CObject* box = Place(kind, kBoxX, kFloorY, 1);
        while (SpawnObject(10, 10, KIND_UNUSED200) != nullptr) {
        }
        Frame();
        EXPECT_EQ(box->state, 2);
        EXPECT_EQ(box->link2, nullptr);
        EXPECT_EQ(IsContainerBoxOpened(box), kind == KIND_BOX_HEART_CONTAINER);
        EXPECT_EQ(IsLifeBoxOpened(box), kind == KIND_BOX_EXTRA_LIFE);
    }
}

TEST_F(ItemBoxTest, AfterARetryARememberedBoxGivesAHeartOrStandsOpen) {
    struct Case {
        std::uint16_t kind;
        std::uint16_t stateAfterRetry;
        ObjectCallback updateAfterRetry;
        std::uint16_t givesAfterRetry;  // KIND_NONE: nothing
    };
    const Case cases[] = {
        {KIND_BOX_HEART_CONTAINER, 1, UpdateBoxHeart, KIND_HEART},
        {KIND_BOX_EXTRA_LIFE, 2, UpdateBoxExtraLife, KIND_NONE},
        {KIND_BOX_FULL_HEAL, 1, UpdateBoxFullHeal, KIND_FULL_HEAL},  // never remembered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        gamecore::ResetGameGlobals();
        ResetCheckpoint();
        g_GameState = GAME_PLAY;
        StandAt(100);
        CObject* box = Place(c.kind, kBoxX, kFloorY, 2);
        ASSERT_NE(WalkIntoBox(box), nullptr);
        // The retry: the player back at its start, the box spawned again.
        player->x = player->nextX = 100 * 256;
        Frame();
        for (CObject& o : g_Objects) {
            if (o.kind >= KIND_HEART && o.kind <= KIND_EXTRA_LIFE) FreeObject(&o);
        }
        box = Respawn(box, 2);
        EXPECT_EQ(box->state, c.stateAfterRetry);
        EXPECT_EQ(box->update, c.updateAfterRetry);
        EXPECT_EQ(box->kind, c.kind);
        CObject* given = WalkIntoBox(box);
        EXPECT_EQ(given == nullptr ? std::uint16_t{KIND_NONE} : given->kind, c.givesAfterRetry);
        // After the next stage, Escape or a new game each box gives its own pickup again.
        ResetCheckpoint();
        player->x = player->nextX = 100 * 256;
        Frame();
        box = Respawn(box, 2);
        EXPECT_EQ(box->state, 1);
        given = WalkIntoBox(box);
        ASSERT_NE(given, nullptr);
        EXPECT_EQ(given->kind, KIND_HEART + (c.kind - KIND_BOX_HEART));
    }
}

TEST_F(ItemBoxTest, AnEleventhContainerBoxIsNotRemembered) {
    StandAt(kBoxX);
    std::vector<CObject*> boxes;
    for (std::uint16_t i = 0; i < 11; ++i) {
        CObject* box = Place(KIND_BOX_HEART_CONTAINER, kBoxX, kFloorY - i, 2);
        ASSERT_EQ(box->state, 2) << i;
        boxes.push_back(box);
    }
    for (CObject& o : g_Objects) {
        if (o.kind == KIND_HEART_CONTAINER) FreeObject(&o);
    }
    CObject* tenth = Respawn(boxes[9], 1);
    EXPECT_EQ(tenth->update, UpdateBoxHeart);
    CObject* eleventh = Respawn(boxes[10], 1);
    EXPECT_EQ(eleventh->update, UpdateBoxHeartContainer);
}

// ---- Pickups in flight ------------------------------------------------------------------------

class PickupTest : public ItemsTest {
protected:
    // A pickup released as a box releases it, at a pixel position.
    CObject* Release(std::uint16_t kind, std::uint32_t x, std::uint32_t y) {
        CObject* pickup = SpawnObject(x, y, kind);
        pickup->param2 = 30;
        pickup->param4 = 32;
        pickup->vy = -1024;
        return pickup;
    }
};

TEST_F(PickupTest, APickupLandsOnlyOnSolidTilesAndIsGoneBelowTheScreen) {
    struct Case {
        const char* what;
        std::uint16_t underFoot;  // the tile of column 6 on the floor row
        std::uint16_t ceiling;    // the tile of column 6, row 6 (y 192..223)
        bool lands;
        std::uint32_t lyingY;
    };
    const Case cases[] = {
        {"floor", kWall, 0, true, kFloorY},
        {"pit", 0, 0, false, 0},
        {"one-way floor", playertest::kOneWay, 0, false, 0},
        {"slope", playertest::kSlopeUp, 0, false, 0},
        {"low ceiling: on top of it", kWall, kWall, true, 192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        map = gamecore::FixtureMap(kWidth, kHeight);
        map.Fill(0, 8, 3, 9, kWall);  // where the player stands
        map.Set(6, 8, c.underFoot);
        map.Set(6, 9, c.underFoot == kWall ? kWall : 0);
        map.Set(6, 6, c.ceiling);
        Install();
        SpawnPlayer(60, kFloorY);
        FixCamera(0, 80);  // the map's bottom is the screen's
        CObject* pickup = Release(KIND_HEART, 208, kFloorY);
        std::int16_t fastest = 0;
        int frames = 0;
        while (pickup->kind == KIND_HEART && pickup->state != 2 && frames++ < 400) {
            Frame();
            fastest = std::max(fastest, pickup->vy);
        }
        if (c.lands) {
            EXPECT_EQ(pickup->state, 2);
            EXPECT_EQ(pickup->y >> 8, c.lyingY);
            EXPECT_EQ(pickup->hitClass, HIT_PICKUP);
        } else {
            EXPECT_EQ(pickup->kind, KIND_NONE);  // fell out below the screen
            EXPECT_LT(frames, 120);
            EXPECT_LE(fastest, 1536);
        }
    }
}

TEST_F(PickupTest, AFastFallIsCappedSoTheFootPointFindsTheFloor) {
    SolidFloor();
    SpawnPlayer(60, kFloorY);
    FixCamera(0, 80);
    CObject* pickup = SpawnObject(208, 0, KIND_FULL_HEAL);
    pickup->param4 = 200;  // a heavy pull
    int frames = 0;
    while (pickup->state != 2 && frames++ < 100) {
        Frame();
        ASSERT_LE(pickup->vy, 1536);
    }
    EXPECT_EQ(pickup->state, 2);
    EXPECT_EQ(pickup->y >> 8, kFloorY);
}

TEST_F(PickupTest, APlacedPickupWaitsWhereItIsAndALyingOneDriftsWithAPushZone) {
    SolidFloor();
    SpawnPlayer(60, kFloorY);
    FixCamera(0, 80);
    // Placed by a stage list: collectable at once, hanging in the air where it was put.
    CObject* hanging = Place(KIND_EXTRA_LIFE, 150, 120, 1);
    EXPECT_EQ(hanging->hitClass, HIT_PICKUP);
    Frames(20);
    EXPECT_EQ(hanging->y, 120u * 256);
    EXPECT_EQ(hanging->state, 1);
    // Lying in a push zone: carried by its speed until it leaves the zone.
    CObject* zone = gamecore::SpawnScripted(240, kFloorY);
    zone->hitClass = HIT_PUSH;
    zone->hitHalfWidth = 32;
    zone->hitHeight = 32;
    zone->vx = 256;
    zone->state = 1;
    CObject* pickup = Place(KIND_HEART, 230, kFloorY, 2);
    ASSERT_EQ(pickup->state, 2);
    std::vector<std::uint32_t> xs;
    for (int i = 0; i < 60; ++i) {
        Frame();
        xs.push_back(pickup->x >> 8);
    }
    EXPECT_EQ(xs.front(), 231u);
    EXPECT_EQ(xs.back(), 240u + 32 + 8);  // the boxes stop overlapping there
    EXPECT_EQ(pickup->y, kFloorY * 256);
    // Pushed off the edge of a floor it stays lying in the air.
    map.Fill(9, 8, 29, 9, 0);
    Install();
    zone->nextX = zone->x = 280 * 256;
    Frames(30);
    EXPECT_EQ(pickup->state, 2);
    EXPECT_EQ(pickup->y, kFloorY * 256);
    // Scrolled out past the screen's side margin it is gone.
    FixCamera(pickup->x / 256 + 20, 80);
    Frames(2);
    EXPECT_EQ(pickup->kind, KIND_NONE);
}

}  // namespace
}  // namespace itemstest
