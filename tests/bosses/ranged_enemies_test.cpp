// The enemies that attack from a distance: the ink shooters and their shots, the diver's aim,
// the throwers' timetables, and their shots hurting the player.
#include <cstdint>
#include <cstdlib>

#include "boss_fixture.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/state.h"

namespace bosstest {
namespace {

using RangedEnemyTest = BossTest;

// The first shot comes after half a period and the next ones a full period apart: period 120 fires
// at frames 60, 180 and 300, period 60 at 30, 90 and 150.
TEST_F(RangedEnemyTest, InkShootersFireOnTheirPeriodFromTheSideTheyFace) {
    struct Case {
        std::uint16_t kind;
        int period;
        bool upward;
        int side;  // -1 left, +1 right, 0 up
    };
    const Case cases[] = {
        {KIND_INK_SHOOTER_LEFT, 120, false, -1},    {KIND_INK_SHOOTER_RIGHT, 120, false, 1},
        {KIND_INK_SHOOTER_UP, 120, true, 0},        {KIND_INK_SHOOTER_LEFT_ALT, 60, false, -1},
        {KIND_INK_SHOOTER_RIGHT_ALT, 60, false, 1}, {KIND_INK_SHOOTER_UP_ALT, 60, true, 0},
    };
    constexpr std::uint32_t kX = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SetUp();
        StandPlayer(200);
        CObject* shooter = Place(c.kind, kX, kFloorY);
        ASSERT_NE(shooter, nullptr);
        Step();
        ASSERT_EQ(shooter->state, 1);
        EXPECT_EQ(shooter->y >> 8, kFloorY + 2);  // sits 2 pixels lower than placed
        shots.clear();
        // Counting starts only after the Step that brought the shooter to state 1, so the shot
        // frames below are relative to that moment.
        frame = 0;
        // For period 120 this runs 300 frames and ends exactly on the third shot. A shot too early
        // or too late changes the count or the frame numbers.
        Steps(c.period / 2 + 2 * c.period);
        ASSERT_EQ(shots.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const Shot& s = shots[static_cast<std::size_t>(i)];
            EXPECT_EQ(s.kind, KIND_INK_SHOT);
            EXPECT_EQ(s.frame, c.period / 2 + i * c.period);
            EXPECT_EQ(s.thrower, shooter);
            if (c.upward) {
                EXPECT_EQ(s.x, kX);
                EXPECT_EQ(s.y, kFloorY + 2 - 28);
                EXPECT_EQ(s.vx, 0);
                // Speeds are in 1/256 pixel a frame, so 384 is 1.5 pixels; negative y is upward.
                EXPECT_EQ(s.vy, -384);
            } else {
                EXPECT_EQ(static_cast<int>(s.x), static_cast<int>(kX) + 16 * c.side);
                EXPECT_EQ(s.y, kFloorY + 2 - 8);
                EXPECT_EQ(s.vx, 384 * c.side);
                EXPECT_EQ(s.vy, 0);
            }
        }
    }
}

TEST_F(RangedEnemyTest, EveryWeaponGlancesOffAnInkShooter) {
    StandPlayer(200);
    CObject* shooter = Place(KIND_INK_SHOOTER_LEFT, 300, kFloorY);
    ASSERT_NE(shooter, nullptr);
    Step();
    for (std::uint16_t weapon : {KIND_KNIFE, KIND_STAR, KIND_KNIFE, KIND_STAR, KIND_CALTROP}) {
        SCOPED_TRACE(weapon);
        Strike(shooter, weapon);
        // The hit gets two frames to take effect before the hit points and the state are compared
        // with their untouched values.
        Steps(2);
        EXPECT_EQ(shooter->hp, 2);
        EXPECT_EQ(shooter->state, 1);
    }
}

TEST_F(RangedEnemyTest, AnInkShotHurtsThePlayerAndLeavesThePoolPastTheMargin) {
    StandPlayer(200);
    FixCamera(120, 40);
    catchShots = false;
    playerHurts = true;
    CObject* shooter = Place(KIND_INK_SHOOTER_LEFT, 300, kFloorY);
    ASSERT_NE(shooter, nullptr);
    const std::int16_t hp = player->hp;
    while (frame < 200 && player->hp == hp) Step();
    EXPECT_EQ(player->hp, hp - 1);
    // The shot starts 16 pixels in front of the shooter, which leaves 300 - 200 - 16 = 84 pixels.
    // At 1.5 a frame that takes 56 frames after the shot at about frame 60, so the bound leaves a
    // few to spare.
    EXPECT_LE(frame, 62 + 60);  // the first shot, 84 pixels at 1.5 a frame
    // The shot flies through the player and on off the screen's left, then leaves the pool.
    player->invincibleTimer = 1000;
    // The pointer names a pool slot, not a lasting object: once the shot is freed, the slot's kind
    // reads KIND_NONE, which ends the loop below.
    const CObject* shot = FindObject(KIND_INK_SHOT);
    ASSERT_NE(shot, nullptr);
    std::int32_t lastSeenX = 0;
    while (shot->kind == KIND_INK_SHOT && frame < 600) {
        // Saved before each Step, so after the loop it holds the last position seen while the slot
        // was still a shot.
        lastSeenX = shot->screenX;
        Step();
    }
    EXPECT_EQ(shot->kind, KIND_NONE);
    EXPECT_LT(lastSeenX, -48);  // the position that freed it, 1.5 pixels past the margin at most
    EXPECT_GE(lastSeenX, -50);
}

TEST_F(RangedEnemyTest, TheDiverFliesAtThePlayerOnEverySideAndKeepsItsAimAfterHovering) {
    struct Case {
        std::int32_t dx, dy;  // player minus diver, pixels
        std::int16_t vx, vy;
    };
    // A player to the left gives the angle 128, which as a signed byte would index the sine
    // table before its start. Upward angles sit one step toward the horizontal in the
    // direction table: straight up is 193.
    const Case cases[] = {
        {-60, 0, -256, 0},    {60, 0, 256, 0},        {0, -60, 6, -255},    {0, 60, 0, 256},
        {-60, 60, -181, 181}, {-60, -60, -176, -185}, {60, -60, 185, -176},
    };
    constexpr std::uint32_t kPlayerX = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        SetUp();
        StandPlayer(kPlayerX);
        FixCamera(120, 40);
        // The diver is placed by subtracting the offset from the player's position: dx -60 puts it
        // at x 360, to the right of a player at 300.
        CObject* diver =
            Place(KIND_DIVER, static_cast<std::uint32_t>(kPlayerX - c.dx),
                  static_cast<std::uint32_t>(static_cast<std::int32_t>(kFloorY) - c.dy));
        ASSERT_NE(diver, nullptr);
        ASSERT_EQ(diver->state, 1);
        EXPECT_EQ(diver->vx, c.vx);
        EXPECT_EQ(diver->vy, c.vy);
        EXPECT_EQ(diver->facing, c.dx < 0 ? 1 : 0);
        while (diver->timer < 120) Step();
        EXPECT_EQ(diver->vx, 0);  // hovering
        EXPECT_EQ(diver->vy, 0);
        while (diver->timer < 270) Step();
        // At a pixel a frame the diver has flown about 120 pixels before hovering, past a player
        // who was only 60 away. A new aim would therefore point back the other way; the unchanged
        // speed shows that the first aim was kept.
        EXPECT_EQ(diver->vx, c.vx);
        EXPECT_EQ(diver->vy, c.vy);
        EXPECT_EQ(diver->facing, c.dx < 0 ? 1 : 0);
    }
}

