/*
 * Tests the life of records in g_Objects: spawn, update, commit, draw, respawn and free. Updates
 * work on nextX and nextY, CommitObjects copies these to x and y, and DrawObjects derives the
 * screen position from x and y, so the tests call the passes in that order. Most of them replace a
 * record's callbacks with RecordCall and then compare the slots it noted. Positions are 24.8 fixed
 * point, which is why pixel values are multiplied by 256.
 */
#include <cstring>
#include <vector>

#include "game/kind_table.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/stage.h"
#include "game/state.h"
#include "game_core_fixture.h"
#include "gtest/gtest.h"

namespace {

using gamecore::SpawnScripted;

// The callbacks are plain function pointers and cannot capture the fixture, so the call log is
// static. It therefore outlives each test and SetUp has to clear it. An entry is the slot number
// of the record that was called.
class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        gamecore::ResetGameGlobals();
        calls.clear();
    }
    static std::vector<int> calls;
    static void RecordCall(CObject* o) { calls.push_back(static_cast<int>(o - g_Objects)); }
};

std::vector<int> ObjectPoolTest::calls;

int Slot(const CObject* o) {
    return static_cast<int>(o - g_Objects);
}

TEST_F(ObjectPoolTest, SpawnTakesTheFirstFreeRecordAndAFullPoolStaysUnchanged) {
    for (int i = 0; i < OBJECT_COUNT; ++i) {
        CObject* o = SpawnObject(100 + i, 200, KIND_WALKER);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(Slot(o), i);
    }
    const CObject& first = g_Objects[0];
    // Pixel 100 is stored as 25600, and the committed and working positions start out equal.
    EXPECT_EQ(first.x, 100u * 256);
    EXPECT_EQ(first.nextX, 100u * 256);
    EXPECT_EQ(first.y, 200u * 256);
    EXPECT_EQ(first.nextY, 200u * 256);
    EXPECT_EQ(first.originX, 100);
    EXPECT_EQ(first.originY, 200);
    EXPECT_EQ(first.state, 0);
    EXPECT_EQ(first.update, g_UpdateTable[KIND_WALKER]);
    EXPECT_EQ(first.draw, g_DrawTable[KIND_WALKER]);

    // Comparing the raw bytes of the whole pool catches a change to any field, including those not
    // named in this test.
    std::vector<unsigned char> before(sizeof g_Objects);
    std::memcpy(before.data(), g_Objects, sizeof g_Objects);
    EXPECT_EQ(SpawnObject(5, 5, KIND_KNIFE), nullptr);
    EXPECT_EQ(std::memcmp(before.data(), g_Objects, sizeof g_Objects), 0);
}

TEST_F(ObjectPoolTest, SpawnKeepsOnlyTheLow16BitsOfTheOrigin) {
    CObject* o = SpawnObject(0x12345, 7, KIND_GOAL);
    ASSERT_NE(o, nullptr);
    // 0x12345 loses its top digit in the 16-bit origin, while the 32-bit position keeps it as
    // 0x1234500.
    EXPECT_EQ(o->originX, 0x2345);
    EXPECT_EQ(o->x, 0x12345u * 256);
}

TEST_F(ObjectPoolTest, FreeingClearsTheRecordAndTheNextSpawnReusesIt) {
    SpawnObject(1, 1, KIND_WALKER);
    CObject* second = SpawnObject(2, 2, KIND_FLYER);
    SpawnObject(3, 3, KIND_WALKER);
    // A value other than zero, so that the clearing can be seen.
    second->hp = 5;
    FreeObject(second);
    EXPECT_EQ(second->kind, KIND_NONE);
    EXPECT_EQ(second->hp, 0);
    EXPECT_EQ(second->update, UpdateNone);
    EXPECT_EQ(second->draw, DrawNone);
    FreeObject(second);  // a free record again: harmless
    EXPECT_EQ(second->kind, KIND_NONE);
    // Slots 0 and 2 are still taken, so the lowest free record is slot 1 again.
    EXPECT_EQ(SpawnObject(9, 9, KIND_GOAL), second);
}

