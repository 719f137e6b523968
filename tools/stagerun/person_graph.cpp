#include "person_graph.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <utility>

namespace stagerun {

std::int32_t PersonGraph::AddNode(std::uint64_t key, std::int32_t parent, std::uint8_t move,
                                  std::uint32_t row, std::uint32_t col, bool grounded, bool goal,
                                  const ExactPlace& place) {
    const auto id = static_cast<std::int32_t>(nodes_.size());
    nodes_.push_back({key, parent, move, row, col, grounded, goal, place, {}});
    index_.emplace(key, id);
    return id;
}

void PersonGraph::AddEdge(std::int32_t from, std::int32_t to, std::uint8_t move, bool dark,
                          std::uint32_t darkRow, std::uint32_t darkCol, const ExactPlace& reached,
                          bool carried) {
    const ExactPlace& met = nodes_[static_cast<std::size_t>(to)].place;
    const bool lasting = reached.sunk <= met.sunk &&
                         !(reached.inAir && (reached.y != met.y || reached.vy != met.vy));
    nodes_[static_cast<std::size_t>(from)].out.push_back(
        {to, move, dark, darkRow, darkCol, lasting, carried});
}

namespace {

using Predecessors = std::vector<std::vector<std::int32_t>>;

// `lastingOnly` leaves out the moves that are no way to stay alive.
Predecessors Reverse(const PersonGraph& graph, bool lastingOnly = false) {
    Predecessors in(graph.size());
    for (std::size_t n = 0; n < graph.size(); ++n) {
        for (const PersonEdge& e : graph.node(static_cast<std::int32_t>(n)).out) {
            if (lastingOnly && !e.lasting) continue;
            in[static_cast<std::size_t>(e.to)].push_back(static_cast<std::int32_t>(n));
        }
    }
    return in;
}

// Marks, besides the states marked already, every state with a way to one of them.
void MarkWaysTo(std::vector<bool>& marked, const Predecessors& in) {
    std::deque<std::int32_t> queue;
    for (std::size_t n = 0; n < marked.size(); ++n) {
        if (marked[n]) queue.push_back(static_cast<std::int32_t>(n));
    }
    while (!queue.empty()) {
        const std::int32_t n = queue.front();
        queue.pop_front();
        for (const std::int32_t p : in[static_cast<std::size_t>(n)]) {
            if (!marked[static_cast<std::size_t>(p)]) {
                marked[static_cast<std::size_t>(p)] = true;
                queue.push_back(p);
            }
        }
    }
}

std::vector<bool> ReachGoal(const PersonGraph& graph, const Predecessors& in) {
    std::vector<bool> reach(graph.size(), false);
    for (std::size_t n = 0; n < graph.size(); ++n)
        reach[n] = graph.node(static_cast<std::int32_t>(n)).goal;
    MarkWaysTo(reach, in);
    return reach;
}

// States from which the player can go on alive for ever: those that can reach, by lasting
// moves, a way round of lasting moves that did not carry the view on (the view that scrolls on
// its own is in the key only roughly, so such a round would come back to a state the view has
// long left). Every other state only leads, move by move, to dying (a fall into a pit is a way
// down, not a trap).
std::vector<bool> StayAlive(const PersonGraph& graph) {
    const Predecessors in = Reverse(graph, true);
    Predecessors staying(graph.size());
    std::vector<std::size_t> degree(graph.size(), 0);
    for (std::size_t n = 0; n < graph.size(); ++n) {
        for (const PersonEdge& e : graph.node(static_cast<std::int32_t>(n)).out) {
            if (e.carried || !e.lasting) continue;
            ++degree[n];
            staying[static_cast<std::size_t>(e.to)].push_back(static_cast<std::int32_t>(n));
        }
    }
    std::vector<bool> round(graph.size(), true);
    std::deque<std::int32_t> queue;
    for (std::size_t n = 0; n < graph.size(); ++n) {
        if (degree[n] == 0) queue.push_back(static_cast<std::int32_t>(n));
    }
    while (!queue.empty()) {
        const std::int32_t n = queue.front();
        queue.pop_front();
        round[static_cast<std::size_t>(n)] = false;
        for (const std::int32_t p : staying[static_cast<std::size_t>(n)]) {
            if (--degree[static_cast<std::size_t>(p)] == 0) queue.push_back(p);
        }
    }
    // Whatever leads to such a round by lasting moves can stay alive too.
    MarkWaysTo(round, in);
    return round;
}

std::vector<TrapArea> TrapAreas(const PersonGraph& graph, const std::vector<bool>& trapped) {
    // Cell -> first state (in the order found) trapped there.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::int32_t> cells;
    for (std::size_t n = 0; n < graph.size(); ++n) {
        if (!trapped[n]) continue;
        const PersonNode& node = graph.node(static_cast<std::int32_t>(n));
        cells.emplace(std::make_pair(node.row, node.col), static_cast<std::int32_t>(n));
    }
    std::vector<TrapArea> areas;
    std::set<std::pair<std::uint32_t, std::uint32_t>> done;
    for (const auto& [cell, first] : cells) {
        if (done.count(cell) != 0) continue;
        TrapArea area{cell.first, cell.first, cell.second, cell.second, 0, 0, 0};
        std::int32_t earliest = first;
        std::deque<std::pair<std::uint32_t, std::uint32_t>> queue{cell};
        done.insert(cell);
        while (!queue.empty()) {
            const auto [row, col] = queue.front();
            queue.pop_front();
            ++area.cells;
            area.top = std::min(area.top, row), area.bottom = std::max(area.bottom, row);
            area.left = std::min(area.left, col), area.right = std::max(area.right, col);
            earliest = std::min(earliest, cells.at({row, col}));
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dc = -1; dc <= 1; ++dc) {
                    const std::pair<std::uint32_t, std::uint32_t> near{row + dr, col + dc};
                    if (cells.count(near) != 0 && done.insert(near).second) queue.push_back(near);
                }
            }
        }
        const PersonNode& entry = graph.node(earliest);
        const PersonNode& from = entry.parent >= 0 ? graph.node(entry.parent) : entry;
        area.entryRow = from.row, area.entryCol = from.col;
        areas.push_back(area);
    }
    return areas;
}