TEST_F(RangedEnemyTest, TheDiverThrowsAtWhereThePlayerIsAtItsThrowFrame) {
    struct Case {
        std::int32_t dx, dy;  // player minus hovering diver at the throw
        std::int16_t vx, vy;
    };
    // The arithmetic shift rounds the negative speed down: -271.5 gives -272.
    const Case cases[] = {
        {-50, 0, -384, 0}, {50, 0, 384, 0}, {0, 60, 0, 384}, {-60, 60, -272, 271}};
    constexpr std::uint32_t kDiverX = 360;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        SetUp();
        StandPlayer(static_cast<std::uint32_t>(static_cast<std::int32_t>(kDiverX) + c.dx));
        FixCamera(120, 40);
        // This starting place only gets the diver flying and hovering. The position that matters
        // for the throw is written just before the throw frame.
        CObject* diver = Place(KIND_DIVER, kDiverX + 100, kFloorY - 150);
        ASSERT_NE(diver, nullptr);
        while (diver->timer < 179) Step();
        ASSERT_EQ(diver->vx, 0);
        // Where the case wants it, hovering.
        const std::uint32_t y =
            static_cast<std::uint32_t>(static_cast<std::int32_t>(kFloorY) - c.dy);
        // The current and the next position are set together, so that the two agree when the next
        // Step runs.
        diver->x = diver->nextX = kDiverX * 256;
        diver->y = diver->nextY = y * 256;
        shots.clear();
        // This Step takes the timer from 179 to 180, the throw frame. The aim must come from the
        // position just written, not from the one the diver had when it was placed.
        Step();
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0].kind, KIND_ENEMY_STAR);
        EXPECT_EQ(shots[0].vx, c.vx);
        EXPECT_EQ(shots[0].vy, c.vy);
        EXPECT_EQ(diver->param0, 30);  // the long throw pose
        EXPECT_EQ(diver->facing, c.dx < 0 ? 1 : 0);
    }
}