// Slot 3 frees slot 1 and spawns twice: the first spawn reuses slot 1 (before the current one,
// so not updated this pass), the second lands in slot 4 and is updated in the same pass.
TEST_F(ObjectPoolTest, SpawnsDuringTheUpdatePassFollowSlotOrder) {
    for (int i = 0; i < 4; ++i) SpawnScripted(10, 10)->update = RecordCall;
    g_Objects[3].update = [](CObject* self) {
        RecordCall(self);
        FreeObject(&g_Objects[1]);
        SpawnScripted(20, 20)->update = RecordCall;
        SpawnScripted(30, 30)->update = RecordCall;
        // Replacing its own callback stops slot 3 from freeing and spawning again in the second
        // pass.
        self->update = RecordCall;
    };
    UpdateObjects();
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(g_Objects[1].originX, 20);
    EXPECT_EQ(g_Objects[4].originX, 30);
    calls.clear();
    UpdateObjects();
    // The record in slot 1 missed the first pass after its respawn and now takes its turn like the
    // others.
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(ObjectPoolTest, ARecordThatFreesItselfRunsNoMoreCallbacksThisFrame) {
    CObject* o = SpawnScripted(10, 10);
    // FreeObject also puts DrawNone over the RecordCall set below, so the draw pass has nothing to
    // log.
    o->update = [](CObject* self) { FreeObject(self); };
    o->draw = RecordCall;
    UpdateObjects();
    CommitObjects();
    DrawObjects();
    EXPECT_TRUE(calls.empty());
}

TEST_F(ObjectPoolTest, RespawnCountsTheOriginVisibleWithin64PixelsOfTheScreen) {
    struct Case {
        int dx, dy;
        std::uint16_t visible;
    };
    // Both limits are inclusive: -64 to 320 + 64 = 384 across and -64 to 240 + 64 = 304 down,
    // measured from the camera. The pairs step one pixel over each edge, and the last rows try the
    // corners.
    const Case cases[] = {{0, 0, 1},   {384, 0, 1},   {385, 0, 0},   {-64, 0, 1},
                          {-65, 0, 0}, {0, 304, 1},   {0, 305, 0},   {0, -64, 1},
                          {0, -65, 0}, {384, 304, 1}, {-64, -64, 1}, {385, 305, 0}};
    g_CameraX = 1000;
    g_CameraY = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        CObject* o = SpawnObject(1000 + c.dx, 500 + c.dy, KIND_PATROLLER);
        // State, hp, nextX and update are all disturbed first, so the checks below prove that the
        // respawn restores them.
        o->state = 7;
        o->hp = 3;
        o->nextX += 999;
        o->update = RecordCall;
        // The result only reports visibility; the record is reset in either case.
        EXPECT_EQ(RespawnObject(o), c.visible);
        EXPECT_EQ(o->kind, KIND_PATROLLER);
        EXPECT_EQ(o->state, 0);
        EXPECT_EQ(o->hp, 0);
        EXPECT_EQ(o->x, static_cast<std::uint32_t>(1000 + c.dx) * 256);
        EXPECT_EQ(o->nextX, o->x);
        EXPECT_EQ(o->nextY, static_cast<std::uint32_t>(500 + c.dy) * 256);
        EXPECT_EQ(o->update, g_UpdateTable[KIND_PATROLLER]);
        FreeObject(o);
    }
}

TEST_F(ObjectPoolTest, RespawnOfAKindAbove209GetsTheNoOpCallbacks) {
    CObject* o = SpawnObject(5, 5, 250);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->update, UpdateNone);
    // Without this the no-op callback could simply be left over from the spawn.
    o->update = RecordCall;
    RespawnObject(o);
    EXPECT_EQ(o->kind, 250);
    EXPECT_EQ(o->update, UpdateNone);
    EXPECT_EQ(o->draw, DrawNone);
}

TEST_F(ObjectPoolTest, FindReturnsTheFirstRecordOfAKind) {
    SpawnObject(1, 1, KIND_WALKER);
    CObject* firstPlayer = SpawnObject(2, 2, KIND_PLAYER);
    SpawnObject(3, 3, KIND_PLAYER);
    EXPECT_EQ(FindObject(KIND_PLAYER), firstPlayer);
    EXPECT_EQ(FindObject(KIND_GOAL), nullptr);
    // Free records have KIND_NONE, so this search yields the first free slot, here 3.
    EXPECT_EQ(FindObject(KIND_NONE), &g_Objects[3]);
}

