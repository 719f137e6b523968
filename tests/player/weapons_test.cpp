// The player's throws and the weapons' lives: limits, directions, timing, sticking and
// glancing, the foothold bounce, the weapon change, and the live counts.
#include <string>
#include <vector>

#include "../gamecore/sound_probe.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/weapons.h"
#include "game/sound_ids.h"
#include "game/state.h"
#include "player_fixture.h"
#include "support/files.h"

namespace playertest {
namespace {

// Adds the start-up steps shared by the weapon tests. They read plain pool objects and globals, so
// a pointer taken from the pool is good only until its record is freed; after that the tests check
// its kind, not its flight.
class WeaponsTest : public PlayerTest {
protected:
    // The floor goes in before the player, and two frames pass so that the player is standing
    // before any key is pressed. The weapon is written last, after those first updates, into
    // param3, which the weapon change also rewrites.
    void StandOnFloor(std::uint32_t x, std::uint16_t weapon) {
        SolidFloor();
        SpawnPlayer(x, kFloorY);
        Frames(2);
        player->param3 = weapon;
    }
    CObject* Find(std::uint16_t kind) { return FindObject(kind); }
    // Presses B for one frame and lets go for one.
    void Throw(const Keys& held = kNone) {
        // The held keys stay down in both frames and only B is released, so a following call
        // counts as a new press. Two frames have passed on return, which matters to a test that
        // reads the weapon's position.
        Keys k = held;
        k.b = true;
        Frame(k);
        Frame(held);
    }
};

TEST_F(WeaponsTest, KnifeFliesFromTheFeetForwardAndLocksTheRunFor20Frames) {
    StandOnFloor(200, WEAPON_KNIFE);
    Frame(kB);
    CObject* knife = Find(KIND_KNIFE);
    ASSERT_NE(knife, nullptr);
    EXPECT_EQ(g_KnifeCount, 1);
    EXPECT_EQ(knife->originX, 200);
    EXPECT_EQ(knife->originY, 252);  // 4 px above the bottom
    EXPECT_EQ(knife->link, player);
    // The lock starts on the frame of the throw. The 19 frames below must leave x untouched, and
    // the 20th moves the player by 544, which is 2.125 px as positions are kept in 1/256 px.
    EXPECT_EQ(player->param4, 20);
    const std::uint32_t x = player->x;
    Frames(19, kRight);  // the lock holds the player still on the ground
    EXPECT_EQ(player->x, x);
    Frame(kRight);
    EXPECT_EQ(player->x - x, 544u);
    EXPECT_EQ(knife->vx, 1024);
    EXPECT_EQ(knife->facing, 0);
    // Facing left, the next one flies left.
    Frames(3, kLeft);
    Frame(kB);
    CObject* second = nullptr;
    // The first knife is still in the pool, so a search by kind alone could return it. Comparing
    // addresses picks out the one thrown to the left.
    for (CObject& o : g_Objects)
        if (o.kind == KIND_KNIFE && &o != knife) second = &o;
    ASSERT_NE(second, nullptr);
    Frame();
    EXPECT_EQ(second->vx, -1024);
    EXPECT_EQ(second->facing, 1);
}

TEST_F(WeaponsTest, TwoOfEachAtMostAndEachThrowNeedsANewPressAfterTheDelay) {
    // The delay is the number of frames after a throw in which a new press is refused. It is also
    // the value param5 must hold just after a successful throw.
    struct Case {
        std::uint16_t weapon;
        std::uint16_t kind;
        int delay;
    };
    for (const Case c : {Case{WEAPON_KNIFE, KIND_KNIFE, 20}, Case{WEAPON_STAR, KIND_STAR, 10},
                         Case{WEAPON_CALTROP, KIND_CALTROP, 10}}) {
        SCOPED_TRACE(c.kind);
        // Each weapon starts from fresh globals, map and player, so live counts and delays from
        // the previous case cannot use up the limit of this one.
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        g_PlayerMaxHp = 2;
        map = gamecore::FixtureMap(60, kHeight);
        map.Fill(0, 8, 59, 9, kWall);
        map.Install();
        SpawnPlayer(100, kFloorY);
        Frames(2);
        player->param3 = c.weapon;
        Frame(kB);
        Frames(5, kB);  // held: no repeat
        EXPECT_EQ(CountKind(c.kind), 1);
        // B has to be let go first, or the next frame would fail as a held key instead of testing
        // the delay. That press comes on the eighth frame counted from the throw, inside even the
        // shorter delay of 10.
        Frame();
        Frame(kB);  // a new press inside the re-throw delay
        EXPECT_EQ(CountKind(c.kind), 1);
        Frame();
        Frames(c.delay);
        Frame(kB);  // after the delay
        EXPECT_EQ(CountKind(c.kind), 2);
        EXPECT_EQ(player->param5, c.delay);
        Frame();
        Frames(c.delay);
        Frame(kB);  // a third while two live: nothing, and no new delay
        EXPECT_EQ(CountKind(c.kind), 2);
        // A refused throw must not restart the delay. If it did, param5 would read 10 or 20 here
        // instead of 0.
        EXPECT_EQ(player->param5, 0);
    }
}

TEST_F(WeaponsTest, StarsFlyUpWithUpAndDownOnlyFromTheAir) {
    StandOnFloor(200, WEAPON_STAR);
    Throw(Keys{.up = true, .right = true});
    CObject* star = Find(KIND_STAR);
    ASSERT_NE(star, nullptr);
    // Right is held as well, but up decides the direction: the star gets its whole 4.5 px per
    // frame upwards and no sideways speed.
    EXPECT_EQ(star->vy, -1152);
    EXPECT_EQ(star->vx, 0);
    EXPECT_EQ(player->throwDir, 1);
    FreeObject(star);
    // The star is removed by the test and not by its own update, so the count is set by hand to
    // match. The 12 frames that follow outlast the star's delay of 10.
    g_StarCount = 0;
    Frames(12);
    // Down on the ground: forward.
    Throw(kDown);
    star = Find(KIND_STAR);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->vx, 1152);
    EXPECT_EQ(star->vy, 0);
    FreeObject(star);
    g_StarCount = 0;
    Frames(12);
    // Down in the air: 12 px below the bottom, falling.
    Frames(3, kA);
    // Taken before the throwing frame because the star's origin is measured from where the player
    // was before that frame's move. The shift drops the fraction and leaves whole pixels.
    const std::uint32_t bottom = player->y >> 8;
    Frame(Keys{.a = true, .b = true, .down = true});
    star = Find(KIND_STAR);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->originY, bottom + 12);
    // On the frame of the throw the star already has its speed but has not moved, so its position
    // is exactly the origin scaled by 256.
    EXPECT_EQ(star->y, (bottom + 12) * 256);
    EXPECT_EQ(star->vy, 1152);
    EXPECT_EQ(player->throwDir, 2);
}