// Breadth first from the start; `avoidDark` leaves out the moves through danger in the dark.
// Returns the first goal state found, or -1, with each state's predecessor on the way.
std::int32_t WayToGoal(const PersonGraph& graph, bool avoidDark,
                       std::vector<std::int32_t>& previous) {
    previous.assign(graph.size(), -2);
    if (graph.size() == 0) return -1;
    std::deque<std::int32_t> queue{0};
    previous[0] = -1;
    while (!queue.empty()) {
        const std::int32_t n = queue.front();
        queue.pop_front();
        if (graph.node(n).goal) return n;
        for (const PersonEdge& e : graph.node(n).out) {
            if (avoidDark && e.dark) continue;
            if (previous[static_cast<std::size_t>(e.to)] != -2) continue;
            previous[static_cast<std::size_t>(e.to)] = n;
            queue.push_back(e.to);
        }
    }
    return -1;
}

}  // namespace

GraphAnalysis Analyse(const PersonGraph& graph) {
    GraphAnalysis analysis;
    const Predecessors in = Reverse(graph);
    analysis.reachesGoal = ReachGoal(graph, in);
    std::vector<std::int32_t> previous;
    const std::int32_t goal = WayToGoal(graph, false, previous);
    analysis.goalReached = goal >= 0;
    if (!analysis.goalReached) return analysis;
    for (std::int32_t n = goal; n >= 0; n = previous[static_cast<std::size_t>(n)])
        analysis.way.push_back(n);
    std::reverse(analysis.way.begin(), analysis.way.end());

    const std::vector<bool> alive = StayAlive(graph);
    std::vector<bool> trapped(graph.size());
    for (std::size_t n = 0; n < graph.size(); ++n)
        trapped[n] = alive[n] && !analysis.reachesGoal[n];
    analysis.traps = TrapAreas(graph, trapped);

    std::vector<std::int32_t> unused;
    if (WayToGoal(graph, true, unused) < 0) {
        // One crossing for each stretch of the way spent over danger in the dark.
        bool over = false;
        for (std::size_t i = 1; i < analysis.way.size(); ++i) {
            const PersonEdge* dark = nullptr;
            for (const PersonEdge& e : graph.node(analysis.way[i - 1]).out) {
                if (e.to == analysis.way[i] && e.dark) dark = &e;
            }
            if (dark != nullptr && !over)
                analysis.darkCrossings.push_back({dark->darkRow, dark->darkCol});
            over = dark != nullptr;
        }
    }
    return analysis;
}

std::vector<std::pair<std::int32_t, PersonEdge>> ShortestWay(const PersonGraph& graph,
                                                             const EdgeFilter& allowed) {
    std::vector<std::pair<std::int32_t, PersonEdge>> way;
    if (graph.size() == 0) return way;
    // The edge each state was first reached by, and from where.
    std::vector<std::pair<std::int32_t, const PersonEdge*>> previous(graph.size(), {-2, nullptr});
    previous[0] = {-1, nullptr};
    std::deque<std::int32_t> queue{0};
    std::int32_t goal = -1;
    while (!queue.empty() && goal < 0) {
        const std::int32_t n = queue.front();
        queue.pop_front();
        if (graph.node(n).goal) goal = n;
        for (const PersonEdge& e : graph.node(n).out) {
            if (previous[static_cast<std::size_t>(e.to)].first != -2 || !allowed(n, e)) continue;
            previous[static_cast<std::size_t>(e.to)] = {n, &e};
            queue.push_back(e.to);
        }
    }
    for (std::int32_t n = goal; n > 0; n = previous[static_cast<std::size_t>(n)].first)
        way.emplace_back(previous[static_cast<std::size_t>(n)].first,
                         *previous[static_cast<std::size_t>(n)].second);
    std::reverse(way.begin(), way.end());
    return way;
}

}  // namespace stagerun
