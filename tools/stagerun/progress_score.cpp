#include "progress_score.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "danger_cells.h"
#include "door_links.h"
#include "game/collision.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/final_boss.h"
#include "game/state.h"

namespace stagerun {
namespace {

// Far apart, so no state of a later stage of the run ever ranks below one of an earlier stage.
// Each boss fight still ahead (the final boss has two) outweighs the whole of one fight and the
// way to it, so beating a boss is never held back for how far away the next one is.
constexpr double kEachFightAhead = 1e8;
constexpr double kOnTheWayToBoss = 2e7;
constexpr double kInTheFight = 1e7;
// Each boss hit point.
constexpr double kBossHp = 2000;
// A place a throw reaches the boss from and its stars can be jumped: this far to either side.
constexpr double kNearest = 96, kFarthest = 176;
constexpr double kOwnShotInFlight = 150;
constexpr double kWeaponChange = 1000;
// Close enough below the armoured boss for an upward throw to reach it.
constexpr double kUnderArmoured = 32;
constexpr std::uint32_t kUnreachable = 100000;
constexpr std::uint16_t kBossAsleep = 0, kBossFighting = 1;  // the bosses' states

bool IsBoss(std::uint16_t kind) {
    return kind >= KIND_BOSS_STAGE1 && kind <= KIND_FINAL_BOSS;
}

// The boss the run is about: the one fighting, else the first still asleep in the stage's list
// (a stage may hold two, fought one after the other); beaten ones are past. Not the nearest:
// the second boss may lie nearer as the crow flies, behind a door the first one keeps locked.
const CObject* Boss() {
    const CObject* first = nullptr;
    for (const CObject& o : g_Objects) {
        if (!IsBoss(o.kind)) continue;
        if (o.state == kBossFighting) return &o;
        if (o.state == kBossAsleep && first == nullptr) first = &o;
    }
    return first;
}

// Fights still ahead with this boss: the final boss's two phases, or one; none once beaten.
int FightsAhead(const CObject& o) {
    const bool beaten = o.state != kBossAsleep && o.state != kBossFighting;
    if (o.kind != KIND_FINAL_BOSS) return beaten ? 0 : 1;
    if (o.update == UpdateFinalBoss) return beaten ? 1 : 2;
    if (o.update == UpdateFinalBossPhase2) return beaten ? 0 : 1;
    return 0;
}

double AllFightsAhead() {
    int fights = 0;
    for (const CObject& o : g_Objects) {
        if (IsBoss(o.kind)) fights += FightsAhead(o);
    }
    return fights * kEachFightAhead;
}

bool IsOwnShot(std::uint16_t kind) {
    return kind == KIND_KNIFE || kind == KIND_STAR || kind == KIND_CALTROP;
}

// Weapon changes (each a long press of down) from what the player holds to the one wanted.
int ChangesTo(const CObject& player, std::uint16_t wanted) {
    return (wanted + 3 - player.param3 % 3) % 3;
}

// The armoured boss takes only upward throws and caltrops on the ground: lower for a player
// under it, with rising shots and caltrops in play. Hovering (the second phase) it is out of
// the caltrops' reach and only rising stars hurt it: the star is the weapon to hold.
double ArmouredFightPlace(const CObject& player, const CObject& boss, double dx) {
    double score = std::max(0.0, std::abs(dx) - kUnderArmoured) * 8;
    if (boss.update == UpdateFinalBossPhase2)
        score += ChangesTo(player, WEAPON_STAR) * kWeaponChange;
    for (const CObject& o : g_Objects) {
        if (o.kind == KIND_CALTROP || (IsOwnShot(o.kind) && o.vy < 0)) score -= kOwnShotInFlight;
    }
    return score;
}

// Lower for a player level with the boss, a throw's length away, facing it, shots on the way.
double FightPlace(const CObject& player, const CObject& boss) {
    const double dx = static_cast<double>(boss.x >> 8) - static_cast<double>(player.x >> 8);
    const double dy = static_cast<double>(boss.y >> 8) - static_cast<double>(player.y >> 8);
    if (boss.kind == KIND_FINAL_BOSS) return ArmouredFightPlace(player, boss, dx);
    const double away = std::abs(dx);
    double score =
        std::max(0.0, kNearest - away) * 8 + std::max(0.0, away - kFarthest) * 2 + std::abs(dy);
    const bool facesBoss = (dx >= 0) == (player.facing == 0);
    if (!facesBoss) score += 200;
    for (const CObject& o : g_Objects) {
        if (!IsOwnShot(o.kind)) continue;
        const bool towardBoss = (static_cast<double>(boss.x >> 8) > (o.x >> 8)) == (o.vx > 0);
        if (towardBoss) score -= kOwnShotInFlight;
    }
    return score;
}

}  // namespace

ProgressScore::ProgressScore(const HitPointCost& cost)
    : cost_(cost), links_(DoorLinks()), danger_(DangerCells()) {
    if (const CObject* goal = FindObject(KIND_GOAL)) {
        const Cell c = CellOf(goal->x, goal->y);
        goal_ = std::make_unique<DistanceField>(c.col, c.row, links_, danger_);
    }
}

// By the boss's own hit points: the bar shows the final boss's second phase at half, so at its
// last hit point the bar already reads 0.
bool ProgressScore::Fighting() {
    const CObject* boss = Boss();
    return boss != nullptr && boss->state == kBossFighting && boss->hp > 0;
}

const DistanceField& ProgressScore::FieldTo(std::uint32_t col, std::uint32_t row) {
    auto& field = fields_[{col, row}];
    if (!field) field = std::make_unique<DistanceField>(col, row, links_, danger_);
    return *field;
}

// Tile steps in pixels, less the way already made across the player's cell toward its nearest
// neighbour on the route (a door's far side counts as a step, however far away it is).
double ProgressScore::Steps(const DistanceField& field, const CObject& player) const {
    const std::uint32_t x = player.x >> 8, y = (player.y >> 8) - 1;
    const std::uint32_t col = x / TILE_SIZE, row = y / TILE_SIZE;
    const std::uint32_t steps = field.At(col, row);
    if (steps == DistanceField::kFar) return kUnreachable * TILE_SIZE;
    const double across[] = {
        static_cast<double>(TILE_SIZE - 1 - x % TILE_SIZE), static_cast<double>(x % TILE_SIZE),
        static_cast<double>(TILE_SIZE - 1 - y % TILE_SIZE), static_cast<double>(y % TILE_SIZE)};
    const std::uint32_t neighbours[] = {field.At(col - 1, row), field.At(col + 1, row),
                                        field.At(col, row - 1), field.At(col, row + 1)};
    double made = 0;
    for (int i = 0; i < 4; ++i) {
        if (neighbours[i] < steps) made = std::max(made, static_cast<double>(across[i]));
    }
    return steps * TILE_SIZE - made;
}

double ProgressScore::Score() {
    const CObject* player = FindObject(KIND_PLAYER);
    if (player == nullptr) return std::numeric_limits<double>::max();
    const double lost = std::max(0, g_PlayerMaxHp - g_PlayerHp);
    const double ahead = AllFightsAhead();
    const CObject* boss = Boss();
    if (boss != nullptr && boss->state == kBossAsleep) {
        const Cell c = CellOf(boss->x, boss->y);
        return ahead + kOnTheWayToBoss + Steps(FieldTo(c.col, c.row), *player) +
               lost * cost_.onTheWay;
    }
    if (Fighting()) {
        return ahead + kInTheFight + boss->hp * kBossHp + FightPlace(*player, *boss) +
               lost * cost_.inFight * kBossHp;
    }
    const double toGoal = goal_ ? Steps(*goal_, *player) : kUnreachable * TILE_SIZE;
    return ahead + toGoal + lost * cost_.onTheWay;
}

// Position in 4-pixel steps and the motion, hit points and fades; in a fight also where the
// boss is in its pattern, so waiting for a better moment is not taken for standing still, and
// the player's shots in flight.
const CObject* CurrentBoss() {
    return Boss();
}

std::uint64_t StateKey() {
    const CObject* player = FindObject(KIND_PLAYER);
    if (player == nullptr) return 0;
    std::uint64_t key = 0;
    const auto add = [&key](std::uint64_t value) {
        key = (key ^ value) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
    };
    add(player->x >> 10);
    add(player->y >> 10);
    add(static_cast<std::uint16_t>(player->vy / 256));
    add(player->airState);
    add(static_cast<std::uint16_t>(g_PlayerHp));
    add(static_cast<std::uint16_t>(g_BossHp));
    add(g_FadeOutLevel);
    add(g_FadeInLevel);
    if (ProgressScore::Fighting()) {
        const CObject* boss = Boss();
        add(boss->timer);
        add(boss->x >> 12);
        add(boss->y >> 12);
        // A throw up and a throw ahead leave the player alike; only the shots tell them apart.
        for (const CObject& o : g_Objects) {
            if (!IsOwnShot(o.kind)) continue;
            add(o.kind);
            add(static_cast<std::uint16_t>(o.vx));
            add(static_cast<std::uint16_t>(o.vy));
        }
    }
    return key;
}

}  // namespace stagerun
