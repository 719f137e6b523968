// Bubbles breathed out under water and the hit sparks of a weapon's strike.
#include <cstring>
#include <vector>

#include "game/angle_tables.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/state.h"
#include "player_fixture.h"

namespace playertest {
namespace {

class EffectsTest : public PlayerTest {
protected:
    // The bubbles spawned in one frame, with the frame count they were spawned at.
    std::vector<CObject*> NewBubbles(std::vector<const CObject*>& known) {
        std::vector<CObject*> found;
        for (CObject& o : g_Objects) {
            if (o.kind != KIND_BUBBLE) continue;
            bool seen = false;
            for (const CObject* k : known) seen = seen || k == &o;
            if (!seen) found.push_back(&o);
        }
        for (CObject* f : found) known.push_back(f);
        return found;
    }
};

TEST_F(EffectsTest, AnUnderWaterPlayerBreathesThreeBubblesPer360FramesAndOneRisesEvery160) {
    for (std::uint16_t facing : {0, 1}) {
        SCOPED_TRACE(facing);
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        g_PlayerMaxHp = 2;
        map = gamecore::FixtureMap(kWidth, kHeight);
        SolidFloor();
        FixCamera(0, 80);
        SpawnPlayer(150, kFloorY);
        player->facing = facing;
        g_UnderWater = 1;
        g_FrameCount = 1;
        std::vector<const CObject*> known;
        std::vector<std::uint32_t> breaths;
        std::vector<std::uint32_t> risers;
        for (int i = 0; i < 360; ++i) {
            const std::uint32_t clock = g_FrameCount;
            Frame();
            for (CObject* b : NewBubbles(known)) {
                if (b->originY == kFloorY - 10) {
                    breaths.push_back(clock);
                    EXPECT_EQ(b->originX, 150 + 10 - 20 * facing);
                    const std::uint16_t phase = clock == 30 ? 128 : 0;  // t = 40 is the odd one
                    EXPECT_EQ(b->timer % 256, facing == 1 ? phase ^ 128 : phase);
                    EXPECT_EQ(b->layer, LAYER_FRONT);
                    EXPECT_EQ(b->vy, -128);
                } else {
                    risers.push_back(clock);
                    EXPECT_EQ(b->originY, 80 + 247);
                    EXPECT_LT(b->originX, 320);
                }
            }
        }
        EXPECT_EQ(breaths, (std::vector<std::uint32_t>{30, 120, 350}));
        EXPECT_EQ(risers, (std::vector<std::uint32_t>{160, 320}));
        g_UnderWater = 0;
    }
}

TEST_F(EffectsTest, NoBubblesOnLandOrWhileDying) {
    SolidFloor();
    SpawnPlayer(150, kFloorY);
    g_FrameCount = 0;
    Frames(400);
    EXPECT_EQ(CountKind(KIND_BUBBLE), 0);
    g_UnderWater = 1;
    player->deathTimer = 300;
    g_FrameCount = 0;
    Frames(200);
    EXPECT_EQ(CountKind(KIND_BUBBLE), 0);
    g_UnderWater = 0;
}

TEST_F(EffectsTest, ABubbleRisesHalfAPixelAFrameWobblingAroundItsColumnUntilOffScreen) {
    FixCamera(0, 200);
    CObject* bubble = SpawnObject(100, 400, KIND_BUBBLE);
    bubble->timer += 64;
    Frame();  // its first update
    std::uint32_t y = bubble->y;
    int frames = 0;
    while (bubble->kind == KIND_BUBBLE && frames < 1000) {
        Frame();
        ++frames;
        if (bubble->kind != KIND_BUBBLE) break;
        EXPECT_EQ(y - bubble->y, 128u);
        EXPECT_EQ(static_cast<std::int32_t>(bubble->x) - 100 * 256,
                  g_SinTable[bubble->timer % 256] * 4);
        y = bubble->y;
    }
    // It leaves the screen 32 px above the view's top: 232 px at half a pixel per frame.
    EXPECT_GE(frames, 460);
    EXPECT_LE(frames, 470);
}

TEST_F(EffectsTest, SparksStandEightPixelsLowerAndShowTheirFramesForTheirLife) {
    struct Case {
        std::uint16_t kind;
        std::vector<std::uint16_t> frames;  // source x in each drawn frame
    };
    const Case cases[] = {
        {KIND_HIT_SPARK, {92, 92, 92, 124, 124, 124}},
        {KIND_BIG_HIT_SPARK, {0, 0, 0, 32, 32, 32, 64, 64, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        FixCamera(0, 0);
        CObject* spark = SpawnObject(100, 100, c.kind);
        std::vector<std::uint16_t> shown;
        for (int i = 0; i < 20 && spark->kind == c.kind; ++i) {
            Frame();
            if (spark->kind == c.kind) {
                shown.push_back(spark->srcX);
                EXPECT_EQ(spark->y, 108u * 256);
                EXPECT_EQ(spark->spriteWidth, 32);
                EXPECT_EQ(spark->srcY, 64);
            }
        }
        EXPECT_EQ(shown, c.frames);
        EXPECT_EQ(spark->kind, KIND_NONE);
    }
}

TEST_F(EffectsTest, WithThePoolFullNoBubbleIsBornAndNothingChanges) {
    SolidFloor();
    FixCamera(0, 80);
    SpawnPlayer(150, kFloorY);
    Frames(2);
    while (SpawnObject(10, 10, KIND_UNUSED200) != nullptr) {
    }
    g_UnderWater = 1;
    g_FrameCount = 350;  // a breath and ...
    Frame();
    g_FrameCount = 320;  // ... a rising bubble
    Frame();
    EXPECT_EQ(CountKind(KIND_BUBBLE), 0);
    EXPECT_EQ(player->state, 1);
    g_UnderWater = 0;
}

}  // namespace
}  // namespace playertest
