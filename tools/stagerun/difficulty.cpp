/*
 * Sums up a loaded stage as counts and a weight, then prints them as one line. MeasureDifficulty
 * walks the level data's object list once, taking enemy weights from EnemyWeight, and scans the
 * map for screens that have ground. DescribeDifficulty only formats the result, so it can be
 * called later, with a jump window measured elsewhere.
 */
#include "difficulty.h"

#include <cstdio>
#include <set>
#include <utility>

#include "game/collision.h"
#include "game/object_kinds.h"
#include "game/stage.h"
#include "game/state.h"

namespace stagerun {
namespace {

// What a kind asks of the player: walkers least, armoured, chasing and ranged kinds more.
double EnemyWeight(std::uint16_t kind) {
    switch (kind) {
        case KIND_WALKER:
        case KIND_CRAWLER:
        case KIND_HOPPER_IN_PLACE:
            return 1;
        case KIND_PATROLLER:
        case KIND_FLYER:
        case KIND_HOPPER_FORWARD:
            return 1.5;
        case KIND_SHIELD_PATROLLER:
        case KIND_FLYER2:
        case KIND_HOPPER_CHASER:
        case KIND_DIVER:
        case KIND_LURKER_ASLEEP:
        case KIND_LURKER:
            return 2;
        case KIND_ARMOR_PATROLLER:
        case KIND_HOP_THROWER:
        case KIND_WALK_THROWER:
            return 2.5;
        case KIND_HEAVY_THROWER:
            return 3;
        default:
            break;
    }
    // This is a range test on the kind numbers, so a kind numbered between these two also weighs
    // 2.
    if (kind >= KIND_INK_SHOOTER_LEFT && kind <= KIND_INK_SHOOTER_UP_ALT) return 2;
    // Zero means the kind is no enemy: MeasureDifficulty leaves it out of both the sum and the
    // count.
    return 0;
}

// An open cell right above a solid one. The bottom row never counts, as it has no row below to
// read.
bool Standable(std::uint32_t col, std::uint32_t row) {
    if (row + 1 >= g_MapHeight) return false;
    const std::uint16_t here = g_Map[col + row * g_MapWidth];
    const std::uint16_t below = g_Map[col + (row + 1) * g_MapWidth];
    return here < TILE_SOLID && below >= TILE_SOLID;
}

// A screen is 320 x 240 pixels: 10 x 7.5 tiles, counted as blocks of 10 x 8.
constexpr std::uint32_t kScreenCols = 10, kScreenRows = 8;

int ScreensWithGround() {
    std::set<std::pair<std::uint32_t, std::uint32_t>> screens;
    for (std::uint32_t row = 0; row < g_MapHeight; ++row) {
        for (std::uint32_t col = 0; col < g_MapWidth; ++col) {
            // The set keeps a block once however many standable cells it has: row 9, column 25
            // falls in block (1, 2).
            if (Standable(col, row)) screens.insert({row / kScreenRows, col / kScreenCols});
        }
    }
    return static_cast<int>(screens.size());
}

}  // namespace

StageDifficulty MeasureDifficulty() {
    StageDifficulty d;
    const StageData* data = LoadedStageData();
    // Without a stage or a map all numbers stay 0, and EnemiesPerScreen avoids dividing by zero
    // screens.
    if (data == nullptr || g_Map == nullptr) return d;
    for (std::uint16_t i = 0; i < StageObjectCount(*data); ++i) {
        const std::uint16_t kind = StageObjectAt(*data, i).kind;
        const double weight = EnemyWeight(kind);
        // A walker (1) and a flyer (1.5) make 2 enemies of weight 2.5; over 2 screens that is 1.25
        // a screen.
        if (weight > 0) d.enemyWeight += weight, ++d.enemies;
        d.hazards += kind == KIND_HAZARD_NARROW || kind == KIND_HAZARD_WIDE;
        d.hearts += kind == KIND_BOX_HEART || kind == KIND_HEART;
        d.fullHeals += kind == KIND_BOX_FULL_HEAL || kind == KIND_FULL_HEAL;
        d.containers += kind == KIND_BOX_HEART_CONTAINER || kind == KIND_HEART_CONTAINER;
        d.lives += kind == KIND_BOX_EXTRA_LIFE || kind == KIND_EXTRA_LIFE;
    }
    d.screens = ScreensWithGround();
    return d;
}

std::string DescribeDifficulty(const StageDifficulty& d, const NarrowestJump& jump) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "enemies %d (weight %.1f, %.2f a screen of %d), hazard strips %d, hearts %d, "
                  "full heals %d, heart containers %d, extra lives %d",
                  d.enemies, d.enemyWeight, d.EnemiesPerScreen(), d.screens, d.hazards, d.hearts,
                  d.fullHeals, d.containers, d.lives);
    std::string line = text;
    // A window of 0 frames is a real measurement and is printed; only a negative value leaves the
    // part out.
    if (jump.frames >= 0)
        line += ", narrowest jump window " + std::to_string(jump.frames) + " frames at (" +
                std::to_string(jump.row) + ", " + std::to_string(jump.col) + ")";
    return line;
}

}  // namespace stagerun