TEST_F(ObjectPoolTest, MoveOriginMovesByWholePixelsIn16Bits) {
    CObject* o = SpawnObject(100, 65530, KIND_GOAL);
    MoveObjectOrigin(o, -40, 10);
    EXPECT_EQ(o->originX, 60);
    // 65530 + 10 = 65540, which is 4 in 16 bits. The positions are rebuilt from the wrapped origin
    // and do not run on past 65535.
    EXPECT_EQ(o->originY, 4);  // wrapped
    EXPECT_EQ(o->x, 60u * 256);
    EXPECT_EQ(o->nextX, 60u * 256);
    EXPECT_EQ(o->y, 4u * 256);
    EXPECT_EQ(o->nextY, 4u * 256);
}

// A fresh record initialises during a fade (its update leaves state 0), then stands still.
TEST_F(ObjectPoolTest, DuringAFadeOnlyRecordsInState0Update) {
    CObject* running = SpawnScripted(10, 10);
    // Any state but 0 makes the record stand still while either fade level is not zero.
    running->state = 2;
    running->update = RecordCall;
    CObject* fresh = SpawnScripted(20, 20);
    fresh->update = [](CObject* self) {
        RecordCall(self);
        self->state = 1;
    };
    for (auto level : {&g_FadeOutLevel, &g_FadeInLevel}) {
        SCOPED_TRACE(level == &g_FadeOutLevel ? "fade-out" : "fade-in");
        calls.clear();
        // The previous round left this at 1, and the record has to count as fresh again.
        fresh->state = 0;
        *level = 100;
        UpdateObjects();
        // The first pass runs the fresh record and moves it to state 1, so this second pass adds
        // no entry.
        UpdateObjects();
        EXPECT_EQ(calls, (std::vector<int>{Slot(fresh)}));
        *level = 0;
        calls.clear();
        UpdateObjects();
        EXPECT_EQ(calls, (std::vector<int>{Slot(running), Slot(fresh)}));
    }
}

TEST_F(ObjectPoolTest, CommitCopiesTheWorkingPositionAndFreezesDuringTheFadeOut) {
    CObject* settled = SpawnScripted(10, 10);
    settled->state = 3;
    CObject* fresh = SpawnScripted(20, 20);
    settled->nextX += 512;
    fresh->nextY += 256;

    g_FadeOutLevel = 40;
    CommitObjects();
    // The settled record stays put but keeps its pending 512, two pixels, in nextX. The fresh one
    // is in state 0 and commits its one pixel even now.
    EXPECT_EQ(settled->x, 10u * 256);
    EXPECT_EQ(settled->nextX, 10u * 256 + 512);
    EXPECT_EQ(fresh->y, 21u * 256);

    g_FadeOutLevel = 0;
    g_FadeInLevel = 40;  // the fade-in half commits everything
    CommitObjects();
    // The move held back during the fade-out arrives here: 10 + 2 = 12 pixels.
    EXPECT_EQ(settled->x, 12u * 256);
}

TEST_F(ObjectPoolTest, CommitAppliesAPendingBackgroundOnlyForThePlayerWithTheFlag) {
    g_Background = 2;
    CObject* player = SpawnObject(50, 50, KIND_PLAYER);
    // The request only waits in the pending value; g_Background stays 2 until a commit finds the
    // player's flag set.
    RequestBackground(3);
    CommitObjects();
    EXPECT_EQ(g_Background, 2);  // no flag, no apply
    player->reloadBackground = 1;
    CommitObjects();
    EXPECT_EQ(g_Background, 3);
    // The commit clears the flag, so one request is applied once.
    EXPECT_EQ(player->reloadBackground, 0);
}

