// What each of the player's weapons does to each small enemy by its guard, thrown from the
// front and from behind, and the death that follows the last point.
#include "enemy_fixture.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/state.h"

namespace enemytest {
namespace {

// Told apart by the weapon's fate: one that hurts gives up its object's kind, a guarded one keeps
// it.
enum class Outcome { kHurt, kGuarded };

struct Strike {
    const char* what;
    std::uint16_t kind;
    std::uint16_t weapon;
    bool fromBehind;
    Outcome outcome;
    std::int16_t hpAfter;
    std::uint16_t dyingState;  // the state it is in when hpAfter is 0
};

// Paired rows show the guards: the shield turns a knife only from the front, the armor from both
// sides. A knife takes a patroller to 0 where a star leaves 1.
constexpr Strike kStrikes[] = {
    {"walker/knife", KIND_WALKER, WEAPON_KNIFE, false, Outcome::kHurt, 0, 3},
    {"walker/star", KIND_WALKER, WEAPON_STAR, false, Outcome::kHurt, 0, 3},
    {"walker/caltrop", KIND_WALKER, WEAPON_CALTROP, false, Outcome::kHurt, 0, 3},
    {"patroller/knife", KIND_PATROLLER, WEAPON_KNIFE, false, Outcome::kHurt, 0, 3},
    {"patroller/star", KIND_PATROLLER, WEAPON_STAR, false, Outcome::kHurt, 1, 0},
    {"patroller/caltrop in flight", KIND_PATROLLER, WEAPON_CALTROP, false, Outcome::kHurt, 1, 0},
    {"shield/knife", KIND_SHIELD_PATROLLER, WEAPON_KNIFE, false, Outcome::kGuarded, 2, 0},
    {"shield/star", KIND_SHIELD_PATROLLER, WEAPON_STAR, false, Outcome::kGuarded, 2, 0},
    {"shield/caltrop", KIND_SHIELD_PATROLLER, WEAPON_CALTROP, false, Outcome::kGuarded, 2, 0},
    {"shield/knife from behind", KIND_SHIELD_PATROLLER, WEAPON_KNIFE, true, Outcome::kHurt, 0, 3},
    {"shield/star from behind", KIND_SHIELD_PATROLLER, WEAPON_STAR, true, Outcome::kHurt, 1, 0},
    {"armor/knife", KIND_ARMOR_PATROLLER, WEAPON_KNIFE, false, Outcome::kGuarded, 2, 0},
    {"armor/knife from behind", KIND_ARMOR_PATROLLER, WEAPON_KNIFE, true, Outcome::kGuarded, 2, 0},
    {"armor/star", KIND_ARMOR_PATROLLER, WEAPON_STAR, false, Outcome::kGuarded, 2, 0},
    {"armor/caltrop in flight", KIND_ARMOR_PATROLLER, WEAPON_CALTROP, false, Outcome::kGuarded, 2,
     0},
    {"flyer/star", KIND_FLYER, WEAPON_STAR, false, Outcome::kHurt, 0, 2},
    {"flyer/knife", KIND_FLYER2, WEAPON_KNIFE, false, Outcome::kHurt, 0, 2},
    {"crawler/knife", KIND_CRAWLER, WEAPON_KNIFE, false, Outcome::kHurt, 0, 2},
    {"hopper/knife", KIND_HOPPER_IN_PLACE, WEAPON_KNIFE, false, Outcome::kHurt, 0, 2},
    {"hopper/star", KIND_HOPPER_CHASER, WEAPON_STAR, false, Outcome::kHurt, 1, 0},
};

// Whatever is neither knife nor star counts as a caltrop, so pass only those three weapons.
std::uint16_t WeaponKind(std::uint16_t weapon) {
    return weapon == WEAPON_KNIFE ? KIND_KNIFE : weapon == WEAPON_STAR ? KIND_STAR : KIND_CALTROP;
}

class GuardTest : public EnemyTest {};

TEST_F(GuardTest, EachWeaponByGuardFromTheFrontAndFromBehind) {
    for (const Strike& s : kStrikes) {
        SCOPED_TRACE(s.what);
        // One test body runs the whole table, so each row sets up its globals, map and player
        // afresh.
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        g_PlayerMaxHp = 4;
        map = gamecore::FixtureMap(kWidth, kHeight);
        // From the front the enemy comes at the player; from behind it walks away ahead of it.
        StandPlayer(s.fromBehind ? 320 : 100);
        FixCamera(0, kViewTop);
        // A frame of left turns the player from 320 towards the place at 250 where the enemy will
        // spawn.
        if (s.fromBehind) Frame(playertest::kLeft);
        const std::uint32_t at = s.fromBehind ? 250 : 170;
        // A flyer swings down from 32 px above its home: home it at the player's feet.
        const bool flyer = s.kind == KIND_FLYER || s.kind == KIND_FLYER2;
        // With kGround at 256 a flyer's home is 284, so its swing starts at 252, level with the
        // weapons thrown from the floor.
        CObject* enemy = Spawn(s.kind, at, flyer ? kGround + 28 : kGround);
        // KIND_FLYER2 needs both frames: the first only installs its body, the second initialises
        // it.
        Frames(2);
        player->param3 = s.weapon;
        Keys throwKeys = s.fromBehind ? playertest::kLeft : kNone;
        throwKeys.b = true;
        // A single frame instead of Throw, so the weapon's speed and state are recorded before it
        // moves further.
        Frame(throwKeys);
        CObject* weapon = FindObject(WeaponKind(s.weapon));
        ASSERT_NE(weapon, nullptr);
        const std::uint16_t state = weapon->state == 0 ? 1 : weapon->state;
        const std::int16_t vx = weapon->vx;
        const std::int16_t hp = enemy->hp;
        // A guarded hit leaves hp alone, so a change in the weapon counts as well. The XOR is
        // negative when the two speeds differ in sign: 5 ^ -3 is -8. A weapon that started with no
        // horizontal speed is left out of that test.
        auto struck = [&] {
            return enemy->hp != hp || weapon->kind != WeaponKind(s.weapon) ||
                   weapon->state != state || (vx != 0 && (weapon->vx ^ vx) < 0);
        };
        // Stops on the frame of contact, so hp shows one strike. A result of 60 is taken as a
        // miss.
        const int frames = FramesUntil(struck, 60);
        ASSERT_LT(frames, 60) << "the weapon never met the enemy";
        EXPECT_EQ(enemy->hp, s.hpAfter);
        if (s.outcome == Outcome::kHurt) {
            EXPECT_NE(weapon->kind, WeaponKind(s.weapon));  // used up on the enemy
        } else {
            EXPECT_EQ(weapon->kind, WeaponKind(s.weapon));  // turned away
        }
        // A beaten enemy must be harmless at once, while a survivor must still hurt the player.
        if (s.hpAfter == 0) {
            EXPECT_EQ(enemy->state, s.dyingState);
            EXPECT_EQ(enemy->hitClass, HIT_NONE);
        } else {
            EXPECT_EQ(enemy->hitClass, HIT_HARMFUL);
        }
    }
}

TEST_F(GuardTest, AWalkerLeapingUpFastCannotBeHit) {
    StandPlayer(100);
    FixCamera(0, kViewTop);
    CObject* o = Spawn(KIND_WALKER, 150);
    Frame();
    // The leap is forced by hand, since a walker on the floor does not jump by itself.
    o->airState = 1;
    o->vy = -1088;
    player->param3 = WEAPON_STAR;
    Frame(playertest::kB);
    CObject* star = FindObject(KIND_STAR);
    ASSERT_NE(star, nullptr);
    // The star crosses the rising walker and flies on.
    const int frames = FramesUntil([&] { return o->vy >= -256; }, 60);
    EXPECT_GT(frames, 5);
    EXPECT_EQ(o->hp, 1);
}

}  // namespace
}  // namespace enemytest
