// Doors in the game scene: the warp behind the fade, the fresh press it needs, partners,
// target and boss-locked doors, the destination's background and what a warp leaves behind.
#include "doors_fixture.h"
#include "game/kind_table.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/overlays.h"
#include "game/stage.h"
#include "game/state.h"
#include "platform/directinput8.h"

namespace doorstest {
namespace {

class DoorTest : public SceneTest {
protected:
    // The player stands in the first door; its partner is far to the right.
    void PlaceDoorPair(std::uint16_t from, std::uint16_t to) {
        stage.AddObject(KIND_PLAYER, 7, 2);
        stage.AddObject(from, 7, 2);
        stage.AddObject(to, 7, 30);
    }
    // Up pressed; true when the door took the player to (x, y) behind a whole fade.
    bool WarpsTo(std::uint32_t x, std::uint32_t y) {
        const std::int32_t fromX = PlayerX();
        Press(DIK_UP);
        if (g_FadeOutLevel == 0) return false;
        while (g_FadeOutLevel != 0) {
            EXPECT_EQ(PlayerX(), fromX) << "the player stays put while the screen darkens";
            Frame();
        }
        Frame();  // the first commit after the fade-out
        return PlayerX() == static_cast<std::int32_t>(x) &&
               PlayerY() == static_cast<std::int32_t>(y);
    }
};

TEST_F(DoorTest, UpOnTheGroundWarpsToThePartnerWhichBecomesTheCheckpoint) {
    PlaceDoorPair(KIND_DOOR11, KIND_DOOR12);
    StartStage();
    ASSERT_TRUE(WarpsTo(ColX(30), RowY(7)));
    EXPECT_EQ(g_CheckpointX, ColX(30) * 256);
    EXPECT_EQ(g_CheckpointY, RowY(7) * 256);
    EXPECT_NE(g_FadeInLevel, 0);
    // Up still held on arrival sends nobody back; the fade-in shows a player standing still.
    Hold(DIK_UP, true);
    FramesUntilFadeEnds();
    Frames(20);
    EXPECT_EQ(PlayerX(), static_cast<std::int32_t>(ColX(30)));
    EXPECT_EQ(g_FadeOutLevel, 0);
    Hold(DIK_UP, false);
    Frame();
    // A fresh press takes the player back through the two-way pair.
    EXPECT_TRUE(WarpsTo(ColX(2), RowY(7)));
    EXPECT_EQ(g_CheckpointX, ColX(2) * 256);
}

TEST_F(DoorTest, NoWarpWithoutAFreshPressOfUpOnTheGroundInsideTheBox) {
    struct Case {
        const char* what;
        std::uint16_t playerCol;
        int walkKey;  // walked toward the door with up held all along
        bool jumpFirst;
    };
    const Case cases[] = {
        {"up held while walking into the door", 4, DIK_LEFT, false},
        {"up pressed in the air over the door", 2, 0, true},
        {"up pressed one cell beside the door", 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        stage = gamecore::FixtureStage(kWidth, kHeight);
        SetUp();
        stage.AddObject(KIND_PLAYER, 7, c.playerCol);
        stage.AddObject(KIND_DOOR11, 7, 2);
        stage.AddObject(KIND_DOOR12, 7, 30);
        StartStage();
        if (c.walkKey != 0) {
            Hold(DIK_UP, true);
            Hold(c.walkKey, true);
            Frames(40);
            Hold(c.walkKey, false);
            Frames(5);
            EXPECT_LT(PlayerX(), static_cast<std::int32_t>(ColX(2)) + 18) << "inside the box";
        } else if (c.jumpFirst) {
            Hold(DIK_X, true);
            Frames(6);
            ASSERT_NE(player->airState, 0);
            Press(DIK_UP);
            Hold(DIK_X, false);
        } else {
            Press(DIK_UP);
        }
        Frames(3);
        EXPECT_EQ(g_FadeOutLevel, 0);
        EXPECT_EQ(g_CheckpointX, 0u);
        EXPECT_LT(PlayerX(), 200);
        Hold(DIK_UP, false);
    }
}

TEST_F(DoorTest, TargetDoorsOnlyReceiveAndTheLowestSlotPartnerIsTheDestination) {
    stage.AddObject(KIND_PLAYER, 7, 2);
    stage.AddObject(KIND_DOOR13, 7, 2);
    stage.AddObject(KIND_DOOR14, 7, 20);
    stage.AddObject(KIND_DOOR14, 7, 30);
    stage.AddObject(KIND_DOOR15, 7, 10);  // its partner is missing
    stage.AddObject(KIND_DOOR18, 7, 12);  // its usable partner is missing
    StartStage();
    EXPECT_EQ(CountKind(KIND_DOOR15), 0);
    EXPECT_EQ(CountKind(KIND_DOOR18), 0);
    ASSERT_TRUE(WarpsTo(ColX(20), RowY(7)));
    FramesUntilFadeEnds();
    Press(DIK_UP);
    Frames(2);
    EXPECT_EQ(g_FadeOutLevel, 0) << "a target door leads nowhere";
    EXPECT_EQ(PlayerX(), static_cast<std::int32_t>(ColX(20)));
}

TEST_F(DoorTest, APartnerPlacedPastTheMapsEdgeIsNoWayOut) {
    stage.AddObject(KIND_PLAYER, 7, 2);
    stage.AddObject(KIND_DOOR11, 7, 2);
    stage.AddObject(KIND_DOOR12, 7, kWidth + 3);  // off the right edge
    StartStage();
    EXPECT_EQ(CountKind(KIND_DOOR11), 0);
    Press(DIK_UP);
    Frames(2);
    EXPECT_EQ(g_FadeOutLevel, 0);
    EXPECT_EQ(PlayerX(), static_cast<std::int32_t>(ColX(2)));
    EXPECT_EQ(g_CheckpointX, 0u);
}

TEST_F(DoorTest, BossDoorsStayShutWhileTheBossLives) {
    for (const std::uint16_t door : {KIND_DOOR38, KIND_DOOR45}) {
        SCOPED_TRACE(door);
        TearDown();
        stage = gamecore::FixtureStage(kWidth, kHeight);
        SetUp();
        PlaceDoorPair(door, static_cast<std::uint16_t>(door + 1));
        StartStage();
        g_BossHp = 0;  // a boss stands in the room, however weak
        Press(DIK_UP);
        Frames(2);
        EXPECT_EQ(g_FadeOutLevel, 0);
        g_BossHp = -1;  // beaten
        Frame();
        EXPECT_TRUE(WarpsTo(ColX(30), RowY(7)));
    }
}

TEST_F(DoorTest, TheGateOfDoor38AndOfTheGoalShowsOnlyWhileTheBossLives) {
    stage.AddObject(KIND_PLAYER, 7, 1);
    stage.AddObject(KIND_DOOR38, 7, 3);
    stage.AddObject(KIND_DOOR39, 7, 30);
    stage.AddObject(KIND_GOAL, 7, 5);
    stage.AddObject(KIND_DOOR45, 7, 7);
    stage.AddObject(KIND_DOOR46, 7, 31);
    StartStage();
    LoadCellSheet(screen);
    // The gate's 32 x 64 texels at (128, 192) stand on the record's foot point.
    const auto gateAt = [this](std::uint16_t kind) {
        const CObject* o = FindObject(kind);
        const gamecore::Picture picture = Picture();
        return gamecore::Near(picture.At(o->screenX - 8, o->screenY - 40), CellColor(136, 216)) &&
               gamecore::Near(picture.At(o->screenX + 8, o->screenY - 8), CellColor(152, 248));
    };
    g_BossHp = 30;
    Frame();
    EXPECT_TRUE(gateAt(KIND_DOOR38));
    EXPECT_TRUE(gateAt(KIND_GOAL));
    EXPECT_FALSE(gateAt(KIND_DOOR45)) << "never drawn";
    g_BossHp = -1;
    Frame();
    EXPECT_FALSE(gateAt(KIND_DOOR38));
    EXPECT_FALSE(gateAt(KIND_GOAL));
}

TEST_F(DoorTest, TheDestinationsBackgroundComesInWhileTheScreenIsDark) {
    PlaceDoorPair(KIND_DOOR11, KIND_DOOR12);
    stage.AddObject(KIND_BACKGROUND_ZONE3, 7, 30);
    stage.AddObject(KIND_BACKGROUND_ZONE7, 7, 31);
    stage.AddObject(KIND_BACKGROUND_ZONE10, 7, 30);  // not looked at by a warp
    StartStage();
    // Their ids and boxes, as the zones' own set-up gives them.
    for (CObject& zone : g_Objects) {
        if (zone.kind < KIND_BACKGROUND_ZONE1 || zone.kind > KIND_BACKGROUND_ZONE12) continue;
        zone.timer = static_cast<std::uint16_t>(zone.kind - KIND_BACKGROUND_ZONE1 + 1);
        zone.hitHalfWidth = 64;
        zone.hitHeight = 64;
    }
    // Zone 10 would ask for itself in its own update; held still, only the warp's look counts.
    FindObject(KIND_BACKGROUND_ZONE10)->update = UpdateNone;
    ASSERT_EQ(FindObject(KIND_BACKGROUND_ZONE7)->timer, 7);
    ASSERT_EQ(g_Background, 1);
    Press(DIK_UP);
    EXPECT_EQ(g_PendingBackground, 7) << "the last overlapping zone in slot order";
    EXPECT_EQ(g_Background, 1);
    while (g_FadeOutLevel != 0) {
        EXPECT_EQ(g_Background, 1) << "nothing changes on screen before it is dark";
        Frame();
    }
    Frame();
    EXPECT_EQ(g_Background, 7);
    EXPECT_EQ(PlayerX(), static_cast<std::int32_t>(ColX(30)));
}

TEST_F(DoorTest, AWarpLeavesThePlatformItWasStandingOnBehind) {
    // The player rides a platform high up in front of the door; the partner stands on the
    // floor far below that platform's height.
    stage.AddObject(KIND_PLAYER, 2, 2);
    stage.AddObject(KIND_DOOR11, 2, 2);
    stage.AddObject(KIND_STATIC_PLATFORM_M, 3, 2);
    stage.AddObject(KIND_DOOR12, 7, 30);
    StartStage();
    const CObject* platform = FindObject(KIND_STATIC_PLATFORM_M);
    ASSERT_EQ(player->contact, platform);
    ASSERT_EQ(PlayerY(), static_cast<std::int32_t>(RowY(3) - 20));  // one px into the top
    ASSERT_TRUE(WarpsTo(ColX(30), RowY(7)));
    for (int i = 0; i < 60; ++i) {
        Frame();
        ASSERT_EQ(PlayerY(), static_cast<std::int32_t>(RowY(7)))
            << "stands at the partner, frame " << i;
    }
    EXPECT_EQ(player->contact, nullptr);
    EXPECT_EQ(PlayerX(), static_cast<std::int32_t>(ColX(30)));
    EXPECT_EQ(player->airState, 0);
}

TEST_F(DoorTest, ADyingPlayerIsNotWarpedByThePressOfTheFrameItDied) {
    PlaceDoorPair(KIND_DOOR11, KIND_DOOR12);
    StartStage();
    // Something harmful reaches the player in the same frame as up is pressed.
    CObject* hazard = gamecore::SpawnScripted(ColX(2), RowY(7));
    hazard->hitClass = HIT_HARMFUL;
    hazard->hitHalfWidth = 8;
    hazard->hitHeight = 16;
    hazard->state = 1;
    player->hp = 1;
    Press(DIK_UP);
    ASSERT_NE(player->deathTimer, 0);
    Frames(3);
    EXPECT_EQ(g_FadeOutLevel, 0);
    EXPECT_EQ(g_CheckpointX, 0u);
    LoseLife();
    EXPECT_EQ(PlayerX(), static_cast<std::int32_t>(ColX(2))) << "restarts at the list's place";
}

}  // namespace
}  // namespace doorstest
