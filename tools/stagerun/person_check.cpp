#include "person_check.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "danger_cells.h"
#include "forked_work.h"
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

// A view scrolling right on its own does not follow the player, so it never comes back; one
// scrolling left still follows him back and forth.
bool CarriedOn(std::uint32_t viewBefore, const CObject& player) {
    return player.scrollDir > 0 && g_CameraX > viewBefore;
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

// A state of the search as the bytes of its snapshot: passed from process to process as they are.
using State = const std::uint8_t*;
using Frontier = std::vector<std::pair<std::int32_t, State>>;

// A frontier is split over the workers only when each gets at least this many states.
constexpr std::size_t kStatesPerPart = 8;

// A move from a state of the frontier that the player lived through.
struct Tried {
    std::uint32_t item = 0;  // into the frontier
    std::uint8_t move = 0;
    bool dark = false, grounded = false, goal = false, carried = false;
    // Only the first try of a key the graph has not met carries the state it ended in.
    bool withState = false;
    std::uint32_t darkRow = 0, darkCol = 0, row = 0, col = 0;
    std::uint64_t key = 0;
    ExactPlace place;
};

// What trying every move from some states of the frontier found.
struct Expansion {
    std::vector<Tried> tried;           // by frontier state, then by move
    std::vector<std::uint8_t> touched;  // by reward
    std::uint64_t stepped = 0;
    // The states of the tries that carry one, in turn, each `stateBytes` long, from `statesAt`.
    std::vector<std::uint8_t> bytes;
    std::size_t statesAt = 0;
};

// A state of the frontier to try every move from: its index there, and the state.
struct Item {
    std::uint32_t index;
    State state;
};

class Expander {
public:
    Expander(InProcessGame& game, const Target& target, DarkDangers& dangers,
             const std::vector<Reward>& rewards, std::size_t stateBytes)
        : game_(game),
          target_(target),
          dangers_(dangers),
          rewards_(rewards),
          stateBytes_(stateBytes) {}

    // Every move from each item's state, in turn. `known` says which keys already have a state
    // (a try of one of those brings none); the keys of the states brought are added to `met`.
    template <typename Known>
    Expansion Expand(const std::vector<Item>& items, Known&& known,
                     std::unordered_set<std::uint64_t>& met) {
        Expansion out;
        out.touched.assign(rewards_.size(), 0);
        const std::vector<PersonMove>& moves = PersonMoves();
        for (const Item& item : items) {
            for (std::size_t m = 0; m < moves.size(); ++m) {
                Tried t;
                t.item = item.index;
                t.move = static_cast<std::uint8_t>(m);
                if (!TryMove(item.state, moves[m], out, t)) continue;
                t.withState = !known(t.key) && met.insert(t.key).second;
                if (t.withState) AppendSnapshot(TakeSnapshot(), out.bytes);
                out.tried.push_back(t);
            }
        }
        return out;
    }

private:
    // Plays the move from the snapshot; false when the player did not live through it or a
    // door move opened no door.
    bool TryMove(State state, const PersonMove& move, Expansion& out, Tried& t) {
        const std::uint8_t* at = state;
        if (!ReadSnapshot(at, state + stateBytes_, scratch_)) return false;
        RestoreSnapshot(scratch_);
        const CObject* player = FindObject(KIND_PLAYER);
        if (move.door && !AtDoor(*player)) return false;
        const std::uint32_t viewBefore = g_CameraX;
        if (!MoveWorthTrying(move, g_UnderWater != 0)) return false;
        const MoveOutcome outcome = PlayMove(game_, move, out.stepped, [&](const CObject& p) {
            for (std::size_t r = 0; r < rewards_.size(); ++r) {
                const Reward& reward = rewards_[r];
                const CObject& o = g_Objects[reward.slot];
                if (IsPickup(reward.kind) && o.kind == reward.kind && o.hitClass == HIT_PICKUP &&
                    HitTest(&p, &o))
                    out.touched[r] = 1;
            }
            const Cell c = PlayerCell(p);
            if (!t.dark && FullyDark() && dangers_.At(c.col, c.row)) {
                t.dark = true;
                t.darkRow = c.row;
                t.darkCol = c.col;
            }
        });
        if (outcome.lost || (move.door && !outcome.warped)) return false;
        player = FindObject(KIND_PLAYER);
        for (std::size_t r = 0; r < rewards_.size(); ++r) {
            const CObject& o = g_Objects[rewards_[r].slot];
            if (IsBox(rewards_[r].kind) && IsBox(o.kind) && o.state == 2) out.touched[r] = 1;
        }
        const Cell c = PlayerCell(*player);
        t.key = PersonKey(*player);
        t.place = PlaceOf(*player);
        t.row = c.row;
        t.col = c.col;
        t.grounded = player->airState == 0;
        t.goal = target_.Reached(*player);
        t.carried = CarriedOn(viewBefore, *player);
        return true;
    }

    InProcessGame& game_;
    const Target& target_;
    DarkDangers& dangers_;
    const std::vector<Reward>& rewards_;
    const std::size_t stateBytes_;
    GameSnapshot scratch_;
};

template <typename T>
void AppendValue(const T& value, std::vector<std::uint8_t>& out) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

template <typename T>
bool TakeValue(const std::uint8_t*& at, const std::uint8_t* end, T& value) {
    if (static_cast<std::size_t>(end - at) < sizeof value) return false;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return true;
}

void WriteExpansion(const Expansion& e, std::vector<std::uint8_t>& out) {
    AppendValue(e.stepped, out);
    AppendValue(static_cast<std::uint64_t>(e.tried.size()), out);
    for (const Tried& t : e.tried) AppendValue(t, out);
    out.insert(out.end(), e.touched.begin(), e.touched.end());
    out.insert(out.end(), e.bytes.begin() + static_cast<std::ptrdiff_t>(e.statesAt), e.bytes.end());
}

// Keeps the reply's bytes: the states in it are the next frontier's.
bool ReadExpansion(std::vector<std::uint8_t>&& bytes, std::size_t rewards, std::size_t stateBytes,
                   Expansion& e) {
    const std::uint8_t* at = bytes.data();
    const std::uint8_t* end = at + bytes.size();
    std::uint64_t count = 0;
    if (!TakeValue(at, end, e.stepped) || !TakeValue(at, end, count) ||
        count > bytes.size() / sizeof(Tried))
        return false;
    e.tried.resize(count);
    std::size_t states = 0;
    for (Tried& t : e.tried) {
        if (!TakeValue(at, end, t)) return false;
        states += t.withState ? 1 : 0;
    }
    if (static_cast<std::size_t>(end - at) != rewards + states * stateBytes) return false;
    e.touched.assign(at, at + rewards);
    e.statesAt = static_cast<std::size_t>(at + rewards - bytes.data());
    e.bytes = std::move(bytes);
    return true;
}

// A worker's request: the keys the graph gained since its last request, then its states.
void WriteRequest(const PersonGraph& graph, std::size_t& keysSent, const std::vector<Item>& items,
                  std::size_t stateBytes, std::vector<std::uint8_t>& out) {
    AppendValue(static_cast<std::uint64_t>(graph.size() - keysSent), out);
    for (; keysSent < graph.size(); ++keysSent)
        AppendValue(graph.node(static_cast<std::int32_t>(keysSent)).key, out);
    AppendValue(static_cast<std::uint64_t>(items.size()), out);
    out.reserve(out.size() + items.size() * (sizeof(std::uint32_t) + stateBytes));
    for (const Item& item : items) {
        AppendValue(item.index, out);
        out.insert(out.end(), item.state, item.state + stateBytes);
    }
}

// The states stay in the request's bytes.
bool ReadRequest(const std::vector<std::uint8_t>& bytes, std::size_t stateBytes,
                 std::unordered_set<std::uint64_t>& known, std::vector<Item>& items) {
    const std::uint8_t* at = bytes.data();
    const std::uint8_t* end = at + bytes.size();
    std::uint64_t count = 0;
    if (!TakeValue(at, end, count)) return false;
    for (std::uint64_t k = 0; k < count; ++k) {
        std::uint64_t key = 0;
        if (!TakeValue(at, end, key)) return false;
        known.insert(key);
    }
    if (!TakeValue(at, end, count) || count > bytes.size()) return false;
    items.resize(count);
    for (Item& item : items) {
        if (!TakeValue(at, end, item.index) || static_cast<std::size_t>(end - at) < stateBytes)
            return false;
        item.state = at;
        at += stateBytes;
    }
    return at == end;
}

// Adds the tries to the graph in the order one process would have made them (state by state of
// the frontier, move by move), so the graph is the same however the work was split; returns
// the next frontier, whose states are in the parts' bytes.
Frontier Merge(const std::vector<Expansion>& parts, const Frontier& frontier,
               std::size_t stateBytes, PersonGraph& graph, std::size_t maxStates,
               std::vector<Reward>& rewards, PersonCheckResult& result) {
    Frontier next;
    std::vector<std::size_t> tried(parts.size(), 0), states(parts.size(), 0);
    for (std::size_t i = 0; i < frontier.size(); ++i) {
        const std::int32_t from = frontier[i].first;
        for (std::size_t p = 0; p < parts.size(); ++p) {
            const Expansion& part = parts[p];
            for (; tried[p] < part.tried.size() && part.tried[tried[p]].item == i; ++tried[p]) {
                const Tried& t = part.tried[tried[p]];
                const State state =
                    t.withState ? part.bytes.data() + part.statesAt + stateBytes * states[p]++
                                : nullptr;
                std::int32_t to = graph.Find(t.key);
                if (to < 0) {
                    // The first try of a new key always comes with its snapshot.
                    if (graph.size() >= maxStates || state == nullptr) continue;
                    to = graph.AddNode(t.key, from, t.move, t.row, t.col, t.grounded, t.goal,
                                       t.place);
                    next.emplace_back(to, state);
                }
                graph.AddEdge(from, to, t.move, t.dark, t.darkRow, t.darkCol, t.place, t.carried);
            }
        }
    }
    for (const Expansion& part : parts) {
        result.framesStepped += part.stepped;
        for (std::size_t r = 0; r < rewards.size() && r < part.touched.size(); ++r) {
            if (part.touched[r] != 0) rewards[r].touched = true;
        }
    }
    return next;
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
    Expansion first;  // holds the start's state as a breadth's tries hold theirs
    AppendSnapshot(root, first.bytes);
    const std::size_t stateBytes = first.bytes.size();
    std::vector<Expansion> expansions;
    expansions.push_back(std::move(first));
    Frontier frontier{{0, expansions.back().bytes.data()}};
    Expander expander{game, target, dangers, rewards, stateBytes};
    // Each breadth of the search is split over workers forked now; each keeps its own record of
    // the keys the graph has, sent on with each request.
    std::unordered_set<std::uint64_t> workerKnown;
    const std::size_t workerCount =
        options.workers > 0 ? options.workers : static_cast<std::size_t>(ProcessorCount());
    ForkedWorkers workers(
        workerCount > 1 ? static_cast<int>(workerCount) : 0,
        [&](const std::vector<std::uint8_t>& request, std::vector<std::uint8_t>& reply) {
            std::vector<Item> items;
            // A request that does not read whole gets an empty reply, which fails the reading.
            if (!ReadRequest(request, stateBytes, workerKnown, items)) return;
            const auto known = [&](std::uint64_t key) { return workerKnown.count(key) != 0; };
            WriteExpansion(expander.Expand(items, known, workerKnown), reply);
        });
    std::vector<std::size_t> keysSent(static_cast<std::size_t>(workers.size()), 0);
    while (!frontier.empty()) {
        std::vector<Item> items;
        for (std::size_t i = 0; i < frontier.size(); ++i) {
            if (!graph.node(frontier[i].first).goal)
                items.push_back({static_cast<std::uint32_t>(i), frontier[i].second});
        }
        const std::size_t parts =
            std::min(static_cast<std::size_t>(workers.size()), items.size() / kStatesPerPart);
        // The frontier's states live in the breadth before's tries until this one's are in.
        std::vector<Expansion> breadth;
        if (parts > 1) {
            std::vector<std::vector<std::uint8_t>> requests(parts);
            for (std::size_t p = 0; p < parts; ++p) {
                std::vector<Item> share;
                for (std::size_t k = p; k < items.size(); k += parts) share.push_back(items[k]);
                WriteRequest(graph, keysSent[p], share, stateBytes, requests[p]);
            }
            if (auto replies = workers.Ask(requests)) {
                for (std::vector<std::uint8_t>& reply : *replies) {
                    breadth.emplace_back();
                    if (!ReadExpansion(std::move(reply), rewards.size(), stateBytes,
                                       breadth.back())) {
                        breadth.clear();
                        break;
                    }
                }
            }
        }
        // This process does it all when the frontier is narrow or the workers failed.
        if (!breadth.empty()) ++result.breadthsSplit;
        if (breadth.empty()) {
            std::unordered_set<std::uint64_t> met;
            const auto known = [&graph](std::uint64_t key) { return graph.Find(key) >= 0; };
            breadth.push_back(expander.Expand(items, known, met));
        }
        frontier = Merge(breadth, frontier, stateBytes, graph, options.maxStates, rewards, result);
        expansions = std::move(breadth);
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
