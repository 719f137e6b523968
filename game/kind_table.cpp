#include "game/kind_table.h"

#include <cstdint>

#include "game/objects/bosses.h"
#include "game/objects/divers.h"
#include "game/objects/effects.h"
#include "game/objects/enemies.h"
#include "game/objects/ink_shooters.h"
#include "game/objects/player.h"
#include "game/objects/throwers.h"
#include "game/objects/weapons.h"

namespace {

struct KindRange {
    std::uint16_t first;
    std::uint16_t last;
    ObjectCallback update;
    ObjectCallback draw;
};

constexpr ObjectCallback U_EMPTY = UpdateNone;
constexpr ObjectCallback D_EMPTY = DrawNone;
constexpr ObjectCallback U_STUB = UpdatePendingStub;
constexpr ObjectCallback D_STUB = DrawPendingStub;

// Every kind with behaviour, in kind order; the kinds not listed have none.
constexpr KindRange kKindRanges[] = {
    {KIND_PLAYER, KIND_PLAYER, UpdatePlayer, DrawPlayer},
    {KIND_KNIFE, KIND_KNIFE, UpdateKnife, DrawKnife},
    {KIND_STAR, KIND_STAR, UpdateStar, DrawStar},
    {KIND_CALTROP, KIND_CALTROP, UpdateCaltrop, DrawCaltrop},
    {KIND_WALKER, KIND_WALKER, UpdateWalker, DrawWalker},
    {KIND_PATROLLER, KIND_PATROLLER, UpdatePatroller, DrawPatroller},
    {KIND_FLYER, KIND_FLYER, UpdateFlyer, DrawFlyer},
    {KIND_SHIELD_PATROLLER, KIND_SHIELD_PATROLLER, UpdateShieldPatroller, DrawShieldPatroller},
    {KIND_ARMOR_PATROLLER, KIND_ARMOR_PATROLLER, UpdateArmorPatroller, DrawArmorPatroller},
    {KIND_FLYER2, KIND_FLYER2, InitFlyer2, DrawFlyer2},
    {KIND_DOOR11, KIND_DOOR34, U_STUB, D_EMPTY},
    {KIND_DOOR38, KIND_DOOR38, U_STUB, D_STUB},
    {KIND_DOOR39, KIND_DOOR39, U_STUB, D_EMPTY},
    {KIND_CRAWLER, KIND_CRAWLER, UpdateCrawler, DrawCrawler},
    {KIND_DOOR45, KIND_DOOR46, U_STUB, D_EMPTY},
    {KIND_GOAL, KIND_GOAL, U_STUB, D_STUB},
    {KIND_RAIL_PLATFORM_S, KIND_SINKING_PLATFORM_L, U_STUB, D_STUB},
    {KIND_MARKER, KIND_MARKER, U_STUB, D_EMPTY},
    {KIND_STATIC_PLATFORM_S, KIND_WIDE_PUSH_ZONE_LEFT, U_STUB, D_STUB},
    {KIND_WALL_KNIFE, KIND_WALL_KNIFE, UpdateWallKnife, DrawWallKnife},
    {KIND_ENEMY_KNIFE, KIND_ENEMY_KNIFE, UpdateEnemyKnife, DrawEnemyKnife},
    {KIND_ENEMY_STAR, KIND_ENEMY_STAR, UpdateEnemyStar, DrawEnemyStar},
    {KIND_ENEMY_CALTROP, KIND_ENEMY_CALTROP, UpdateEnemyCaltrop, DrawEnemyCaltrop},
    {KIND_BUBBLE, KIND_BUBBLE, UpdateBubble, DrawBubble},
    {KIND_HIT_SPARK, KIND_HIT_SPARK, UpdateHitSpark, DrawHitSpark},
    {KIND_BIG_HIT_SPARK, KIND_BIG_HIT_SPARK, UpdateBigHitSpark, DrawBigHitSpark},
    {KIND_HAZARD_NARROW, KIND_HAZARD_NARROW, InitHazardNarrow, DrawHazardNarrow},
    {KIND_HAZARD_WIDE, KIND_HAZARD_WIDE, InitHazardWide, DrawHazardWide},
    {KIND_BOSS_STAGE1, KIND_BOSS_STAGE1, InitBossStage1, InitDrawBossStage1},
    {KIND_BOSS_STAGE2, KIND_BOSS_STAGE2, InitBossStage2, InitDrawBossStage2},
    {KIND_BOSS_STAGE4, KIND_BOSS_STAGE4, InitBossStage4, InitDrawBossStage4},
    {KIND_JUMPING_BOSS, KIND_JUMPING_BOSS, InitJumpingBoss, InitDrawJumpingBoss},
    {KIND_BOSS_STAGE7, KIND_BOSS_STAGE7, InitBossStage7, InitDrawBossStage7},
    {KIND_BOSS_STAGE10, KIND_BOSS_STAGE10, InitBossStage10, InitDrawBossStage10},
    {KIND_SUMMONER_BOSS, KIND_SUMMONER_BOSS, InitSummonerBoss, InitDrawSummonerBoss},
    {KIND_FINAL_BOSS, KIND_FINAL_BOSS, U_STUB, D_STUB},
    {KIND_BOX_HEART, KIND_EXTRA_LIFE, U_STUB, D_STUB},
    {KIND_ENDING, KIND_ENDING, U_STUB, D_STUB},
    {KIND_HOPPER_IN_PLACE, KIND_HOPPER_IN_PLACE, InitHopperInPlace, DrawHopper},
    {KIND_HOPPER_FORWARD, KIND_HOPPER_FORWARD, InitHopperForward, InitDrawHopperForward},
    {KIND_HOPPER_CHASER, KIND_HOPPER_CHASER, InitHopperChaser, InitDrawHopperChaser},
    {KIND_INK_SHOOTER_LEFT, KIND_INK_SHOOTER_LEFT, InitInkShooterLeft, InitDrawInkShooterLeft},
    {KIND_INK_SHOOTER_RIGHT, KIND_INK_SHOOTER_RIGHT, InitInkShooterRight, InitDrawInkShooterRight},
    {KIND_INK_SHOOTER_UP, KIND_INK_SHOOTER_UP, InitInkShooterUp, InitDrawInkShooterUp},
    {KIND_INK_SHOOTER_LEFT_ALT, KIND_INK_SHOOTER_LEFT_ALT, InitInkShooterLeftAlt,
     InitDrawInkShooterLeftAlt},
    {KIND_INK_SHOOTER_RIGHT_ALT, KIND_INK_SHOOTER_RIGHT_ALT, InitInkShooterRightAlt,
     InitDrawInkShooterRightAlt},
    {KIND_INK_SHOOTER_UP_ALT, KIND_INK_SHOOTER_UP_ALT, InitInkShooterUpAlt,
     InitDrawInkShooterUpAlt},
    {KIND_INK_SHOT, KIND_INK_SHOT, UpdateInkShot, DrawInkShot},
    {KIND_DIVER, KIND_DIVER, UpdateDiver, DrawDiver},
    {KIND_HOP_THROWER, KIND_HOP_THROWER, InitHopThrower, InitDrawHopThrower},
    {KIND_WALK_THROWER, KIND_WALK_THROWER, InitWalkThrower, InitDrawWalkThrower},
    {KIND_TIMER_SWITCH_FLOOR_120, KIND_TIMER_SWITCH_CEILING_240, U_STUB, D_STUB},
    {KIND_LURKER_ASLEEP, KIND_LURKER_ASLEEP, InitLurkerAsleep, InitDrawLurkerAsleep},
    {KIND_LURKER, KIND_LURKER, InitLurker, InitDrawLurker},
    {KIND_ERASER, KIND_ERASER, U_STUB, D_EMPTY},
    {KIND_LIGHT_SWITCH_FLOOR_120, KIND_LIGHT_SWITCH_CEILING_240, U_STUB, D_STUB},
    {KIND_DARKNESS_ON_ZONE, KIND_BACKGROUND_ZONE12, U_STUB, D_EMPTY},
    {KIND_HEAVY_THROWER, KIND_HEAVY_THROWER, InitHeavyThrower, InitDrawHeavyThrower},
    {KIND_PARADE_HERO, KIND_DROPPED_PIECE, U_STUB, D_STUB},
};

template <bool kUpdate>
constexpr std::array<ObjectCallback, KIND_COUNT> BuildTable() {
    std::array<ObjectCallback, KIND_COUNT> table{};
    for (auto& entry : table) entry = kUpdate ? U_EMPTY : D_EMPTY;
    for (const KindRange& range : kKindRanges) {
        for (unsigned kind = range.first; kind <= range.last; ++kind)
            table[kind] = kUpdate ? range.update : range.draw;
    }
    return table;
}

}  // namespace

void UpdateNone(CObject*) {}
void DrawNone(CObject*) {}

void UpdatePendingStub(CObject* object) {
    object->update = UpdateNone;
}
void DrawPendingStub(CObject* object) {
    object->draw = DrawNone;
}

constinit const std::array<ObjectCallback, KIND_COUNT> g_UpdateTable = BuildTable<true>();
constinit const std::array<ObjectCallback, KIND_COUNT> g_DrawTable = BuildTable<false>();