TEST_F(ObjectPoolTest, TheDarknessAndWaterZonesUpdateASecondTimeAtTheCommit) {
    // The range starts before the zone kinds and ends after them, so the neighbours on both sides
    // prove that they get only one call.
    for (std::uint16_t kind = KIND_LIGHT_SWITCH_CEILING_240; kind <= KIND_BACKGROUND_ZONE1;
         ++kind) {
        SCOPED_TRACE(kind);
        gamecore::ResetGameGlobals();
        calls.clear();
        CObject* zone = SpawnObject(5, 5, kind);
        zone->state = 1;
        zone->update = RecordCall;
        UpdateObjects();
        CommitObjects();
        const bool zoneKind = kind >= KIND_DARKNESS_ON_ZONE && kind <= KIND_WATER_EXIT;
        EXPECT_EQ(calls.size(), zoneKind ? 2u : 1u);
    }
}

TEST_F(ObjectPoolTest, RecordsInTheAirOrOnSomethingFollowTheWaveByWholePixels) {
    struct Case {
        std::uint16_t mode;
        std::int16_t waveY, prevWaveY;
        std::int32_t expectedStep;  // 24.8, for the airborne and the riding record
    };
    const Case cases[] = {
        {WAVE_LOW, -6144, -5888, -256},  // -24 - -23 pixels
        {WAVE_HIGH, -100, 0, -256},      // -1 - 0: an arithmetic shift of the offset
        {WAVE_HIGH, -200, -100, 0},      // the same whole pixel: no step
        {WAVE_FLAT, -6144, -5888, 0},    // only the swells move records
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " wave " << c.waveY);
        gamecore::ResetGameGlobals();
        g_WaveMode = c.mode;
        g_WaveY = c.waveY;
        g_PrevWaveY = c.prevWaveY;
        CObject* standing = SpawnScripted(100, 100);
        CObject* flying = SpawnScripted(100, 100);
        flying->airState = 1;
        CObject* riding = SpawnScripted(100, 100);
        // A contact that is set marks the record as riding; the one it stands on has neither
        // contact nor airState and stays where it is.
        riding->contact = standing;
        CommitObjects();
        EXPECT_EQ(standing->y, 100u * 256);
        EXPECT_EQ(flying->y, static_cast<std::uint32_t>(100 * 256 + c.expectedStep));
        EXPECT_EQ(riding->y, static_cast<std::uint32_t>(100 * 256 + c.expectedStep));
        // The working position has to move along, or the next commit would take the step back.
        EXPECT_EQ(riding->nextY, riding->y);
        EXPECT_EQ(flying->x, 100u * 256);
    }
}

TEST_F(ObjectPoolTest, DrawPassGoesByLayerThenSlotAndWritesScreenPositions) {
    // Listed by slot: layer 0 holds slots 1 and 4, layer 6 holds 3 and 6, layer 8 holds 0 and
    // layer 10 holds 2, which gives the order expected below.
    const std::uint16_t layers[] = {8, 0, 10, 6, 0, 11, 6};
    for (std::uint16_t layer : layers) {
        CObject* o = SpawnScripted(5, 300);
        o->layer = layer;
        o->draw = RecordCall;
    }
    g_ViewX = 10;
    g_ViewY = 100;
    DrawObjects();
    EXPECT_EQ(calls, (std::vector<int>{1, 4, 3, 6, 0, 2}));  // layer 11 is never drawn
    // The view offset is subtracted: 5 - 10 = -5 and 300 - 100 = 200.
    EXPECT_EQ(g_Objects[0].screenX, -5);
    EXPECT_EQ(g_Objects[0].screenY, 200);
    EXPECT_EQ(g_Objects[5].screenX, 0);  // not drawn, not positioned
}

// The screen position is written just before each draw, from the committed position.
TEST_F(ObjectPoolTest, ScreenPositionIsTheCommittedOneAtTheLastDraw) {
    CObject* o = SpawnScripted(50, 60);
    // Only the working position moves, so the first draw still shows pixel 50.
    o->nextX = 80 * 256;
    DrawObjects();
    EXPECT_EQ(o->screenX, 50);
    CommitObjects();
    EXPECT_EQ(o->screenX, 50);  // an update now still sees the previous frame's value
    DrawObjects();
    EXPECT_EQ(o->screenX, 80);
}

}  // namespace