TEST_F(WeaponsTest, KnifeSticksInHoldingTilesAndGlancesOffHardOnesAndUnderWater) {
    struct Case {
        const char* what;
        std::uint16_t tile;
        std::uint16_t underWater;
        bool sticks;
    };
    // 767 and 768 are the two sides of the border between walls that hold a knife and walls that
    // turn it away. Tile 300 lies in the holding range, so in the last case only the water can
    // make the knife glance off.
    const Case cases[] = {
        {"wall 256", 256, 0, true},          {"wall 767", 767, 0, true},
        {"wall 768", 768, 0, false},         {"wall 1000", 1000, 0, false},
        {"slope", kSlopeUp, 0, true},        {"one-way floor", kOneWay, 0, true},
        {"wall under water", 300, 1, false},
    };
    testsupport::TempFolder folder;
    gamecore::SoundProbe sound(folder.Path(), {SE_KUNAIWALL, SE_GUARD2, SE_WEAPON});
    ASSERT_TRUE(sound.Ready());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        g_PlayerMaxHp = 2;
        map = gamecore::FixtureMap(kWidth, kHeight);
        SolidFloor();
        // Cells are 32 px wide and high: column 9 starts at 288, and row 244 falls in cell row 7,
        // which spans 224 to 255.
        map.Fill(9, 7, 9, 7, c.tile);  // x 288..319, the knife's tip row 244
        map.Install();
        SpawnPlayer(200, kFloorY);
        Frames(2);
        player->param3 = WEAPON_KNIFE;
        g_UnderWater = c.underWater;
        Frame(kB);
        CObject* knife = Find(KIND_KNIFE);
        ASSERT_NE(knife, nullptr);
        // The result is dropped on purpose. The call clears the sound of the throw, so the check
        // after the flight sees only the sound of the hit.
        sound.Heard();
        // From x 200 the tile is 88 px away, about 22 frames at 4 px a frame. The limit of 60 only
        // keeps a knife that fails to hit from hanging the test.
        int frames = 0;
        while (knife->state <= 1 && frames++ < 60) Frame();
        EXPECT_EQ(sound.Heard(), c.sticks ? SE_KUNAIWALL : SE_GUARD2);
        // State 2 is a knife stuck in the tile and usable as a foothold; state 4 is one that drops
        // and touches nothing.
        EXPECT_EQ(knife->state, c.sticks ? 2 : 4);
        EXPECT_EQ(knife->hitClass, c.sticks ? HIT_FOOTHOLD : HIT_NONE);
        EXPECT_EQ(knife->vx, 0);
        if (!c.sticks) {
            // It drops for 30 frames, then frees itself and its count.
            Frames(30);
            EXPECT_EQ(knife->kind, KIND_KNIFE);
            Frame();
            EXPECT_EQ(knife->kind, KIND_NONE);
            EXPECT_EQ(g_KnifeCount, 0);
        }
        // The flag is a global and the last case sets it, so it is cleared before another test can
        // run with water on.
        g_UnderWater = 0;
    }
}

