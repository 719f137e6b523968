/*
 * Builds, at compile time, the two tables that give each object kind its update and its draw
 * function. The rows of kKindRanges are the single source for both: BuildTable first fills a table
 * with the do-nothing function and then lays the rows over it, once for updates and once for
 * draws. A kind without a row therefore does nothing and shows nothing, without any error, which
 * is the first thing to check when a new kind seems dead. The finished tables are indexed directly
 * by kind and do not change while the program runs.
 */
#include "game/kind_table.h"

#include <cstdint>

#include "game/objects/bosses.h"
#include "game/objects/divers.h"
#include "game/objects/doors.h"
#include "game/objects/effects.h"
#include "game/objects/ending.h"
#include "game/objects/enemies.h"
#include "game/objects/final_boss.h"
#include "game/objects/ink_shooters.h"
#include "game/objects/items.h"
#include "game/objects/platforms.h"
#include "game/objects/player.h"
#include "game/objects/push_zones.h"
#include "game/objects/switches.h"
#include "game/objects/throwers.h"
#include "game/objects/weapons.h"
#include "game/objects/zones.h"

namespace {

// One row gives a pair of functions to a run of kinds, both ends included. Each row below names
// the same kind twice and so covers a single entry, but a row with first 5 and last 7 would fill
// entries 5, 6 and 7. A row whose first is greater than its last fills nothing and leaves those
// kinds empty.
struct KindRange {
    std::uint16_t first;
    std::uint16_t last;
    // Many rows name an Init function here. It is then the function reached through the table for
    // that kind, every time the table is consulted. As both tables are const, it cannot pass the
    // work on to another function by changing its entry.
    ObjectCallback update;
    // Chosen independently of the update function: some rows pair an Init update with an ordinary
    // draw, as KIND_FLYER2 does, while others have an InitDraw function as well. Changing one
    // column does not require changing the other.
    ObjectCallback draw;
};

// No row names this one; it reaches the update table only through the fill in BuildTable. A kind
// that needs a row just for drawing can use it in the update column.
constexpr ObjectCallback U_EMPTY = UpdateNone;
// Used by rows for kinds that act but draw nothing themselves, such as most doors, the marker, the
// eraser and the water and background zones. It is spelled out there because a row always sets
// both columns.
constexpr ObjectCallback D_EMPTY = DrawNone;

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
    {KIND_DOOR11, KIND_DOOR11, UpdateDoor11, D_EMPTY},
    {KIND_DOOR12, KIND_DOOR12, UpdateDoor12, D_EMPTY},
    {KIND_DOOR13, KIND_DOOR13, UpdateDoor13, D_EMPTY},
    {KIND_DOOR14, KIND_DOOR14, UpdateDoor14, D_EMPTY},
    {KIND_DOOR15, KIND_DOOR15, UpdateDoor15, D_EMPTY},
    {KIND_DOOR16, KIND_DOOR16, UpdateDoor16, D_EMPTY},
    {KIND_DOOR17, KIND_DOOR17, UpdateDoor17, D_EMPTY},
    {KIND_DOOR18, KIND_DOOR18, UpdateDoor18, D_EMPTY},
    {KIND_DOOR19, KIND_DOOR19, UpdateDoor19, D_EMPTY},
    {KIND_DOOR20, KIND_DOOR20, UpdateDoor20, D_EMPTY},
    {KIND_DOOR21, KIND_DOOR21, UpdateDoor21, D_EMPTY},
    {KIND_DOOR22, KIND_DOOR22, UpdateDoor22, D_EMPTY},
    {KIND_DOOR23, KIND_DOOR23, UpdateDoor23, D_EMPTY},
    {KIND_DOOR24, KIND_DOOR24, UpdateDoor24, D_EMPTY},
    {KIND_DOOR25, KIND_DOOR25, UpdateDoor25, D_EMPTY},
    {KIND_DOOR26, KIND_DOOR26, UpdateDoor26, D_EMPTY},
    {KIND_DOOR27, KIND_DOOR27, UpdateDoor27, D_EMPTY},
    {KIND_DOOR28, KIND_DOOR28, UpdateDoor28, D_EMPTY},
    {KIND_DOOR29, KIND_DOOR29, UpdateDoor29, D_EMPTY},
    {KIND_DOOR30, KIND_DOOR30, UpdateDoor30, D_EMPTY},
    {KIND_DOOR31, KIND_DOOR31, UpdateDoor31, D_EMPTY},
    {KIND_DOOR32, KIND_DOOR32, UpdateDoor32, D_EMPTY},
    {KIND_DOOR33, KIND_DOOR33, UpdateDoor33, D_EMPTY},
    {KIND_DOOR34, KIND_DOOR34, UpdateDoor34, D_EMPTY},
    {KIND_DOOR38, KIND_DOOR38, UpdateDoor38, DrawDoor38},
    {KIND_DOOR39, KIND_DOOR39, UpdateDoor39, D_EMPTY},
    {KIND_CRAWLER, KIND_CRAWLER, UpdateCrawler, DrawCrawler},
    {KIND_DOOR45, KIND_DOOR45, UpdateDoor45, D_EMPTY},
    {KIND_DOOR46, KIND_DOOR46, UpdateDoor46, D_EMPTY},
    {KIND_GOAL, KIND_GOAL, UpdateGoal, DrawGoal},
    {KIND_RAIL_PLATFORM_S, KIND_RAIL_PLATFORM_S, UpdateRailPlatformS, DrawRailPlatformS},
    {KIND_RAIL_PLATFORM_M, KIND_RAIL_PLATFORM_M, UpdateRailPlatformM, DrawRailPlatformM},
    {KIND_RAIL_PLATFORM_L, KIND_RAIL_PLATFORM_L, UpdateRailPlatformL, DrawRailPlatformL},
    {KIND_SINKING_PLATFORM_S, KIND_SINKING_PLATFORM_S, UpdateSinkingPlatformS,
     DrawSinkingPlatformS},
    {KIND_SINKING_PLATFORM_M, KIND_SINKING_PLATFORM_M, UpdateSinkingPlatformM,
     DrawSinkingPlatformM},
    {KIND_SINKING_PLATFORM_L, KIND_SINKING_PLATFORM_L, UpdateSinkingPlatformL,
     DrawSinkingPlatformL},
    {KIND_MARKER, KIND_MARKER, UpdateMarker, D_EMPTY},
    {KIND_STATIC_PLATFORM_S, KIND_STATIC_PLATFORM_S, UpdateStaticPlatformS, DrawStaticPlatformS},
    {KIND_STATIC_PLATFORM_M, KIND_STATIC_PLATFORM_M, UpdateStaticPlatformM, DrawStaticPlatformM},
    {KIND_STATIC_PLATFORM_L, KIND_STATIC_PLATFORM_L, UpdateStaticPlatformL, DrawStaticPlatformL},
    {KIND_SLIDING_PLATFORM_S, KIND_SLIDING_PLATFORM_S, UpdateSlidingPlatformS,
     DrawSlidingPlatformS},
    {KIND_SLIDING_PLATFORM_M, KIND_SLIDING_PLATFORM_M, UpdateSlidingPlatformM,
     DrawSlidingPlatformM},
    {KIND_SLIDING_PLATFORM_L, KIND_SLIDING_PLATFORM_L, UpdateSlidingPlatformL,
     DrawSlidingPlatformL},
    {KIND_LIFT_PLATFORM_S, KIND_LIFT_PLATFORM_S, UpdateLiftPlatformS, DrawLiftPlatformS},
    {KIND_LIFT_PLATFORM_M, KIND_LIFT_PLATFORM_M, UpdateLiftPlatformM, DrawLiftPlatformM},
    {KIND_LIFT_PLATFORM_L, KIND_LIFT_PLATFORM_L, UpdateLiftPlatformL, DrawLiftPlatformL},
    {KIND_PUSH_ZONE_RIGHT, KIND_PUSH_ZONE_RIGHT, UpdatePushZoneRight, DrawPushZoneRight},
    {KIND_PUSH_ZONE_LEFT, KIND_PUSH_ZONE_LEFT, UpdatePushZoneLeft, DrawPushZoneLeft},
    {KIND_WIDE_PUSH_ZONE_RIGHT, KIND_WIDE_PUSH_ZONE_RIGHT, UpdateWidePushZoneRight,
     DrawWidePushZoneRight},
    {KIND_WIDE_PUSH_ZONE_LEFT, KIND_WIDE_PUSH_ZONE_LEFT, UpdateWidePushZoneLeft,
     DrawWidePushZoneLeft},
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
    {KIND_FINAL_BOSS, KIND_FINAL_BOSS, InitFinalBoss, InitDrawFinalBoss},
    {KIND_BOX_HEART, KIND_BOX_HEART, UpdateBoxHeart, DrawBoxHeart},
    {KIND_BOX_FULL_HEAL, KIND_BOX_FULL_HEAL, UpdateBoxFullHeal, DrawBoxFullHeal},
    {KIND_BOX_HEART_CONTAINER, KIND_BOX_HEART_CONTAINER, UpdateBoxHeartContainer,
     DrawBoxHeartContainer},
    {KIND_BOX_EXTRA_LIFE, KIND_BOX_EXTRA_LIFE, UpdateBoxExtraLife, DrawBoxExtraLife},
    {KIND_BOX_TRAP, KIND_BOX_TRAP, UpdateBoxTrap, DrawBoxTrap},
    {KIND_HEART, KIND_HEART, UpdateHeart, DrawHeart},
    {KIND_FULL_HEAL, KIND_FULL_HEAL, UpdateFullHeal, DrawFullHeal},
    {KIND_HEART_CONTAINER, KIND_HEART_CONTAINER, UpdateHeartContainer, DrawHeartContainer},
    {KIND_EXTRA_LIFE, KIND_EXTRA_LIFE, UpdateExtraLife, DrawExtraLife},
    {KIND_ENDING, KIND_ENDING, UpdateEnding, DrawEnding},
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
    {KIND_TIMER_SWITCH_FLOOR_120, KIND_TIMER_SWITCH_FLOOR_120, InitTimerSwitchFloor120,
     InitDrawTimerSwitchFloor120},
    {KIND_TIMER_SWITCH_FLOOR_180, KIND_TIMER_SWITCH_FLOOR_180, InitTimerSwitchFloor180,
     InitDrawTimerSwitchFloor180},
    {KIND_TIMER_SWITCH_FLOOR_240, KIND_TIMER_SWITCH_FLOOR_240, InitTimerSwitchFloor240,
     InitDrawTimerSwitchFloor240},
    {KIND_SWITCH_BLOCK, KIND_SWITCH_BLOCK, UpdateSwitchBlock, DrawSwitchBlock},
    {KIND_LURKER_ASLEEP, KIND_LURKER_ASLEEP, InitLurkerAsleep, InitDrawLurkerAsleep},
    {KIND_LURKER, KIND_LURKER, InitLurker, InitDrawLurker},
    {KIND_TIMER_SWITCH_LEFT_120, KIND_TIMER_SWITCH_LEFT_120, InitTimerSwitchLeft120,
     InitDrawTimerSwitchLeft120},
    {KIND_TIMER_SWITCH_LEFT_180, KIND_TIMER_SWITCH_LEFT_180, InitTimerSwitchLeft180,
     InitDrawTimerSwitchLeft180},
    {KIND_TIMER_SWITCH_LEFT_240, KIND_TIMER_SWITCH_LEFT_240, InitTimerSwitchLeft240,
     InitDrawTimerSwitchLeft240},
    {KIND_TIMER_SWITCH_RIGHT_120, KIND_TIMER_SWITCH_RIGHT_120, InitTimerSwitchRight120,
     InitDrawTimerSwitchRight120},
    {KIND_TIMER_SWITCH_RIGHT_180, KIND_TIMER_SWITCH_RIGHT_180, InitTimerSwitchRight180,
     InitDrawTimerSwitchRight180},
    {KIND_TIMER_SWITCH_RIGHT_240, KIND_TIMER_SWITCH_RIGHT_240, InitTimerSwitchRight240,
     InitDrawTimerSwitchRight240},
    {KIND_TIMER_SWITCH_CEILING_120, KIND_TIMER_SWITCH_CEILING_120, InitTimerSwitchCeiling120,
     InitDrawTimerSwitchCeiling120},
    {KIND_TIMER_SWITCH_CEILING_180, KIND_TIMER_SWITCH_CEILING_180, InitTimerSwitchCeiling180,
     InitDrawTimerSwitchCeiling180},
    {KIND_TIMER_SWITCH_CEILING_240, KIND_TIMER_SWITCH_CEILING_240, InitTimerSwitchCeiling240,
     InitDrawTimerSwitchCeiling240},
    {KIND_ERASER, KIND_ERASER, UpdateEraser, D_EMPTY},
    {KIND_LIGHT_SWITCH_FLOOR_120, KIND_LIGHT_SWITCH_FLOOR_120, InitLightSwitchFloor120,
     InitDrawLightSwitchFloor120},
    {KIND_LIGHT_SWITCH_FLOOR_180, KIND_LIGHT_SWITCH_FLOOR_180, InitLightSwitchFloor180,
     InitDrawLightSwitchFloor180},
    {KIND_LIGHT_SWITCH_FLOOR_240, KIND_LIGHT_SWITCH_FLOOR_240, InitLightSwitchFloor240,
     InitDrawLightSwitchFloor240},
    {KIND_LIGHT_SWITCH_LEFT_120, KIND_LIGHT_SWITCH_LEFT_120, InitLightSwitchLeft120,
     InitDrawLightSwitchLeft120},
    {KIND_LIGHT_SWITCH_LEFT_180, KIND_LIGHT_SWITCH_LEFT_180, InitLightSwitchLeft180,
     InitDrawLightSwitchLeft180},
    {KIND_LIGHT_SWITCH_LEFT_240, KIND_LIGHT_SWITCH_LEFT_240, InitLightSwitchLeft240,
     InitDrawLightSwitchLeft240},
    {KIND_LIGHT_SWITCH_RIGHT_120, KIND_LIGHT_SWITCH_RIGHT_120, InitLightSwitchRight120,
     InitDrawLightSwitchRight120},
    {KIND_LIGHT_SWITCH_RIGHT_180, KIND_LIGHT_SWITCH_RIGHT_180, InitLightSwitchRight180,
     InitDrawLightSwitchRight180},
    {KIND_LIGHT_SWITCH_RIGHT_240, KIND_LIGHT_SWITCH_RIGHT_240, InitLightSwitchRight240,
     InitDrawLightSwitchRight240},
    {KIND_LIGHT_SWITCH_CEILING_120, KIND_LIGHT_SWITCH_CEILING_120, InitLightSwitchCeiling120,
     InitDrawLightSwitchCeiling120},
    {KIND_LIGHT_SWITCH_CEILING_180, KIND_LIGHT_SWITCH_CEILING_180, InitLightSwitchCeiling180,
     InitDrawLightSwitchCeiling180},
    {KIND_LIGHT_SWITCH_CEILING_240, KIND_LIGHT_SWITCH_CEILING_240, InitLightSwitchCeiling240,
     InitDrawLightSwitchCeiling240},
    {KIND_DARKNESS_ON_ZONE, KIND_DARKNESS_ON_ZONE, UpdateDarknessOnZone, D_EMPTY},
    {KIND_DARKNESS_OFF_ZONE, KIND_DARKNESS_OFF_ZONE, UpdateDarknessOffZone, D_EMPTY},
    {KIND_WATER_ENTRY, KIND_WATER_ENTRY, UpdateWaterEntry, D_EMPTY},
    {KIND_WATER_EXIT, KIND_WATER_EXIT, UpdateWaterExit, D_EMPTY},
    {KIND_BACKGROUND_ZONE1, KIND_BACKGROUND_ZONE1, InitBackgroundZone1, D_EMPTY},
    {KIND_BACKGROUND_ZONE2, KIND_BACKGROUND_ZONE2, InitBackgroundZone2, D_EMPTY},
    {KIND_BACKGROUND_ZONE3, KIND_BACKGROUND_ZONE3, InitBackgroundZone3, D_EMPTY},
    {KIND_BACKGROUND_ZONE4, KIND_BACKGROUND_ZONE4, InitBackgroundZone4, D_EMPTY},
    {KIND_BACKGROUND_ZONE5, KIND_BACKGROUND_ZONE5, InitBackgroundZone5, D_EMPTY},
    {KIND_BACKGROUND_ZONE6, KIND_BACKGROUND_ZONE6, InitBackgroundZone6, D_EMPTY},
    {KIND_BACKGROUND_ZONE7, KIND_BACKGROUND_ZONE7, InitBackgroundZone7, D_EMPTY},
    {KIND_BACKGROUND_ZONE8, KIND_BACKGROUND_ZONE8, InitBackgroundZone8, D_EMPTY},
    {KIND_BACKGROUND_ZONE9, KIND_BACKGROUND_ZONE9, InitBackgroundZone9, D_EMPTY},
    {KIND_BACKGROUND_ZONE10, KIND_BACKGROUND_ZONE10, InitBackgroundZone10, D_EMPTY},
    {KIND_BACKGROUND_ZONE11, KIND_BACKGROUND_ZONE11, InitBackgroundZone11, D_EMPTY},
    {KIND_BACKGROUND_ZONE12, KIND_BACKGROUND_ZONE12, InitBackgroundZone12, D_EMPTY},
    {KIND_HEAVY_THROWER, KIND_HEAVY_THROWER, InitHeavyThrower, InitDrawHeavyThrower},
    {KIND_PARADE_HERO, KIND_PARADE_HERO, InitParadeHero, DrawParadeHero},
    {KIND_PARADE_DARK_HERO, KIND_PARADE_DARK_HERO, InitParadeDarkHero, DrawParadeDarkHero},
    {KIND_PARADE_BOSS_FACE, KIND_PARADE_BOSS_FACE, InitParadeBossFace, DrawParadeBossFace},
    {KIND_DROPPED_PIECE, KIND_DROPPED_PIECE, UpdateDroppedPiece, DrawDroppedPiece},
};

