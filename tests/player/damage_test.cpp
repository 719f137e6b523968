// Hits, knock-back and invincibility, pickups and push zones, the death fall, the retry from
// the checkpoint and the game over.
#include "../gamecore/sound_probe.h"
#include "game/game_scene.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/sound_ids.h"
#include "game/stage.h"
#include "game/state.h"
#include "player_fixture.h"
#include "support/files.h"

namespace playertest {
namespace {

class DamageTest : public PlayerTest {
protected:
    // A harmful record that stands still where it is put.
    CObject* Hazard(std::uint32_t x, std::uint32_t y) {
        CObject* o = gamecore::SpawnScripted(x, y);
        o->hitClass = HIT_HARMFUL;
        o->hitHalfWidth = 8;
        o->hitHeight = 16;
        o->state = 1;
        return o;
    }
    void Stand(std::uint32_t x) {
        SolidFloor();
        SpawnPlayer(x, kFloorY);
        Frames(2);
    }
};

TEST_F(DamageTest, AHitCostsOnePointPushesBackAndGrants120SafeFrames) {
    struct Case {
        std::uint16_t facing;
        std::int16_t pushX;
    };
    for (const Case c : {Case{0, -384}, Case{1, 384}}) {
        SCOPED_TRACE(c.facing);
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        g_PlayerMaxHp = 3;
        map = gamecore::FixtureMap(kWidth, kHeight);
        Stand(200);
        player->facing = c.facing;
        // Two hazards at once, one in front and one behind: a single point.
        CObject* a = Hazard(190, kFloorY);
        CObject* b = Hazard(210, kFloorY);
        Frame();
        EXPECT_EQ(player->hp, 2);
        EXPECT_EQ(g_PlayerHp, 2);
        EXPECT_EQ(player->vx, c.pushX);
        EXPECT_EQ(player->airState, 2);
        EXPECT_EQ(player->stunTimer, 30);
        EXPECT_EQ(player->invincibleTimer, 120);
        // Stunned in the air: pushed backward every frame whatever is pressed.
        Frame(c.facing == 0 ? kRight : kLeft);
        EXPECT_EQ(player->vx, c.pushX);
        FreeObject(a);
        FreeObject(b);
        int frames = 0;
        while (player->airState != 0 && frames++ < 60) Frame(kRight);
        Frame();
        EXPECT_EQ(player->stunTimer, 0);  // the stun ends on the ground
        EXPECT_EQ(player->vx, 0);
        // Invincible: contact is ignored until the timer runs out.
        const std::int16_t hp = player->hp;
        Hazard(player->x >> 8, kFloorY);
        while (player->invincibleTimer > 1) {
            Frame();
            ASSERT_EQ(player->hp, hp);
        }
        Frame();
        Frame();
        EXPECT_EQ(player->hp, hp - 1);
    }
}

TEST_F(DamageTest, APushZoneBeforeAHazardInSlotOrderShieldsThePlayer) {
    SolidFloor();
    CObject* zone = gamecore::SpawnScripted(200, kFloorY);
    zone->hitClass = HIT_PUSH;
    zone->hitHalfWidth = 40;
    zone->hitHeight = 32;
    zone->vx = 100;
    zone->state = 1;
    SpawnPlayer(200, kFloorY);
    Frames(2);
    Hazard(200, kFloorY);
    const std::uint32_t x = player->x;
    Frame();
    EXPECT_EQ(player->hp, 2);
    EXPECT_EQ(player->x - x, 100u);
}

TEST_F(DamageTest, PickupsAreTakenAndFreedWhateverTheirEffect) {
    struct Case {
        std::uint16_t kind;
        std::int16_t maxHp, hp;
        std::int16_t maxAfter, hpAfter, livesAfter;
        int sound;
    };
    const Case cases[] = {
        {KIND_HEART, 3, 1, 3, 2, 2, SE_LIFE1},
        {KIND_HEART, 3, 3, 3, 3, 2, SE_LIFE1},  // at full hit points: no effect
        {KIND_FULL_HEAL, 4, 1, 4, 4, 2, SE_LIFE2},
        {KIND_HEART_CONTAINER, 2, 2, 3, 3, 2, SE_LIFE3},
        {KIND_HEART_CONTAINER, 5, 5, 5, 6, 2, SE_LIFE3},  // no sixth container, still a point
        {KIND_EXTRA_LIFE, 2, 2, 2, 2, 3, SE_ONEUP},
    };
    testsupport::TempFolder folder;
    gamecore::SoundProbe sound(folder.Path(), {SE_LIFE1, SE_LIFE2, SE_LIFE3, SE_ONEUP});
    ASSERT_TRUE(sound.Ready());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " hp " << c.hp);
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        g_PlayerMaxHp = c.maxHp;
        map = gamecore::FixtureMap(kWidth, kHeight);
        Stand(200);
        player->hp = c.hp;
        CObject* pickup = SpawnObject(205, kFloorY, c.kind);
        pickup->update = [](CObject* o) { o->state = 1; };
        pickup->hitClass = HIT_PICKUP;
        pickup->hitHalfWidth = 8;
        pickup->hitHeight = 16;
        sound.Heard();
        Frame();  // the pickup initialises
        Frame();
        EXPECT_EQ(sound.Heard(), c.sound);
        EXPECT_EQ(pickup->kind, KIND_NONE);
        EXPECT_EQ(g_PlayerMaxHp, c.maxAfter);
        EXPECT_EQ(player->hp, c.hpAfter);
        EXPECT_EQ(g_Lives, c.livesAfter);
    }
}