TEST_F(WeaponsTest, AStuckKnifeBlinksAfter60GroundedFramesThenDrops) {
    SolidFloor();
    map.Fill(9, 6, 9, 7, kWall);
    map.Install();
    SpawnPlayer(200, kFloorY);
    Frames(2);
    player->param3 = WEAPON_KNIFE;
    Frame(kB);
    CObject* knife = Find(KIND_KNIFE);
    ASSERT_NE(knife, nullptr);
    while (knife->state == 1) Frame();
    ASSERT_EQ(knife->state, 2);
    // This brings the knife close to its 60 frames while the player still stands. The jump that
    // follows then carries the timer past 60 in mid-air.
    Frames(50);
    EXPECT_EQ(knife->state, 2);
    // While the player is in the air the knife stays solid past its 60 frames.
    Frame(kA);
    // Counts the airborne frames with the timer already past 60. Without the check after the loop,
    // a shorter jump would let the test pass without reaching the case it is about.
    int airborneLate = 0;
    while (player->airState != 0) {
        if (knife->timer > 60) {
            EXPECT_EQ(knife->state, 2);
            ++airborneLate;
        }
        Frame(kA);
    }
    EXPECT_GT(airborneLate, 5);
    // No extra frame is run after the landing, so the knife must notice it within the same frame.
    // It begins to blink at once, because its 60 frames are long over, and still carries the
    // player.
    EXPECT_EQ(knife->state, 3);
    EXPECT_EQ(knife->hitClass, HIT_FOOTHOLD);
    // Blinking lasts 60 full frames and ends on the 61st. The drop follows the same pattern, with
    // 30 frames of falling and the record freed on the 31st.
    Frames(60);
    EXPECT_EQ(knife->state, 3);
    Frame();
    EXPECT_EQ(knife->state, 4);
    Frames(31);
    EXPECT_EQ(knife->kind, KIND_NONE);
    EXPECT_EQ(g_KnifeCount, 0);
}

