#include "person_check.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <unordered_map>
#include <utility>

#include "danger_cells.h"
#include "game/camera.h"
#include "game/collision.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/overlays.h"
#include "game/stage.h"
#include "game/state.h"
#include "in_process_game.h"
#include "jump_window.h"
#include "person_graph.h"
#include "person_moves.h"
#include "person_step.h"
#include "platform/testing.h"
#include "snapshot.h"
#include "stage_run.h"

namespace stagerun {
namespace {

bool IsBox(std::uint16_t kind) {
    return kind >= KIND_BOX_HEART && kind <= KIND_BOX_TRAP;
}
bool IsPickup(std::uint16_t kind) {
    return kind >= KIND_HEART && kind <= KIND_EXTRA_LIFE;
}

const char* RewardName(std::uint16_t kind) {
    static const char* const kNames[] = {"heart box",      "full-heal box",   "heart-container box",
                                         "extra-life box", "trap box",        "heart",
                                         "full heal",      "heart container", "extra life"};
    return kNames[kind - KIND_BOX_HEART];
}

struct Reward {
    std::uint16_t slot, kind, row, col;
    bool touched = false;
};

std::vector<Reward> PlacedRewards() {
    std::vector<Reward> rewards;
    const StageData* data = LoadedStageData();
    if (data == nullptr) return rewards;
    for (std::uint16_t i = 0; i < StageObjectCount(*data); ++i) {
        const StageObjectEntry e = StageObjectAt(*data, i);
        if (IsBox(e.kind) || IsPickup(e.kind)) rewards.push_back({i, e.kind, e.row, e.col});
    }
    return rewards;
}

// Where the way ends: a goal's box, or the final boss's place.
struct Target {
    bool finalBoss = false;
    std::uint32_t bossX = 0, bossY = 0;  // pixels
    std::uint32_t row = 0, col = 0;      // the goal's or the boss's cell
    bool Reached(const CObject& player) const {
        if (finalBoss) {
            constexpr std::int64_t kNearX = 128, kNearY = 96;
            const std::int64_t dx = static_cast<std::int64_t>(player.x >> 8) - bossX;
            const std::int64_t dy = static_cast<std::int64_t>(player.y >> 8) - bossY;
            return std::llabs(dx) <= kNearX && std::llabs(dy) <= kNearY;
        }
        for (const CObject& o : g_Objects) {
            if (o.kind == KIND_GOAL && HitTest(&player, &o)) return true;
        }
        return false;
    }
};

Target FindTarget() {
    Target target;
    const CObject* at = FindObject(KIND_GOAL);
    if (at == nullptr) {
        at = FindObject(KIND_FINAL_BOSS);
        target.finalBoss = at != nullptr;
    }
    if (at != nullptr) {
        target.bossX = at->x >> 8;
        target.bossY = at->y >> 8;
        target.row = ((at->y >> 8) - 1) / TILE_SIZE;
        target.col = (at->x >> 8) / TILE_SIZE;
    }
    return target;
}

// The screen is black where the darkness is on and no light gets through.
bool FullyDark() {
    return g_Darkness != 0 && g_LightLevel == 0;
}

// Cells a player in the dark must not be in: a hazard's reach, or open air with nothing to
// land on before the bottom of the view kills.
class DarkDangers {
public:
    DarkDangers() : hazard_(DangerCells()) {}
    bool At(std::uint32_t col, std::uint32_t row) {
        if (col >= g_MapWidth || row >= g_MapHeight) return true;
        const std::size_t i = col + static_cast<std::size_t>(row) * g_MapWidth;
        return (i < hazard_.size() && hazard_[i] != 0) || Pit(col, row);
    }

private:
    // Rows below a player's feet the view shows before its death line.
    static constexpr std::uint32_t kRowsToDeath = 9;
    static bool StopsAFall(std::uint32_t col, std::uint32_t row) {
        return g_Map[col + row * g_MapWidth] >= TILE_SOLID ||
               IsFloorTile(col * TILE_SIZE + TILE_SIZE / 2, row * TILE_SIZE + TILE_SIZE - 1);
    }
    bool Pit(std::uint32_t col, std::uint32_t row) const {
        for (std::uint32_t r = row; r <= row + kRowsToDeath && r < g_MapHeight; ++r) {
            if (StopsAFall(col, r)) return false;
        }
        return true;
    }
    std::vector<std::uint8_t> hazard_;
};

struct Cell {
    std::uint32_t row, col;
};

Cell PlayerCell(const CObject& player) {
    return {((player.y >> 8) - 1) / TILE_SIZE, (player.x >> 8) / TILE_SIZE};
}

bool UsableDoor(std::uint16_t kind) {
    if (kind == KIND_DOOR38 || kind == KIND_DOOR45) return true;
    if (kind < KIND_DOOR11 || kind > KIND_DOOR34) return false;
    return kind != KIND_DOOR14 && kind != KIND_DOOR18 && kind != KIND_DOOR22 && kind != KIND_DOOR26;
}

bool AtDoor(const CObject& player) {
    if (player.airState != 0) return false;
    for (const CObject& o : g_Objects) {
        if (UsableDoor(o.kind) && o.state == 1 && HitTest(&player, &o)) return true;
    }
    return false;
}

// The player's fall speed under water moves him no faster beyond this.
constexpr std::int16_t kWaterSinkCap = 512;

bool IsSinkingPlatform(std::uint16_t kind) {
    return kind == KIND_SINKING_PLATFORM_S || kind == KIND_SINKING_PLATFORM_M ||
           kind == KIND_SINKING_PLATFORM_L;
}

ExactPlace PlaceOf(const CObject& player) {
    ExactPlace place;
    place.y = player.y;
    place.vy = player.vy;
    place.inAir = player.airState != 0 && player.contact == nullptr && g_UnderWater == 0;
    for (const CObject& o : g_Objects) {
        if (IsSinkingPlatform(o.kind)) place.sunk += o.y >> 8;
    }
    return place;
}

std::uint64_t PersonKey(const CObject& player) {
    std::uint64_t key = 0;
    const auto add = [&key](std::uint64_t value) {
        key = (key ^ value) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
    };
    add(player.x >> 11);  // 8 px
    add(player.y >> 11);
    add(player.airState);
    add(player.onGround);
    add(player.contact ? static_cast<std::uint64_t>(player.contact - g_Objects) : 0xFFFF);
    add(g_UnderWater);
    if (g_UnderWater != 0) {
        // Sinking faster than the cap moves no faster, and a stroke sets the speed afresh. The
        // drift to the side grows slowly: in steps of a long swim, or no swim would ever tell
        // apart from floating still.
        add(static_cast<std::uint16_t>(std::min<std::int16_t>(player.vy, kWaterSinkCap) >> 8));
        add(static_cast<std::uint16_t>(player.vx >> 7));
    } else {
        add(static_cast<std::uint16_t>(player.vy >> 8));
    }
    add(g_Darkness);
    add(g_LightTimer > 0);
    add(g_SwitchCountdown > 0);
    // A view that scrolls on its own moves on while the player waits for it.
    if (player.scrollDir != 0) add(static_cast<std::uint32_t>(g_CameraX) >> 4);
    // Platforms in view, roughly where they are: waiting for one is a move of its own. A
    // sinking board moves only under the player, so no waiting brings it back: only those
    // within a jump count, or every board's depth would multiply the states of a chasm.
    constexpr std::uint32_t kNear = 320 << 8, kNearSinking = 128 << 8;
    for (const CObject& o : g_Objects) {
        if (o.hitClass != HIT_PLATFORM) continue;
        const std::uint32_t dx = o.x > player.x ? o.x - player.x : player.x - o.x;
        const std::uint32_t dy = o.y > player.y ? o.y - player.y : player.y - o.y;
        const std::uint32_t near = IsSinkingPlatform(o.kind) ? kNearSinking : kNear;
        if (dx > near || dy > kNear) continue;
        add(static_cast<std::uint64_t>(&o - g_Objects));
        add(o.x >> 13);
        add(o.y >> 13);
    }
    return key;
}

}  // namespace

const char* FaultKindName(FaultKind kind) {
    switch (kind) {
        case FaultKind::Trap:
            return "trap";
        case FaultKind::Reward:
            return "reward";
        case FaultKind::Jump:
            return "jump";
        case FaultKind::Dark:
            return "dark";
    }
    return "?";
}

std::string DescribeFault(const StageFault& fault) {
    return std::string(FaultKindName(fault.kind)) + " at (" + std::to_string(fault.row) + ", " +
           std::to_string(fault.col) + "): " + fault.what;
}

PersonCheckResult CheckStage(InProcessGame& game, std::uint16_t stage,
                             const PersonCheckOptions& options) {
    (void)stage;
    PersonCheckResult result;
    platform::testing::SetDrawing(false);
    std::vector<Reward> rewards = PlacedRewards();
    // Before the bosses go: a stage without a goal ends at its final boss.
    const Target target = FindTarget();
    // The first play frames: a placed pickup out of view is freed in its first update.
    ClearEnemies();
    game.StepUnseen(Buttons{});
    ++result.framesStepped;
    ClearEnemies();
    for (const Reward& r : rewards) {
        if (IsPickup(r.kind) && g_Objects[r.slot].kind != r.kind) {
            result.faults.push_back(
                {FaultKind::Reward, r.row, r.col,
                 std::string(RewardName(r.kind)) + " is gone in its first frame (out of view)"});
        }
    }
    DarkDangers dangers;

    PersonGraph graph;
    const CObject* start = FindObject(KIND_PLAYER);
    if (start == nullptr) {
        platform::testing::SetDrawing(true);
        return result;
    }
    const Cell startCell = PlayerCell(*start);
    graph.AddNode(PersonKey(*start), -1, 0, startCell.row, startCell.col, start->airState == 0,
                  target.Reached(*start), PlaceOf(*start));
    const GameSnapshot root = TakeSnapshot();
    std::vector<std::pair<std::int32_t, GameSnapshot>> frontier;
    frontier.emplace_back(0, root);
    const std::vector<PersonMove>& moves = PersonMoves();

    while (!frontier.empty()) {
        std::vector<std::pair<std::int32_t, GameSnapshot>> next;
        for (const auto& [from, snapshot] : frontier) {
            if (graph.node(from).goal) continue;
            for (std::size_t m = 0; m < moves.size(); ++m) {
                const PersonMove& move = moves[m];
                RestoreSnapshot(snapshot);
                const CObject* player = FindObject(KIND_PLAYER);
                if (move.door && !AtDoor(*player)) continue;
                if (!MoveWorthTrying(move, g_UnderWater != 0)) continue;
                bool dark = false;
                Cell darkCell{};
                const MoveOutcome outcome =
                    PlayMove(game, move, result.framesStepped, [&](const CObject& p) {
                        for (Reward& r : rewards) {
                            const CObject& o = g_Objects[r.slot];
                            if (IsPickup(r.kind) && o.kind == r.kind && o.hitClass == HIT_PICKUP &&
                                HitTest(&p, &o))
                                r.touched = true;
                        }
                        const Cell c = PlayerCell(p);
                        if (!dark && FullyDark() && dangers.At(c.col, c.row)) {
                            dark = true;
                            darkCell = c;
                        }
                    });
                if (outcome.lost || (move.door && !outcome.warped)) continue;
                player = FindObject(KIND_PLAYER);
                for (Reward& r : rewards) {
                    if (IsBox(r.kind) && IsBox(g_Objects[r.slot].kind) &&
                        g_Objects[r.slot].state == 2)
                        r.touched = true;
                }
                const std::uint64_t key = PersonKey(*player);
                const ExactPlace place = PlaceOf(*player);
                std::int32_t to = graph.Find(key);
                if (to < 0) {
                    if (graph.size() >= options.maxStates) continue;
                    const Cell c = PlayerCell(*player);
                    to = graph.AddNode(key, from, static_cast<std::uint8_t>(m), c.row, c.col,
                                       player->airState == 0, target.Reached(*player), place);
                    next.emplace_back(to, TakeSnapshot());
                }
                graph.AddEdge(from, to, static_cast<std::uint8_t>(m), dark, darkCell.row,
                              darkCell.col, place);
            }
        }
        frontier = std::move(next);
    }
    result.finished = graph.size() < options.maxStates;
    result.states = graph.size();

    for (const Reward& r : rewards) {
        if (r.touched) continue;
        const bool gone =
            std::any_of(result.faults.begin(), result.faults.end(),
                        [&r](const StageFault& f) { return f.row == r.row && f.col == r.col; });
        if (!gone)
            result.faults.push_back({FaultKind::Reward, r.row, r.col,
                                     std::string(RewardName(r.kind)) + " is never touched"});
    }

    const GraphAnalysis analysis = Analyse(graph);
    result.goalReached = analysis.goalReached;
    for (const TrapArea& area : analysis.traps) {
        result.faults.push_back(
            {FaultKind::Trap, area.bottom, area.left,
             "no way on to the goal but dying from rows " + std::to_string(area.top) + "-" +
                 std::to_string(area.bottom) + ", cols " + std::to_string(area.left) + "-" +
                 std::to_string(area.right) + " (" + std::to_string(area.cells) +
                 " cells), entered from (" + std::to_string(area.entryRow) + ", " +
                 std::to_string(area.entryCol) + ")"});
    }
    for (const DarkCrossing& d : analysis.darkCrossings) {
        result.faults.push_back(
            {FaultKind::Dark, d.row, d.col,
             "every way on crosses a hazard or a pit here while the screen is fully dark"});
    }
    if (analysis.goalReached) {
        const JumpReport jumps =
            MeasureJumps(game, graph, root, options.minJumpWindow, result.framesStepped);
        result.narrowestJump = {jumps.narrowest, jumps.narrowestRow, jumps.narrowestCol};
        for (const NarrowJump& j : jumps.narrow) {
            result.faults.push_back({FaultKind::Jump, j.row, j.col,
                                     "the way needs a running jump " +
                                         std::string(j.right ? "right" : "left") + " onto (" +
                                         std::to_string(j.landRow) + ", " +
                                         std::to_string(j.landCol) + ") that lands from only " +
                                         std::to_string(j.window) + " take-off frames in a row"});
        }
    } else {
        // Where the search came closest, for finding what stops it.
        std::int32_t nearest = 0;
        std::int64_t best = -1;
        for (std::size_t n = 0; n < graph.size(); ++n) {
            const PersonNode& node = graph.node(static_cast<std::int32_t>(n));
            const std::int64_t d = std::llabs(static_cast<std::int64_t>(node.row) - target.row) +
                                   std::llabs(static_cast<std::int64_t>(node.col) - target.col);
            if (best < 0 || d < best) best = d, nearest = static_cast<std::int32_t>(n);
        }
        const PersonNode& near = graph.node(nearest);
        result.faults.push_back({FaultKind::Trap, near.row, near.col,
                                 std::string(target.finalBoss ? "the final boss" : "the goal") +
                                     " at (" + std::to_string(target.row) + ", " +
                                     std::to_string(target.col) +
                                     ") is never reached; the nearest place reached is here"});
    }
    platform::testing::SetDrawing(true);
    return result;
}

}  // namespace stagerun