TEST_F(DamageTest, TheLastPointStartsTheDeathFall) {
    testsupport::TempFolder folder;
    gamecore::SoundProbe sound(folder.Path(), {SE_DAMAGE, SE_MISS});
    ASSERT_TRUE(sound.Ready());
    Stand(200);
    player->hp = 1;
    player->vx = 300;
    Hazard(200, kFloorY);
    sound.Heard();
    Frame();
    EXPECT_EQ(player->deathTimer, 300);
    EXPECT_EQ(player->vy, -1024);
    EXPECT_EQ(player->vx, 0);
    EXPECT_EQ(player->hp, 0);
    EXPECT_EQ(sound.Heard(), -1);  // no damage sound for the fatal hit
    Frame();
    EXPECT_EQ(sound.Heard(), -1);
    Frame();
    EXPECT_EQ(sound.Heard(), SE_MISS);  // two frames after the death began
    EXPECT_EQ(player->deathTimer, 298);
    // It rises, then falls through everything, for the rest of the 300 frames.
    std::uint32_t highest = player->y;
    for (int i = 0; i < 297; ++i) {
        Frame();
        highest = std::min(highest, player->y);
        ASSERT_EQ(g_GameState, GAME_PLAY) << i;
    }
    EXPECT_LT(highest >> 8, static_cast<std::uint32_t>(kFloorY - 100));
    EXPECT_EQ(player->deathTimer, 1);
    EXPECT_EQ(sound.Heard(), -1);  // the miss sound played once
    Frame();
    EXPECT_EQ(player->deathTimer, 0);
    EXPECT_EQ(g_Lives, 1);
    EXPECT_EQ(g_GameState, GAME_STAGE_START);
    EXPECT_NE(g_FadeInLevel, 0);
    EXPECT_EQ(g_Scene, SCENE_GAME);
}

TEST_F(DamageTest, TheDeathWithNoLifeLeftCountsAFinishedGameAndResets) {
    Stand(200);
    g_Lives = 0;
    g_Record.header[1] = 7;
    player->hp = 1;
    Hazard(200, kFloorY);
    Frames(301);
    EXPECT_EQ(g_Lives, -1);
    EXPECT_EQ(g_Scene, SCENE_RESET);
    EXPECT_EQ(g_Record.header[1], 8);
    EXPECT_NE(g_FadeInLevel, 0);
}

// The game scene takes the death from here: the stage loads again and the player starts at the
// checkpoint with full hit points and the star.
TEST_F(DamageTest, ARetryStartsAtTheCheckpointWithAFreshPlayer) {
    gamecore::FixtureStage stage(20, 10);
    for (std::uint32_t col = 0; col < 20; ++col) {
        stage.SetTile(col, 8, kWall);
        stage.SetTile(col, 9, kWall);
    }
    stage.AddObject(KIND_PLAYER, 7, 2);
    SetStageSource(1, &stage.Data());
    g_Stage = 1;
    g_GameState = GAME_STAGE_START;
    g_PlayerMaxHp = 3;
    g_CheckpointX = 400u * 256;
    g_CheckpointY = 256u * 256;
    auto run = [this](int frames) {
        for (int i = 0; i < frames; ++i) {
            screen->Draw([] { GameScene(); });
            ++g_FrameCount;
        }
    };
    run(1);
    CObject* p = FindObject(KIND_PLAYER);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->x >> 8, 400u);
    run(5);
    p->param3 = WEAPON_CALTROP;
    p->hp = 1;
    CObject* hazard = gamecore::SpawnScripted(p->x >> 8, p->y >> 8);
    hazard->hitClass = HIT_HARMFUL;
    hazard->hitHalfWidth = 8;
    hazard->hitHeight = 16;
    hazard->state = 1;
    run(1);
    ASSERT_EQ(p->deathTimer, 300);
    run(300);
    EXPECT_EQ(g_Lives, 1);
    // The fade runs; the stage start comes when the scene flow gets to it.
    for (int i = 0; i < 120 && g_GameState != GAME_PLAY; ++i) run(1);
    EXPECT_EQ(g_GameState, GAME_PLAY);
    p = FindObject(KIND_PLAYER);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->x >> 8, 400u);
    EXPECT_EQ(p->hp, 3);
    EXPECT_EQ(p->param3, WEAPON_STAR);
    EXPECT_EQ(p->deathTimer, 0);
    EXPECT_EQ(p->state, 1);
    SetStageSource(1, nullptr);
}

}  // namespace
}  // namespace playertest