TEST_F(WeaponsTest, FallingOntoAKnifeInAWallBouncesAndTheKnifeDrops) {
    testsupport::TempFolder folder;
    gamecore::SoundProbe sound(folder.Path(), {SE_KUNAIJUMP});
    ASSERT_TRUE(sound.Ready());
    // A wall knife placed in the cell at x 192..223: it stands at x 208.
    CObject* foothold = SpawnObject(192, 160, KIND_WALL_KNIFE);
    ASSERT_NE(foothold, nullptr);
    SpawnPlayer(215, 100);
    // The spawn point is the left edge of the cell, and the first update, run while the player is
    // spawned, moves the knife to the middle: 192 + 16 = 208. The player falls at 215, 7 px to the
    // side.
    EXPECT_EQ(foothold->x, 208u * 256);
    EXPECT_EQ(foothold->hitClass, HIT_FOOTHOLD);
    sound.Heard();
    // The loop ends on the first frame with upward speed, so the checks below see the very frame
    // of the bounce.
    int frames = 0;
    while (player->vy >= 0 && frames++ < 60) Frame();
    // -1632, held to the speed cap by the move of the same frame.
    EXPECT_EQ(player->vy, -1536);
    EXPECT_EQ(player->airState, 2);
    EXPECT_EQ(foothold->state, 4);
    EXPECT_EQ(sound.Heard(), SE_KUNAIJUMP);
    // Rising through it again does not bounce; it falls 30 frames and is gone.
    Frames(31);
    EXPECT_EQ(foothold->state, 5);
    EXPECT_EQ(foothold->hitClass, HIT_NONE);
    // Unlike a thrown knife, one placed in the map keeps its record. It rests in state 5 without a
    // hit class instead of turning into KIND_NONE.
    EXPECT_EQ(foothold->kind, KIND_WALL_KNIFE);
}

TEST_F(WeaponsTest, CaltropIsLobbedLiesBlinksAndVanishes) {
    StandOnFloor(100, WEAPON_CALTROP);
    Frame(kB);
    CObject* caltrop = Find(KIND_CALTROP);
    ASSERT_NE(caltrop, nullptr);
    // Its own first update, later in the same pass, replaces the throw's speed.
    EXPECT_EQ(caltrop->vx, 768);
    EXPECT_EQ(caltrop->vy, -384);
    Frame();
    // The lob loses 32 of its upward speed per frame. From -384 that takes 12 frames to reach the
    // top of the arc.
    EXPECT_EQ(caltrop->vy, -384 + 32);
    int flying = 0;
    while (caltrop->state == 1 && flying++ < 100) Frame();
    ASSERT_EQ(caltrop->state, 2);
    int lying = 0;
    while (caltrop->kind == KIND_CALTROP && lying++ < 200) Frame();
    // The counter rises once per frame run, and the last test of the kind stops the loop before
    // another increment. A caltrop that never vanished would leave 201 and fail the upper bound.
    EXPECT_GE(lying, 92);  // about 62 lying and 31 blinking
    EXPECT_LE(lying, 95);
    EXPECT_EQ(g_CaltropCount, 0);
}

TEST_F(WeaponsTest, ACaltropInAPushZoneDriftsAndDropsOverTheEdge) {
    map.Fill(0, 8, 9, 9, kWall);  // the floor ends at x 319
    map.Install();
    CObject* zone = gamecore::SpawnScripted(250, kFloorY);
    // A scripted object stands in for the zone. Centred on 250 with a half width of 200, it covers
    // x 50 to 450, so the caltrop is inside it from its landing to beyond the floor's end. Its vx
    // of 256 is a push of 1 px per frame.
    zone->hitClass = HIT_PUSH;
    zone->hitHalfWidth = 200;
    zone->hitHeight = 64;
    zone->vx = 256;
    zone->state = 1;
    SpawnPlayer(200, kFloorY);
    Frames(2);
    player->param3 = WEAPON_CALTROP;
    Frame(kB);
    CObject* caltrop = Find(KIND_CALTROP);
    while (caltrop->state == 1) Frame();
    const std::uint32_t x = caltrop->x;
    Frame();
    EXPECT_EQ(caltrop->x - x, 256u);
    // The limit of 60 stays below the roughly 62 frames a caltrop lies before it blinks, so
    // leaving state 2 within it points to the edge and not to age.
    int frames = 0;
    while (caltrop->state == 2 && frames++ < 60) Frame();
    EXPECT_EQ(caltrop->state, 4);
    EXPECT_GE(caltrop->x >> 8, 316u);
    // A dropping caltrop lasts 20 frames and is freed on the next one, sooner than a knife with
    // its 30.
    Frames(20);
    EXPECT_EQ(caltrop->kind, KIND_CALTROP);
    Frame();
    EXPECT_EQ(caltrop->kind, KIND_NONE);
    EXPECT_EQ(g_CaltropCount, 0);
}

