/*
 * Checks the collision code from single map cells up to a weapon striking an enemy. The tile tests
 * read cells through an installed map, the box tests compare two records built on the stack, and
 * the angle tests look at the sine and direction tables that aiming uses. The weapon tests place
 * an enemy and a weapon in the shared object pool and let ResolveWeaponHit find the weapon itself,
 * so pool order and leftovers matter and the globals are reset before each strike of a table.
 * Positions and speeds are in 1/256 pixel, and y grows downwards.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include "game/angle_tables.h"
#include "game/collision.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/sound_ids.h"
#include "game/state.h"
#include "game_core_fixture.h"
#include "gtest/gtest.h"
#include "sound_probe.h"
#include "support/files.h"

namespace {

using gamecore::FixtureMap;

class TileTest : public ::testing::Test {
protected:
    void SetUp() override { gamecore::ResetGameGlobals(); }
};

// Puts each value in the cell at column 2, row 1 and probes one point inside it. Values from 256
// up are solid at the probed point, and slopes are floor only on and below their line: value 192
// at 0,31 gives 0 + 31 = 31 and is floor, at 0,30 it gives 30 and is not.
TEST_F(TileTest, TileClassesAtCellPoints) {
    struct Case {
        std::uint16_t value;
        std::uint32_t cx, cy;  // point inside the cell
        bool solid, floor;
    };
    const Case cases[] = {
        {0, 5, 5, false, false},
        {1, 5, 5, false, false},
        {36, 5, 5, false, false},
        {37, 5, 5, false, false},
        {194, 31, 31, false, false},
        {226, 16, 16, false, false},
        // rising slopes: floor where x + y >= 31
        {192, 0, 31, false, true},
        {192, 0, 30, false, false},
        {192, 31, 0, false, true},
        {196, 16, 15, false, true},
        {200, 15, 15, false, false},
        {196, 30, 0, false, false},
        // falling slopes: floor where y >= x
        {193, 31, 31, false, true},
        {193, 31, 30, false, false},
        {193, 0, 0, false, true},
        {197, 10, 10, false, true},
        {201, 11, 10, false, false},
        // one-way floors: every point
        {224, 0, 0, false, true},
        {225, 31, 31, false, true},
        {228, 5, 0, false, true},
        {229, 5, 5, false, true},
        {232, 5, 5, false, true},
        {233, 5, 5, false, true},
        {255, 5, 5, false, false},
        {256, 5, 5, true, false},
        {767, 5, 5, true, false},
        {768, 5, 5, true, false},
        {65535, 5, 5, true, false},
    };
    FixtureMap map(4, 4);
    map.Install();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << " at " << c.cx << "," << c.cy);
        map.Set(2, 1, c.value);
        // Cells are 32 pixels wide and high, so column 2 starts at x 64 and row 1 at y 32.
        const std::uint32_t x = 64 + c.cx, y = 32 + c.cy;
        // The cast compares the cell as an unsigned number; 65535 would otherwise read as -1 from
        // a signed 16-bit value.
        EXPECT_EQ(static_cast<std::uint16_t>(GetMapTile(x, y)), c.value);
        EXPECT_EQ(IsSolidTile(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)),
                  c.solid);
        EXPECT_EQ(IsFloorTile(x, y), c.floor);
    }
}

// The cell index is row * 4 + column, cut to 16 bits, and an index past the 12 cells reads as 0.
// Pixel x -1 is column 65535 after the cut, so on row 1 the index is 4 + 65535 = 65539, which
// wraps to 3, the last cell of row 0. On row 0 it stays 65535 and is past the end.
TEST_F(TileTest, MapReadsWrapByTheSixteenBitCellIndexAndNeverLeaveTheMap) {
    FixtureMap map(4, 3);
    // Each cell's value names its place, 313 being row 1, column 3, so a wrong read shows which
    // cell was taken. The values are above 255, which makes the cells solid for the checks at the
    // end.
    for (std::uint32_t row = 0; row < 3; ++row)
        for (std::uint32_t col = 0; col < 4; ++col) map.Set(col, row, 300 + 10 * row + col);
    map.Install();
    struct Case {
        std::uint32_t x, y;
        std::int16_t value;
    };
    const Case cases[] = {
        {0, 0, 300},
        {127, 31, 303},
        {128, 0, 310},          // just right of row 0's last cell: row 1's first
        {0xFFFFFFFF, 32, 303},  // pixel x -1 on row 1: row 0's last cell
        {0xFFFFFFFF, 64, 313},  // ... on row 2: row 1's last cell
        {0xFFFFFFFF, 0, 0},     // ... on row 0: the index is past the end
        {0, 96, 0},             // below the last row
        {0, 0xFFFFFFFF, 0},
        {0, 65536u * 4 * 32, 300},  // the 16-bit index wraps to the top again
        {1u << 21, 0, 300},         // column 65536 wraps to column 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(GetMapTile(c.x, c.y), c.value);
    }
    // The solid test takes its coordinates modulo 65536: x -1 is column 2047.
    EXPECT_TRUE(IsSolidTile(0, 0));
    EXPECT_FALSE(IsSolidTile(0xFFFF, 0));  // index 2047: past the end
    // Row 3 gives index 12, the first one past the 4 x 3 cells.
    EXPECT_FALSE(IsSolidTile(0, 96));
}

// No map is installed after the reset here, so a read must give 0 without touching any cells.
TEST_F(TileTest, WithoutAMapEveryReadIsEmpty) {
    EXPECT_EQ(GetMapTile(0, 0), 0);
    EXPECT_FALSE(IsSolidTile(0, 0));
    EXPECT_FALSE(IsFloorTile(5, 5));
}

class BoxTest : public ::testing::Test {
protected:
    void SetUp() override { gamecore::ResetGameGlobals(); }
    // Makes a record outside the pool from whole pixels. The current and the working position are
    // the same, so HitTest and HitTestNext start from equal input.
    CObject Box(std::uint32_t x, std::uint32_t y, std::uint16_t halfWidth, std::uint16_t height) {
        CObject o{};
        o.x = o.nextX = x * 256;
        o.y = o.nextY = y * 256;
        o.hitHalfWidth = halfWidth;
        o.hitHeight = height;
        return o;
    }
};

// Two boxes meet when their horizontal distance is less than the sum of the half widths and their
// vertical distance is less than the height of the record with the larger y. With 8 + 8 = 16, x
// 100 and 116 only touch, while 100 and 115 overlap. At equal y the second argument's height
// counts, so swapping the arguments can change the answer, as the last row shows.
TEST_F(BoxTest, OverlapIsStrictAndUsesOnlyTheLowerRecordsHeight) {
    struct Case {
        const char* what;
        std::uint32_t ax, ay;
        std::uint16_t aw, ah;
        std::uint32_t bx, by;
        std::uint16_t bw, bh;
        bool ab, ba;
    };
    const Case cases[] = {
        {"same place", 100, 100, 8, 16, 100, 100, 8, 16, true, true},
        {"touching sides", 100, 100, 8, 16, 116, 100, 8, 16, false, false},
        {"one pixel in", 100, 100, 8, 16, 115, 100, 8, 16, true, true},
        {"height equals the difference", 100, 100, 8, 16, 100, 116, 8, 16, false, false},
        {"b lower, its height reaches", 100, 100, 8, 0, 100, 115, 8, 16, true, true},
        {"a lower, only a's height counts", 100, 115, 8, 16, 100, 100, 8, 0, true, true},
        {"equal y: b's height 0", 100, 100, 8, 16, 100, 100, 8, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CObject a = Box(c.ax, c.ay, c.aw, c.ah);
        const CObject b = Box(c.bx, c.by, c.bw, c.bh);
        EXPECT_EQ(HitTest(&a, &b), c.ab);
        EXPECT_EQ(HitTest(&b, &a), c.ba);
        EXPECT_EQ(HitTestNext(&a, &b), c.ab);
    }
}

TEST_F(BoxTest, TheLargerPositionIsDecidedOnTheFixedPointValue) {
    CObject a = Box(100, 100, 4, 8);
    CObject b = Box(103, 100, 4, 8);
    b.x += 255;  // still pixel 103
    EXPECT_TRUE(HitTest(&a, &b));
    EXPECT_TRUE(HitTestX(&a, &b));
    // The vertical distance is now 8, equal to the height, which is no longer an overlap.
    b.y += 8 * 256;
    EXPECT_FALSE(HitTest(&a, &b));
    EXPECT_TRUE(HitTestX(&a, &b));  // only the horizontal half
}

// The boxes are 65536 pixels apart. HitTest sees the whole distance, but cut to 16 bits it is 0,
// so HitTestNext reports a hit.
TEST_F(BoxTest, TheWorkingPositionTestCutsDistancesTo16Bits) {
    CObject a = Box(100, 100, 4, 8);
    CObject b = Box(100 + 65536, 100, 4, 8);
    EXPECT_FALSE(HitTest(&a, &b));
    EXPECT_TRUE(HitTestNext(&a, &b));
}

// The last two arguments are the limits for the horizontal and the vertical distance: 23 and 7 are
// inside 24 and 8, while a distance of exactly 24 or 8 is outside, whichever point comes first.
TEST_F(BoxTest, RectTestIsStrictOnBothAxes) {
    EXPECT_TRUE(HitTestRect(100, 100, 123, 107, 24, 8));
    EXPECT_FALSE(HitTestRect(100, 100, 124, 100, 24, 8));
    EXPECT_FALSE(HitTestRect(124, 100, 100, 100, 24, 8));
    EXPECT_FALSE(HitTestRect(100, 92, 100, 100, 24, 8));
    EXPECT_TRUE(HitTestRect(100, 100, 100 + 65536, 100, 24, 8));  // cut to 16 bits
}

// A full turn has 256 steps and the sine is scaled by 256, so entry 64 is a quarter turn with the
// value 256, and entry 32 is 256 * sin 45 degrees = 181.02, stored as 181.
TEST(AngleTest, SineTableHoldsTruncatedSinesAndRepeatsThePastTurn) {
    EXPECT_EQ(g_SinTable[0], 0);
    EXPECT_EQ(g_SinTable[64], 256);
    EXPECT_EQ(g_SinTable[128], 0);
    EXPECT_EQ(g_SinTable[192], -256);
    EXPECT_EQ(g_SinTable[32], 181);    // 181.02
    EXPECT_EQ(g_SinTable[160], -181);  // truncated toward zero
    EXPECT_EQ(g_SinTable[1], 6);       // 6.28
    EXPECT_EQ(g_SinTable[255], -6);
    // The repeated part lets a cosine be read at angle + 64 without wrapping: angle 255 reads
    // entry 319.
    for (int i = 256; i < SIN_TABLE_SIZE; ++i) EXPECT_EQ(g_SinTable[i], g_SinTable[i - 256]);
}

// Angle 0 points right, 64 down and -128 left. The upward examples lie one step off the exact
// angle: straight up is -63 and not -64, up and left -95 and not -96.
TEST(AngleTest, DirectionTableExamples) {
    // Offsets may be negative, so 64 is added to each to make an index; the row is dy and the
    // column dx.
    auto at = [](int dy, int dx) { return g_DirectionTable[dy + 64][dx + 64]; };
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(0, 40), 0);
    EXPECT_EQ(at(63, 0), 64);
    EXPECT_EQ(at(0, -1), -128);
    EXPECT_EQ(at(-64, 0), -63);
    EXPECT_EQ(at(-64, -64), -95);
    EXPECT_EQ(at(10, 10), 32);
    EXPECT_EQ(at(-10, 10), -31);
}

// Offsets too large for the table are scaled down with their direction kept, so 1000,0 gives the
// same 64 as 63,0. The extreme values matter because the smallest 32-bit integer has no positive
// counterpart, and a plain negation of it would overflow.
TEST(AngleTest, GetDirectionScalesIntoTheTable) {
    struct Case {
        std::int32_t dy, dx;
        std::int8_t angle;
    };
    const Case cases[] = {
        {0, 0, 0},
        {-1, 0, -63},
        {0, -5, -128},
        {1000, 0, 64},
        {-65, 0, -63},
        {100, 100, 32},
        {-64, -64, -95},
        {0, 64, 0},
        {std::numeric_limits<std::int32_t>::min(), 0, -63},
        {0, std::numeric_limits<std::int32_t>::min(), -128},
        {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(), 32},
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min(), -95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dy << "," << c.dx);
        EXPECT_EQ(GetDirection(c.dy, c.dx), c.angle);
    }
}

// Aiming: the unsigned angle indexes the sine table for both sine and cosine.
TEST(AngleTest, AimedSpeedsStayInsideTheSineTable) {
    for (std::int32_t dy : {-70000, -300, -1, 0, 1, 299, 1 << 30}) {
        for (std::int32_t dx : {-1 << 30, -5, 0, 7, 100000}) {
            // A negative angle would index before the table. As an unsigned byte -63 becomes 193,
            // and its cosine is entry 257, in the repeated part.
            const auto a = static_cast<std::uint8_t>(GetDirection(dy, dx));
            const int vx = g_SinTable[a + 64] * 512 >> 8;
            const int vy = g_SinTable[a] * 512 >> 8;
            const double length = std::hypot(vx, vy);
            // The shift takes out the table's scale of 256. At 45 degrees both parts are 181 * 512
            // / 256 = 362, a length of about 511.9; the margin allows for truncated table entries.
            EXPECT_NEAR(length, 512.0, 12.0) << dy << "," << dx;
            // With no offset there is no direction to compare. Otherwise the dot product must not
            // be negative, so the shot never leaves backwards; it is taken in doubles because 512
            // * 2^30 does not fit in 32 bits.
            if (dx != 0 || dy != 0) {
                EXPECT_GE(vx * static_cast<double>(dx) + vy * static_cast<double>(dy), 0.0);
            }
        }
    }
}

// One row of the guard x weapon outcome table.
struct Strike {
    const char* what;
    std::uint16_t guard;
    std::uint16_t kind;
    std::uint16_t state;
    // True when the weapon faces the same way as the enemy and so strikes it from behind.
    bool sameFacing;
    // Negative is rising, 0 level, positive falling; for stars this decides whether front guard
    // and armour hold.
    std::int16_t vy;
    // Outcome:
    std::int16_t hpAfter;  // the enemy starts at 3
    int weaponStateAfter;  // -1: the weapon was used up (freed)
    int sound;             // -1: none
    int spark;             // kind spawned, or -1
};

constexpr int kNone = -1;

// A strike that counts takes 2 or 1 from hp: 2 goes with SE_HIT2 and the big spark, 1 with SE_HIT1
// and the small one. A weapon turned away stays in the pool in the state listed. Other tests pick
// rows by number, such as 0, 3 and 17, so a row inserted above those must be followed by new
// numbers there.
const Strike kStrikes[] = {
    // guard 0
    {"none/knife flying", GUARD_NONE, KIND_KNIFE, 1, false, 0, 1, -1, SE_HIT2, KIND_BIG_HIT_SPARK},
    {"none/knife in wall", GUARD_NONE, KIND_KNIFE, 2, false, 0, 3, 2, kNone, kNone},
    {"none/knife in wall 3", GUARD_NONE, KIND_KNIFE, 3, true, 0, 3, 3, kNone, kNone},
    {"none/star", GUARD_NONE, KIND_STAR, 1, false, 0, 2, -1, SE_HIT1, KIND_HIT_SPARK},
    {"none/caltrop lying", GUARD_NONE, KIND_CALTROP, 2, false, 0, 1, -1, SE_HIT2,
     KIND_BIG_HIT_SPARK},
    {"none/caltrop flying", GUARD_NONE, KIND_CALTROP, 1, false, 0, 2, -1, SE_HIT1, KIND_HIT_SPARK},
    {"none/caltrop knocked up", GUARD_NONE, KIND_CALTROP, 4, false, 0, 2, -1, SE_HIT1,
     KIND_HIT_SPARK},
    // guard 1
    {"front/knife in the face", GUARD_FRONT, KIND_KNIFE, 1, false, 0, 3, 4, SE_GUARD1, kNone},
    {"front/knife from behind", GUARD_FRONT, KIND_KNIFE, 1, true, 0, 1, -1, SE_HIT2,
     KIND_BIG_HIT_SPARK},
    {"front/wall knife same way", GUARD_FRONT, KIND_KNIFE, 2, true, 0, 1, -1, SE_HIT2,
     KIND_BIG_HIT_SPARK},
    {"front/wall knife facing", GUARD_FRONT, KIND_KNIFE, 3, false, 0, 3, 4, SE_GUARD1, kNone},
    {"front/star level in the face", GUARD_FRONT, KIND_STAR, 1, false, 0, 3, 2, SE_GUARD1, kNone},
    {"front/star falling in the face", GUARD_FRONT, KIND_STAR, 1, false, 50, 2, -1, SE_HIT1,
     KIND_HIT_SPARK},
    {"front/star from behind", GUARD_FRONT, KIND_STAR, 1, true, 0, 2, -1, SE_HIT1, KIND_HIT_SPARK},
    {"front/caltrop lying", GUARD_FRONT, KIND_CALTROP, 3, false, 0, 1, -1, SE_HIT2,
     KIND_BIG_HIT_SPARK},
    {"front/caltrop from behind", GUARD_FRONT, KIND_CALTROP, 1, true, 0, 2, -1, SE_HIT1,
     KIND_HIT_SPARK},
    {"front/caltrop in the face", GUARD_FRONT, KIND_CALTROP, 4, false, 0, 3, 1, SE_GUARD1, kNone},
    // guard 2
    {"armor/knife", GUARD_ARMOR, KIND_KNIFE, 1, true, 0, 3, 4, SE_GUARD2, kNone},
    {"armor/wall knife", GUARD_ARMOR, KIND_KNIFE, 2, false, 0, 3, 4, SE_GUARD2, kNone},
    {"armor/star rising", GUARD_ARMOR, KIND_STAR, 1, false, -50, 2, -1, SE_HIT1, KIND_HIT_SPARK},
    {"armor/star level", GUARD_ARMOR, KIND_STAR, 1, false, 0, 3, 2, SE_GUARD2, kNone},
    {"armor/star falling", GUARD_ARMOR, KIND_STAR, 1, false, 50, 3, 2, SE_GUARD2, kNone},
    {"armor/caltrop lying", GUARD_ARMOR, KIND_CALTROP, 2, false, 0, 1, -1, SE_HIT2,
     KIND_BIG_HIT_SPARK},
    {"armor/caltrop flying", GUARD_ARMOR, KIND_CALTROP, 1, false, 0, 3, 1, SE_GUARD2, kNone},
    {"armor/caltrop knocked up", GUARD_ARMOR, KIND_CALTROP, 4, false, 0, 3, 4, kNone, kNone},
    // guard 3
    {"full/knife", GUARD_FULL, KIND_KNIFE, 1, true, 0, 3, 4, SE_GUARD2, kNone},
    {"full/star level", GUARD_FULL, KIND_STAR, 1, false, 0, 3, 2, SE_GUARD2, kNone},
    {"full/star rising", GUARD_FULL, KIND_STAR, 1, false, -50, 3, 2, SE_GUARD2, kNone},
    {"full/caltrop lying", GUARD_FULL, KIND_CALTROP, 3, true, 0, 3, 4, SE_GUARD2, kNone},
    {"full/caltrop flying", GUARD_FULL, KIND_CALTROP, 1, false, 0, 3, 1, SE_GUARD2, kNone},
    {"full/caltrop knocked up", GUARD_FULL, KIND_CALTROP, 4, false, 0, 3, 4, kNone, kNone},
    // no guard above 3
    {"guard 4", 4, KIND_STAR, 1, false, 0, 3, 1, kNone, kNone},
};

class WeaponStrikeTest : public ::testing::Test {
protected:
    void SetUp() override { gamecore::ResetGameGlobals(); }
    testsupport::TempFolder folder;
};

// The enemy must be spawned before the weapon: after a reset they then hold slots 0 and 1, and the
// outcome test expects the spark in slot 2.
CObject* PlaceEnemy() {
    CObject* enemy = SpawnObject(160, 120, KIND_WALKER);
    enemy->hp = 3;
    enemy->hitHalfWidth = 12;
    enemy->hitHeight = 24;
    enemy->facing = 1;
    enemy->vx = 64;
    enemy->screenX = 160;  // drawn on screen, so its sounds are heard
    enemy->screenY = 120;
    return enemy;
}

// Sets up a weapon that overlaps the enemy from PlaceEnemy. The enemy is the lower record for y
// values above 120, so its height of 24 decides: at y 110 the distance is 10.
CObject* PlaceWeapon(const Strike& s, std::uint32_t y) {
    CObject* w = SpawnObject(158, y, s.kind);
    w->state = s.state;
    w->facing = s.sameFacing ? 1 : 0;
    w->vx = 512;
    w->vy = s.vy;
    w->hitHalfWidth = 4;
    w->hitHeight = 4;
    // The working position is 3 pixels ahead of the current one, 161 against 158, so a spark
    // placed at the wrong one of the two is noticed.
    w->nextX = w->x + 3 * 256;
    return w;
}

TEST_F(WeaponStrikeTest, GuardAndWeaponOutcomes) {
    gamecore::SoundProbe sound(folder.Path(), {SE_HIT1, SE_HIT2, SE_BEAT, SE_GUARD1, SE_GUARD2});
    ASSERT_TRUE(sound.Ready());
    for (const Strike& s : kStrikes) {
        SCOPED_TRACE(s.what);
        gamecore::ResetGameGlobals();
        // Starting from 2, a used-up weapon must leave exactly 1, which also catches a count
        // lowered twice.
        g_KnifeCount = g_StarCount = g_CaltropCount = 2;
        CObject* enemy = PlaceEnemy();
        CObject* weapon = PlaceWeapon(s, 110);  // within the enemy's lowest 20 pixels
        // The slot number is kept because a used-up weapon's record no longer tells what it was.
        const int weaponSlot = static_cast<int>(weapon - g_Objects);
        // The result is dropped on purpose: the later call should report this strike and not a
        // sound from before it.
        sound.Heard();
        ResolveWeaponHit(enemy, s.guard);
        EXPECT_EQ(enemy->hp, s.hpAfter);
        EXPECT_EQ(sound.Heard(), s.sound);
        const CObject* spark = nullptr;
        for (const CObject& o : g_Objects)
            if (o.kind == KIND_HIT_SPARK || o.kind == KIND_BIG_HIT_SPARK) spark = &o;
        if (s.spark == kNone) {
            EXPECT_EQ(spark, nullptr);
        } else {
            ASSERT_NE(spark, nullptr);
            EXPECT_EQ(spark->kind, s.spark);
            EXPECT_EQ(spark->x, 161u * 256);  // at the weapon's working position
            EXPECT_EQ(spark - g_Objects, 2);  // the spark took a slot before the weapon left
        }
        if (s.weaponStateAfter == -1) {
            EXPECT_NE(g_Objects[weaponSlot].kind, s.kind);
            const std::uint16_t left = s.kind == KIND_KNIFE  ? g_KnifeCount
                                       : s.kind == KIND_STAR ? g_StarCount
                                                             : g_CaltropCount;
            EXPECT_EQ(left, 1);
        } else {
            EXPECT_EQ(weapon->kind, s.kind);
            EXPECT_EQ(weapon->state, s.weaponStateAfter);
        }
        EXPECT_EQ(enemy->vx, 64);  // nothing but hp changes on the enemy
    }
}

// A knife takes 2 from the 2 hp left. The strike that brings hp to 0 sounds SE_BEAT in place of
// SE_HIT2.
TEST_F(WeaponStrikeTest, TheLastHitSoundsTheBeat) {
    gamecore::SoundProbe sound(folder.Path(), {SE_HIT1, SE_HIT2, SE_BEAT});
    ASSERT_TRUE(sound.Ready());
    CObject* enemy = PlaceEnemy();
    enemy->hp = 2;
    g_KnifeCount = 1;
    PlaceWeapon(kStrikes[0], 110);
    ResolveWeaponHit(enemy, GUARD_NONE);
    EXPECT_EQ(enemy->hp, 0);
    EXPECT_EQ(sound.Heard(), SE_BEAT);
    EXPECT_EQ(g_KnifeCount, 0);
}

TEST_F(WeaponStrikeTest, AnOffScreenEnemyIsStruckSilentlyButArmourAlwaysSounds) {
    gamecore::SoundProbe sound(folder.Path(), {SE_HIT1, SE_GUARD2});
    ASSERT_TRUE(sound.Ready());
    CObject* enemy = PlaceEnemy();
    // The view is 320 pixels wide, so 352 lies beyond its right edge.
    enemy->screenX = 352;
    PlaceWeapon(kStrikes[3], 110);  // a star
    ResolveWeaponHit(enemy, GUARD_NONE);
    EXPECT_EQ(enemy->hp, 2);
    EXPECT_EQ(sound.Heard(), -1);
    // The star was used up by the first strike, which leaves the knife as the only weapon to be
    // found.
    PlaceWeapon(kStrikes[17], 110);  // a knife on armour
    ResolveWeaponHit(enemy, GUARD_ARMOR);
    EXPECT_EQ(sound.Heard(), SE_GUARD2);
}

// Armour and full guard store the enemy in the weapon's link2, while the front guard leaves it
// null. That link decides what a second contact does.
TEST_F(WeaponStrikeTest, BouncesTurnTheWeaponAndArmourRemembersTheEnemy) {
    for (std::uint16_t guard : {GUARD_FRONT, GUARD_ARMOR, GUARD_FULL}) {
        SCOPED_TRACE(guard);
        gamecore::ResetGameGlobals();
        CObject* enemy = PlaceEnemy();
        // Only the fields that PlaceWeapon reads matter here; the outcome fields are filled with 0
        // and not checked.
        const Strike flying = {"", guard, KIND_CALTROP, 1, false, -200, 0, 0, 0, 0};
        CObject* w = PlaceWeapon(flying, 110);
        const std::uint32_t nextX = w->nextX, nextY = w->nextY;
        ResolveWeaponHit(enemy, guard);
        EXPECT_EQ(w->vx, -512);
        // The bounce moves the weapon at once by the enemy's speed of 64 and its own turned speed
        // of -512: 41216 + 64 - 512 = 40768.
        EXPECT_EQ(w->nextX, nextX + 64 - 512);
        EXPECT_EQ(w->nextY, nextY - 200);
        EXPECT_EQ(w->state, 1);
        EXPECT_EQ(w->facing, 1);
        EXPECT_EQ(w->link2, guard == GUARD_FRONT ? nullptr : enemy);
        // A second contact: armour remembers the enemy and lets the caltrop pass; the front
        // guard keeps no memory, and the turned caltrop now comes from behind.
        ResolveWeaponHit(enemy, guard);
        if (guard == GUARD_FRONT) {
            EXPECT_EQ(enemy->hp, 2);
            EXPECT_EQ(w->kind, KIND_NONE);
        } else {
            EXPECT_EQ(enemy->hp, 3);
            EXPECT_EQ(w->vx, -512);
        }
    }
}

TEST_F(WeaponStrikeTest, ACaltropAboveTheEnemysFeetIsKnockedUp) {
    for (std::uint16_t guard : {GUARD_ARMOR, GUARD_FULL}) {
        SCOPED_TRACE(guard);
        gamecore::ResetGameGlobals();
        CObject* enemy = PlaceEnemy();
        const Strike flying = {"", guard, KIND_CALTROP, 1, false, 100, 0, 0, 0, 0};
        CObject* w = PlaceWeapon(flying, 99);  // enemy y 120: 120 - 20 > 99
        ResolveWeaponHit(enemy, guard);
        // Unlike a bounce, the knock stops all sideways movement and throws the caltrop up at 384
        // / 256 = 1.5 pixels. State 4 has no further effect on these two guards, as the table's
        // knocked-up rows show, and no enemy is remembered.
        EXPECT_EQ(w->vx, 0);
        EXPECT_EQ(w->vy, -384);
        EXPECT_EQ(w->state, 4);
        EXPECT_EQ(w->link2, nullptr);
    }
}

TEST_F(WeaponStrikeTest, OnlyTheFirstWeaponInSlotOrderActsAndSpentWeaponsAreIgnored) {
    CObject* enemy = PlaceEnemy();
    // A knife in state 4 and a star in state 2 have already been turned away. Both overlap the
    // enemy and hold lower slots than the live stars, so they would be found first if their state
    // were not checked.
    CObject* knocked = PlaceWeapon({"", 0, KIND_KNIFE, 4, false, 0, 0, 0, 0, 0}, 110);
    CObject* dropping = PlaceWeapon({"", 0, KIND_STAR, 2, false, 0, 0, 0, 0, 0}, 110);
    EXPECT_EQ(FindWeaponHit(enemy), nullptr);
    CObject* first = PlaceWeapon(kStrikes[3], 110);
    CObject* second = PlaceWeapon(kStrikes[3], 110);
    EXPECT_EQ(FindWeaponHit(enemy), first);
    ResolveWeaponHit(enemy, GUARD_NONE);
    EXPECT_EQ(enemy->hp, 2);
    // One call handles one weapon; the second star overlaps too but waits for a later call.
    EXPECT_EQ(second->kind, KIND_STAR);
    EXPECT_EQ(knocked->state, 4);
    EXPECT_EQ(dropping->state, 2);
}

TEST_F(WeaponStrikeTest, AFullPoolMeansNoSparkButTheHitStillCounts) {
    CObject* enemy = PlaceEnemy();
    CObject* w = PlaceWeapon(kStrikes[3], 110);
    // Fills the remaining slots with objects that are no weapons, until SpawnObject returns null.
    while (SpawnObject(1, 1, KIND_UNUSED200) != nullptr) {
    }
    g_StarCount = 1;
    ResolveWeaponHit(enemy, GUARD_NONE);
    EXPECT_EQ(enemy->hp, 2);
    EXPECT_EQ(w->kind, KIND_NONE);
    EXPECT_EQ(g_StarCount, 0);
    // The star's slot does become free, but only after the spark was asked for, so the spark is
    // lost and not put there later.
    EXPECT_EQ(FindObject(KIND_HIT_SPARK), nullptr);
}

}  // namespace