struct ThrowerCase {
    std::uint16_t kind;
    std::uint16_t shotKind;
    std::int16_t hp;
};

TEST_F(RangedEnemyTest, TheHopThrowerThrowsBeforeAndDuringItsJumpFacingThePlayer) {
    // One player position lies to the left of the thrower at 300 and one to the right, so both
    // facings are covered.
    for (std::uint32_t playerX : {150u, 420u}) {
        SCOPED_TRACE(playerX);
        SetUp();
        StandPlayer(playerX);
        FixCamera(120, 40);
        CObject* thrower = Place(KIND_HOP_THROWER, 300, kFloorY);
        ASSERT_NE(thrower, nullptr);
        Step();
        ASSERT_EQ(thrower->state, 1);
        EXPECT_EQ(thrower->hp, 3);
        shots.clear();
        frame = 0;
        int takeOff = -1, landing = -1;
        // The loop ends at the first landing. If there is none within 400 frames, landing stays -1
        // and the check against 150 fails.
        while (frame < 400 && landing < 0) {
            // The air state is sampled before the Step, so a change from or to 0 marks the very
            // frame of the take-off or the landing.
            const std::uint16_t air = thrower->airState;
            Step();
            if (air == 0 && thrower->airState != 0) takeOff = frame;
            if (air != 0 && thrower->airState == 0) landing = frame;
        }
        const std::int16_t vx = playerX < 300 ? -640 : 640;
        ASSERT_EQ(shots.size(), 2u);
        EXPECT_EQ(shots[0].frame, 90);
        // Take-off is at 120, so the throw at 90 is made from the ground and the one at 150 in the
        // air.
        EXPECT_EQ(shots[1].frame, 150);
        for (const Shot& s : shots) {
            EXPECT_EQ(s.kind, KIND_ENEMY_STAR);
            EXPECT_EQ(s.vx, vx);
            EXPECT_EQ(s.vy, 0);
        }
        EXPECT_EQ(takeOff, 120);
        EXPECT_GT(landing, 150);
        // The count is back at 0 on landing, ready for the next round.
        EXPECT_EQ(thrower->timer, 0);
        EXPECT_EQ(thrower->y >> 8, kFloorY);
    }
}

TEST_F(RangedEnemyTest, WalkingThrowersWalkStandThrowOnceAndWalkOn) {
    const ThrowerCase cases[] = {{KIND_WALK_THROWER, KIND_ENEMY_STAR, 3},
                                 {KIND_HEAVY_THROWER, KIND_ENEMY_KNIFE, 5}};
    for (const ThrowerCase& c : cases) {
        SCOPED_TRACE(c.kind);
        SetUp();
        StandPlayer(100);
        FixCamera(120, 40);
        CObject* thrower = Place(c.kind, 400, kFloorY);
        ASSERT_NE(thrower, nullptr);
        Step();
        ASSERT_EQ(thrower->state, 1);
        EXPECT_EQ(thrower->hp, c.hp);
        EXPECT_EQ(thrower->facing, 1);
        shots.clear();
        frame = 0;
        const std::uint32_t startX = thrower->x;
        Steps(119);
        // The thrower moves left, so the start minus the present position stays positive in
        // unsigned arithmetic.
        EXPECT_EQ(startX - thrower->x, 119u * 256);  // a pixel a frame to the left
        const std::uint32_t standX = thrower->x;
        // With the 119 walking frames this reaches frame 181 without a move. The throw at frame
        // 150 falls inside that stand.
        Steps(62);
        EXPECT_EQ(thrower->x, standX);
        Steps(2);
        EXPECT_LT(thrower->x, standX);  // walking on
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0].frame, 150);
        EXPECT_EQ(shots[0].kind, c.shotKind);
        EXPECT_LT(shots[0].vx, 0);
        // Beaten by knives: 2 points each.
        int knives = 0;
        // Limited to five knives, so that a thrower that never falls ends the loop and fails the
        // count below.
        while (thrower->state == 1 && knives < 5) {
            Strike(thrower, KIND_KNIFE);
            Step();
            ++knives;
        }
        // Half the hit points, rounded up: 3 points take two knives and 5 points take three.
        EXPECT_EQ(knives, (c.hp + 1) / 2);
        EXPECT_EQ(thrower->state, 2);
        EXPECT_EQ(thrower->hitClass, HIT_NONE);
    }
}