TEST_F(WeaponsTest, DownWhileStandingChangesTheWeaponAfter15StillFrames) {
    testsupport::TempFolder folder;
    gamecore::SoundProbe sound(folder.Path(), {SE_WPNCHANGE, SE_WNDCHANGE});
    ASSERT_TRUE(sound.Ready());
    StandOnFloor(200, WEAPON_STAR);
    sound.Heard();
    Frame(kDown);
    EXPECT_EQ(sound.Heard(), SE_WPNCHANGE);
    // The change is started by the press and carried out when this timer runs out. For the 14
    // frames checked below, the player is held still and keeps the old weapon; the 15th brings the
    // new one and the second sound.
    EXPECT_EQ(player->weaponSwitchTimer, 15);
    const std::uint32_t x = player->x;
    Frames(14, kRight);
    EXPECT_EQ(player->x, x);
    EXPECT_EQ(player->param3, WEAPON_STAR);
    Frame(kRight);
    EXPECT_EQ(sound.Heard(), SE_WNDCHANGE);
    EXPECT_EQ(player->param3, WEAPON_CALTROP);
    // The choice is kept twice, in the player's record and in a global, and both must change
    // together.
    EXPECT_EQ(g_Weapon, WEAPON_CALTROP);
    // Running, in the air, or with B held: nothing.
    Frames(2);
    Frame(Keys{.down = true, .right = true});
    Frame();
    Frame(Keys{.b = true});
    Frame(Keys{.b = true, .down = true});
    Frame();
    Frame(kA);
    Frame(Keys{.a = true, .down = true});
    // One check covers the three attempts. A switch started by the first of them, six frames
    // earlier, would still have about 9 of its 15 frames left.
    EXPECT_EQ(player->weaponSwitchTimer, 0);
    // The cycle wraps from the caltrop to the knife.
    while (player->airState != 0) Frame();
    Frames(15);
    Frame(kDown);
    Frames(15);
    EXPECT_EQ(player->param3, WEAPON_KNIFE);
}

// Each live count equals the records of its kind through a long run of mixed play.
TEST_F(WeaponsTest, LiveCountsAlwaysMatchTheLiveRecords) {
    map = gamecore::FixtureMap(40, 12);
    map.Fill(0, 10, 39, 11, kWall);
    // The two walls differ in kind, so knives can both stick and glance off during the run. With
    // the one-way shelf and the push zone, weapons get several ways to end, and each must keep the
    // counts right.
    map.Fill(14, 6, 14, 9, kWall);
    map.Fill(25, 8, 25, 9, kHardWall);
    map.Fill(5, 7, 8, 7, kOneWay);
    map.Install();
    CObject* zone = gamecore::SpawnScripted(300, 320);
    zone->hitClass = HIT_PUSH;
    zone->hitHalfWidth = 60;
    zone->hitHeight = 32;
    zone->vx = -200;
    zone->state = 1;
    SpawnPlayer(200, 320);
    std::uint32_t seed = 12345;
    // A small generator with a fixed seed, so a failure repeats at the same frame. It returns bits
    // 16 to 30 of the seed.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    Keys keys;
    for (int frame = 0; frame < 3000; ++frame) {
        if (frame % 7 == 0) {
            // One number gives the whole key set: bits 1 and 2 decide B, bits 3 and 4 up or down,
            // bits 5 and 6 left or right, so opposite directions are never held together. For
            // example, 74 is 64 + 8 + 2 and gives right, up and B.
            const std::uint32_t r = next();
            keys = Keys{.a = (r & 1) != 0,
                        .b = (r & 6) != 0,
                        .up = (r & 24) == 8,
                        .down = (r & 24) == 16,
                        .left = (r & 96) == 32,
                        .right = (r & 96) == 64};
        } else if (frame % 7 == 3) {
            // B is let go in the middle of each seven-frame stretch, so that the next stretch can
            // begin with a new press.
            keys.b = false;
        }
        if (frame % 500 == 0) g_UnderWater = g_UnderWater == 0 ? 1 : 0;
        Frame(keys);
        if (player->deathTimer != 0) break;
        // Compared after every frame and stopped at the first difference, because a later throw or
        // free could hide a count that was wrong for a moment.
        ASSERT_EQ(g_KnifeCount, CountKind(KIND_KNIFE)) << frame;
        ASSERT_EQ(g_StarCount, CountKind(KIND_STAR)) << frame;
        ASSERT_EQ(g_CaltropCount, CountKind(KIND_CALTROP)) << frame;
        ASSERT_LE(g_KnifeCount, MAX_KNIVES);
    }
    g_UnderWater = 0;
    // Standing still, every weapon frees itself in time and the counts return to zero.
    player->contact = nullptr;
    for (int i = 0; i < 400 && g_KnifeCount + g_StarCount + g_CaltropCount != 0; ++i) Frame();
    EXPECT_EQ(g_KnifeCount + g_StarCount + g_CaltropCount, 0);
    EXPECT_EQ(CountKind(KIND_KNIFE) + CountKind(KIND_STAR) + CountKind(KIND_CALTROP), 0);
}

