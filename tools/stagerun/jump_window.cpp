#include "jump_window.h"

#include <algorithm>
#include <cstdlib>

#include "game/collision.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/state.h"
#include "person_moves.h"
#include "person_step.h"

namespace stagerun {
namespace {

// One running frame of take-off, in 24.8.
constexpr std::int32_t kRunStep = 544;
// Take-offs tried on either side when the stretch around the way's own is too short.
constexpr int kScanFrames = 24;
constexpr int kAirFrames = 150;

std::uint16_t Tile(std::uint32_t col, std::uint32_t row) {
    if (col >= g_MapWidth || row >= g_MapHeight) return TILE_SOLID;
    return g_Map[col + row * g_MapWidth];
}

bool IsFloorValue(std::uint16_t tile) {
    return tile >= 192 && tile < TILE_SOLID;
}

// A player can stand in the cell: free, with ground under it or a floor tile in it.
bool Standable(std::uint32_t col, std::uint32_t row) {
    const std::uint16_t here = Tile(col, row), below = Tile(col, row + 1);
    return here < TILE_SOLID && (below >= TILE_SOLID || IsFloorValue(here) || IsFloorValue(below));
}

// The stretch of ground the cell lies on: the columns of its row a player can walk along.
struct Ground {
    std::uint32_t row, left, right;
    bool Holds(std::uint32_t r, std::uint32_t c) const {
        return r == row && c >= left && c <= right;
    }
};

Ground GroundAt(std::uint32_t row, std::uint32_t col) {
    Ground g{row, col, col};
    while (g.left > 0 && Standable(g.left - 1, row)) --g.left;
    while (Standable(g.right + 1, row) && g.right + 1 < g_MapWidth) ++g.right;
    return g;
}

// A player stands on a ledge's edge with its centre over the open cell beside it: the cell of
// the ground it stands on.
std::uint32_t FootCol(std::uint32_t row, std::uint32_t col) {
    if (Standable(col, row)) return col;
    if (col > 0 && Standable(col - 1, row)) return col - 1;
    return col + 1;
}

struct Landing {
    bool landed = false;
    std::uint32_t row = 0, col = 0;
};

// Plays the buttons, then (if still in the air) `after` until the player lands.
Landing Fly(InProcessGame& game, const std::vector<Buttons>& frames, const Buttons& after,
            std::uint64_t& stepped) {
    Landing landing;
    const std::size_t total = frames.size() + kAirFrames;
    for (std::size_t f = 0; f < total; ++f) {
        const Buttons b = f < frames.size() ? frames[f] : after;
        const MoveOutcome outcome = PlayMove(game, PersonMove{b, b.a ? 1 : 0, 1}, stepped);
        if (outcome.lost) return landing;
        const CObject* player = FindObject(KIND_PLAYER);
        if (f >= 2 && player->airState == 0) {
            landing.landed = true;
            landing.row = ((player->y >> 8) - 1) / TILE_SIZE;
            landing.col = FootCol(landing.row, (player->x >> 8) / TILE_SIZE);
            return landing;
        }
    }
    return landing;
}

struct JumpTrial {
    const GameSnapshot* takeOff;
    std::vector<Buttons> wayFrames;  // the way's own buttons from the take-off to its landing
    bool right;
    Ground target;
};

std::vector<Buttons> HeldJump(bool right, int aFrames) {
    Buttons b;
    b.right = right, b.left = !right;
    std::vector<Buttons> frames(static_cast<std::size_t>(aFrames), b);
    for (Buttons& f : frames) f.a = true;
    return frames;
}

// The take-off `offset` running frames later than the way's lands on the target ground, by the
// way's own buttons or by a jump held short or full with the direction held on.
bool LandsFrom(InProcessGame& game, const JumpTrial& trial, int offset, std::uint64_t& stepped) {
    Buttons side;
    side.right = trial.right, side.left = !trial.right;
    // A frame of running onto the take-off point first: a point past the ledge is a walk off.
    const std::int32_t shift = (offset - 1) * kRunStep * (trial.right ? 1 : -1);
    const auto tries = {std::vector<Buttons>(), HeldJump(trial.right, kFullJumpFrames),
                        HeldJump(trial.right, kShortJumpFrames), HeldJump(trial.right, 7)};
    bool first = true;
    for (const std::vector<Buttons>& held : tries) {
        RestoreSnapshot(*trial.takeOff);
        CObject* player = FindObject(KIND_PLAYER);
        player->x = player->nextX =
            static_cast<std::uint32_t>(static_cast<std::int64_t>(player->x) + shift);
        if (PlayMove(game, PersonMove{side, 0, 1}, stepped).lost) return false;
        if (FindObject(KIND_PLAYER)->airState != 0) return false;
        const Landing l =
            Fly(game, first ? trial.wayFrames : held, first ? Buttons{} : side, stepped);
        first = false;
        if (l.landed && trial.target.Holds(l.row, l.col)) return true;
    }
    return false;
}

int Window(InProcessGame& game, const JumpTrial& trial, int minWindow, std::uint64_t& stepped) {
    const auto lands = [&](int offset) { return LandsFrom(game, trial, offset, stepped); };
    int window = 0;
    if (lands(0)) {
        window = 1;
        for (int j = 1; j <= kWindowCap / 2 && lands(j); ++j) ++window;
        for (int j = -1; j >= -kWindowCap / 2 && lands(j); --j) ++window;
    }
    if (window >= minWindow) return window;
    int run = 0;
    for (int j = -kScanFrames; j <= kScanFrames; ++j) {
        run = lands(j) ? run + 1 : 0;
        window = std::max(window, run);
    }
    return window;
}

// Plays the way from the start and measures each running jump it takes from the ground.
std::vector<NarrowJump> JumpsOnWay(InProcessGame& game, const PersonGraph& graph,
                                   const GameSnapshot& start,
                                   const std::vector<std::pair<std::int32_t, PersonEdge>>& way,
                                   int minWindow, std::uint64_t& stepped) {
    std::vector<NarrowJump> jumps;
    const std::vector<PersonMove>& moves = PersonMoves();
    RestoreSnapshot(start);
    for (std::size_t i = 0; i < way.size(); ++i) {
        const PersonMove& move = moves[way[i].second.move];
        const CObject* player = FindObject(KIND_PLAYER);
        const bool running = move.aFrames > 0 && (move.hold.left || move.hold.right);
        if (!running || player == nullptr || player->airState != 0 || player->contact != nullptr ||
            g_UnderWater != 0) {
            PlayMove(game, move, stepped);
            continue;
        }
        const GameSnapshot takeOff = TakeSnapshot();
        const std::uint32_t row = ((player->y >> 8) - 1) / TILE_SIZE;
        const std::uint32_t col = FootCol(row, (player->x >> 8) / TILE_SIZE);
        // Where the way comes down again.
        std::size_t k = i;
        while (k < way.size() && !graph.node(way[k].second.to).grounded) ++k;
        std::vector<Buttons> wayFrames;
        for (std::size_t m = i; m <= k && m < way.size(); ++m) {
            const PersonMove& step = moves[way[m].second.move];
            for (int f = 0; f < step.frames; ++f) wayFrames.push_back(step.At(f));
        }
        PlayMove(game, move, stepped);
        if (k >= way.size()) continue;
        const PersonNode& land = graph.node(way[k].second.to);
        const std::uint32_t landCol = FootCol(land.row, land.col);
        const Ground from = GroundAt(row, col);
        if (from.Holds(land.row, landCol) || !Standable(landCol, land.row)) continue;
        const GameSnapshot after = TakeSnapshot();
        const JumpTrial trial{&takeOff, wayFrames, move.hold.right, GroundAt(land.row, landCol)};
        const int window = Window(game, trial, minWindow, stepped);
        // Played again off its own way the jump lands nowhere it measured: no window to judge.
        if (window > 0) jumps.push_back({row, col, land.row, landCol, window, move.hold.right});
        RestoreSnapshot(after);
    }
    return jumps;
}

}  // namespace

JumpReport MeasureJumps(InProcessGame& game, const PersonGraph& graph, const GameSnapshot& start,
                        int minWindow, std::uint64_t& stepped) {
    JumpReport report;
    std::vector<NarrowJump> banned;
    const std::vector<PersonMove>& moves = PersonMoves();
    // Running jumps the same way from the same stretch of ground as a narrow one are left out
    // when looking for a way round it.
    const EdgeFilter allowed = [&](std::int32_t from, const PersonEdge& e) {
        const PersonMove& move = moves[e.move];
        const PersonNode& node = graph.node(from);
        if (move.aFrames == 0 || !node.grounded) return true;
        for (const NarrowJump& j : banned) {
            const bool sameWay = j.right ? move.hold.right : move.hold.left;
            if (sameWay && GroundAt(j.row, j.col).Holds(node.row, FootCol(node.row, node.col)))
                return false;
        }
        return true;
    };
    constexpr int kWaysTried = 8;
    std::vector<NarrowJump> lastNarrow;
    bool wayLeft = true;
    for (int attempt = 0; attempt < kWaysTried; ++attempt) {
        const auto way = ShortestWay(graph, allowed);
        if (way.empty()) {
            wayLeft = false;
            break;
        }
        const std::vector<NarrowJump> jumps =
            JumpsOnWay(game, graph, start, way, minWindow, stepped);
        report.narrowest = -1;
        lastNarrow.clear();
        for (const NarrowJump& j : jumps) {
            if (report.narrowest < 0 || j.window < report.narrowest) {
                report.narrowest = std::min(j.window, kWindowCap);
                report.narrowestRow = j.row, report.narrowestCol = j.col;
            }
            if (j.window >= minWindow) continue;
            lastNarrow.push_back(j);
            const bool known = std::any_of(banned.begin(), banned.end(), [&j](const NarrowJump& b) {
                return b.row == j.row && b.col == j.col && b.right == j.right;
            });
            if (!known) banned.push_back(j);
        }
        if (lastNarrow.empty()) return report;  // a way round every narrow jump
    }
    // Still narrow jumps after every way tried: those of the last way found.
    if (wayLeft) {
        report.narrow = lastNarrow;
        return report;
    }
    report.narrow = banned;
    for (const NarrowJump& j : banned) {
        if (report.narrowest < 0 || j.window < report.narrowest) {
            report.narrowest = j.window;
            report.narrowestRow = j.row, report.narrowestCol = j.col;
        }
    }
    return report;
}

}  // namespace stagerun