TEST_F(RangedEnemyTest, AWalkingThrowerTurnsAtALedgeAndKeepsItsCount) {
    // Floor only up to column 10: the ledge's edge at x 352.
    map.Fill(0, 8, 10, kHeight - 1, playertest::kWall);
    // The altered map is installed before the player and the thrower are put on it.
    map.Install();
    SpawnPlayer(100, kFloorY);
    FixCamera(120, 40);
    CObject* thrower = Place(KIND_WALK_THROWER, 300, kFloorY);
    ASSERT_NE(thrower, nullptr);
    Step();
    // Turned by hand toward the ledge on the right, after the Step that set the thrower up and
    // before its walk ends at count 120.
    thrower->facing = 0;
    thrower->vx = 256;
    while (thrower->facing == 0 && thrower->timer < 119) Step();
    EXPECT_EQ(thrower->facing, 1);
    // The turn must come by x 340, 12 pixels short of the ledge's edge at 352.
    EXPECT_LT(thrower->x >> 8, 352u - 12u + 1u);
    const std::uint16_t timer = thrower->timer;
    // A count above 1 after the turn shows that turning did not start the timetable again; the
    // throw then still comes at count 150.
    EXPECT_GT(timer, 1);
    shots.clear();
    while (thrower->timer != 150) Step();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_LT(shots[0].vx, 0);  // thrown the way it faces now
}

TEST_F(RangedEnemyTest, ThrowersWaitUnseenAndSkipAThrowSilentlyWhenThePoolIsFull) {
    StandPlayer(100);
    FixCamera(0, 40);
    CObject* unseen = Place(KIND_HOP_THROWER, 700, kFloorY);
    CObject* walker = Place(KIND_WALK_THROWER, 250, kFloorY);
    ASSERT_NE(unseen, nullptr);
    ASSERT_NE(walker, nullptr);
    while (walker->timer < 149) Step();
    EXPECT_EQ(unseen->state, 0);
    EXPECT_EQ(unseen->timer, 0);
    EXPECT_EQ(unseen->hitClass, HIT_NONE);
    // The pool is filled one frame before the throw at 150, so the throw finds no free slot while
    // the rest of the walker's timetable has run normally.
    ASSERT_GT(FillPool(), 0);
    Step();
    EXPECT_EQ(walker->timer, 150);
    EXPECT_TRUE(shots.empty());
    // The pose must not show either, or the player would see a throwing movement without a shot.
    EXPECT_EQ(walker->param0, 0);  // no throw pose
}

TEST_F(RangedEnemyTest, ThrownStarsHurtThePlayer) {
    for (std::uint16_t kind : {KIND_HOP_THROWER, KIND_WALK_THROWER, KIND_DIVER}) {
        SCOPED_TRACE(kind);
        SetUp();
        StandPlayer(100);
        FixCamera(40, 40);
        catchShots = false;
        playerHurts = true;
        const std::int16_t hp = player->hp;
        // The thrower starts 230 pixels from the player, and the diver also 100 pixels above the
        // floor, so no contact exists at the start.
        const CObject* thrower = Place(kind, 330, kind == KIND_DIVER ? kFloorY - 100 : kFloorY);
        ASSERT_NE(thrower, nullptr);
        while (frame < 400 && player->hp == hp) Step();
        EXPECT_EQ(player->hp, hp - 1);
        EXPECT_FALSE(shots.empty());
        // The thrower itself stayed well away: the shot did it.
        const std::int32_t apart =
            static_cast<std::int32_t>(thrower->x >> 8) - static_cast<std::int32_t>(player->x >> 8);
        // More than 40 pixels between the two at the moment of the hit rules out the thrower's own
        // body as its cause.
        EXPECT_GT(std::abs(apart), 40);
    }
}

}  // namespace
}  // namespace bosstest