TEST_F(WeaponsTest, EnemyCopiesHurtInFlightAndTheDelayedCaltropArmsLater) {
    SolidFloor();
    map.Fill(20, 6, 20, 7, kWall);
    map.Install();
    CObject* thrower = gamecore::SpawnScripted(400, kFloorY);
    // Set before the first updates run, since the knife takes its direction from the object it is
    // linked to: a thrower facing left gives -1024. The star instead keeps the speed written by
    // whoever spawned it.
    thrower->facing = 1;
    CObject* knife = SpawnObject(400, 250, KIND_ENEMY_KNIFE);
    knife->link = thrower;
    CObject* star = SpawnObject(300, 200, KIND_ENEMY_STAR);
    star->vx = -600;
    star->vy = 100;
    CObject* caltrop = SpawnObject(200, 150, KIND_ENEMY_CALTROP);
    caltrop->param2 = 30;
    caltrop->param4 = 24;
    SpawnPlayer(100, kFloorY);  // also runs every first update
    EXPECT_EQ(knife->hitClass, HIT_HARMFUL);
    EXPECT_EQ(knife->vx, -1024);
    EXPECT_EQ(star->hitClass, HIT_HARMFUL);
    EXPECT_EQ(caltrop->link, player);
    EXPECT_EQ(caltrop->hitClass, HIT_NONE);
    const std::uint32_t starX = star->x;
    Frame();
    EXPECT_EQ(starX - star->x, 600u);
    // The caltrop is harmless for its delay unless it lands first.
    for (int i = 0; i < 28 && caltrop->state == 1; ++i) {
        Frame();
        EXPECT_EQ(caltrop->hitClass, HIT_NONE);
    }
    Frames(3);
    EXPECT_EQ(caltrop->hitClass, HIT_HARMFUL);
    // It becomes harmless again when it starts to blink.
    for (int i = 0; i < 100 && caltrop->state != 3; ++i) Frame();
    EXPECT_EQ(caltrop->state, 3);
    EXPECT_EQ(caltrop->hitClass, HIT_NONE);
    // A live enemy caltrop leaves the player's count at zero, so enemy throws do not use up the
    // player's limit.
    EXPECT_EQ(g_CaltropCount, 0);
}

TEST_F(WeaponsTest, AFallingEnemyCaltropNeverWrapsIntoARise) {
    map = gamecore::FixtureMap(kWidth, 2000);
    map.Install();
    CObject* caltrop = SpawnObject(160, 10, KIND_ENEMY_CALTROP);
    caltrop->param4 = 900;
    caltrop->vy = 0;
    SpawnPlayer(160, 5);
    FixCamera(0, 0);
    std::uint32_t y = caltrop->y;
    // A speed growing by 900 a frame would pass 32767, the top of a signed 16-bit value, on the
    // 37th frame, so 60 frames reach well beyond that point. The loop ends early if the caltrop is
    // freed.
    for (int i = 0; i < 60 && caltrop->kind == KIND_ENEMY_CALTROP; ++i) {
        Frame();
        EXPECT_GE(caltrop->vy, 0) << i;
        EXPECT_GE(caltrop->y, y) << i;
        y = caltrop->y;
    }
}

}  // namespace
}  // namespace playertest