// The flag picks the column: true builds the update table, false the draw table. Both versions
// walk the same rows, so a kind added or moved in kKindRanges changes in both tables together and
// the two cannot disagree about which kinds are covered. Being constexpr, the function can run
// entirely in the compiler, which the constinit tables below rely on.
template <bool kUpdate>
constexpr std::array<ObjectCallback, KIND_COUNT> BuildTable() {
    // The braces set every entry to null, so the array has a defined value before the loops write
    // to it. None of these nulls survives the next loop.
    std::array<ObjectCallback, KIND_COUNT> table{};
    // Fills all KIND_COUNT entries before any row is applied. This order matters: run after the
    // rows, it would wipe out their functions. Since no row holds a null either, a caller can call
    // the entry of any kind below KIND_COUNT without testing it first.
    for (auto& entry : table) entry = kUpdate ? U_EMPTY : D_EMPTY;
    // Rows are applied from top to bottom, so if two rows cover the same kind the later one wins,
    // without a warning. As long as no kinds overlap, the order of the rows has no effect on the
    // result and only helps the reader.
    for (const KindRange& range : kKindRanges) {
        // The counter is wider than the 16-bit bounds, so it can step past any value of last and
        // end the loop; a 16-bit counter would wrap from 65535 to 0. A row reaching KIND_COUNT or
        // beyond would write outside the array, which is not allowed in a constant expression, so
        // the build stops instead of damaging memory at run time.
        for (unsigned kind = range.first; kind <= range.last; ++kind)
            table[kind] = kUpdate ? range.update : range.draw;
    }
    return table;
}

}  // namespace

// Stands in for a missing update so that callers need no special case for idle kinds. U_EMPTY
// takes its address further up, which works because only the declaration is needed there.
void UpdateNone(CObject*) {}
// The drawing counterpart, kept apart from UpdateNone although both bodies are empty, so that each
// table is filled with a function of its own side.
void DrawNone(CObject*) {}

// constinit makes the compiler reject the table unless its value is worked out during the build.
// It is therefore complete before any constructor of a global object runs, and no initialization
// order between source files can expose a half-filled table. The index is the kind itself, and
// operator[] of std::array does not check it, so callers must keep it below KIND_COUNT.
constinit const std::array<ObjectCallback, KIND_COUNT> g_UpdateTable = BuildTable<true>();
// Has the same size and the same indexing as the update table, so one kind value serves for both
// lookups.
constinit const std::array<ObjectCallback, KIND_COUNT> g_DrawTable = BuildTable<false>();