namespace playertest {
namespace {

// Whether a weapon in a given state, drawn last at a given screen point, is freed by its next
// update; a player weapon gives its count back when it goes.
TEST_F(WeaponsTest, WeaponsLeaveByTheirWindowsUnlessASwitchHoldsThem) {
    // The screen point is written by the test in place of the one left by drawing, and held says
    // whether the weapon's contact field names another object.
    struct Case {
        const char* what;
        std::uint16_t kind, state;
        std::int16_t vy;
        std::int32_t screenX, screenY;
        bool held;
        bool freed;
    };
    // The points sit on either side of the limits. A star moving down may be 120 px above the
    // screen while a rising one goes at 9, and an enemy star has more room at the left than the
    // player's. Contact protects a stuck, blinking or lying weapon, but not a falling one.
    const Case cases[] = {
        {"star thrown down, high above", KIND_STAR, 1, 1152, 100, -120, false, false},
        {"star thrown down, too high", KIND_STAR, 1, 1152, 100, -129, false, true},
        {"star rising past the top", KIND_STAR, 1, -1152, 100, -9, false, true},
        {"star past the bottom", KIND_STAR, 1, 0, 100, 249, false, true},
        {"star past the left", KIND_STAR, 1, 0, -9, 100, false, true},
        {"stuck knife off screen", KIND_KNIFE, 2, 0, 345, 100, false, true},
        {"stuck knife held by a switch", KIND_KNIFE, 2, 0, 345, 100, true, false},
        {"blinking knife held by a switch", KIND_KNIFE, 3, 0, -25, 100, true, false},
        {"falling knife off screen", KIND_KNIFE, 4, 0, 100, 353, true, true},
        {"lying caltrop off screen", KIND_CALTROP, 2, 0, -9, 100, false, true},
        {"lying caltrop held by a switch", KIND_CALTROP, 2, 0, -9, 100, true, false},
        {"enemy star in its wider window", KIND_ENEMY_STAR, 1, 0, -40, 100, false, false},
        {"enemy star beyond it", KIND_ENEMY_STAR, 1, 0, -49, 100, false, true},
    };
    SolidFloor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (CObject& o : g_Objects) FreeObject(&o);
        // Each count starts at one, although only one weapon is spawned, so the sum is 3. It drops
        // to 2 when a player weapon frees itself, and an enemy weapon must leave it at 3.
        g_KnifeCount = g_StarCount = g_CaltropCount = 1;
        CObject* holder = gamecore::SpawnScripted(10, 10);
        // On the floor, so a lying caltrop keeps its support.
        CObject* w = SpawnObject(100, kFloorY, c.kind);
        // Written after the spawn so that the weapon starts in the middle of its life, without
        // being thrown or landing first.
        w->state = c.state;
        w->vy = c.vy;
        w->facing = 0;
        w->screenX = c.screenX;
        w->screenY = c.screenY;
        w->contact = c.held ? holder : nullptr;
        // Called directly instead of running a frame, so that nothing else moves the weapon or
        // replaces its screen point before the check.
        w->update(w);
        EXPECT_EQ(w->kind == KIND_NONE, c.freed);
        const int counted = g_KnifeCount + g_StarCount + g_CaltropCount;
        // Relies on the numbering of the kinds: the three player weapons come no later than
        // KIND_CALTROP, and the enemy copies come after it.
        const bool playerWeapon = c.kind <= KIND_CALTROP;
        EXPECT_EQ(counted, c.freed && playerWeapon ? 2 : 3);
    }
}

TEST_F(WeaponsTest, OnStage8ACaltropSinkingIntoTheStripPopsUpAndGoes) {
    SolidFloor();
    g_Stage = 8;
    g_ViewY = 0;
    CObject* caltrop = SpawnObject(100, 218, KIND_CALTROP);
    caltrop->state = 2;
    caltrop->screenY = 218;
    g_CaltropCount = 1;
    caltrop->update(caltrop);
    EXPECT_EQ(caltrop->state, 4);
    // The pop has the same upward speed as the player's lob but no sideways speed, so the caltrop
    // goes straight up in its dropping state.
    EXPECT_EQ(caltrop->vy, -384);
    EXPECT_EQ(caltrop->vx, 0);
    g_Stage = 1;
}

}  // namespace
}  // namespace playertest
