// The states a person's check reached and the moves between them, and what they show: the
// places with no way on to the goal but dying, and the way's crossings of danger in the dark.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace stagerun {

// Where a state's player and the sinking boards really were; a state's key rounds these off.
struct ExactPlace {
    std::uint32_t y = 0;  // the player's, in 1/256 px
    std::int16_t vy = 0;
    bool inAir = false;      // airborne out of water: no one stays there for ever
    std::uint64_t sunk = 0;  // how low the sinking boards stand: their y in pixels, summed
};

struct PersonEdge {
    std::int32_t to;
    std::uint8_t move;  // index into PersonMoves
    bool dark;          // crossed a hazard's reach or a pit while the screen was fully dark
    std::uint32_t darkRow, darkCol;
    // False when the move ends in a state met before only by the rounding of its key: in the
    // air elsewhere than that state's player was, or with the sinking boards lower. A fall
    // and a ridden board only go on down, so coming round to such a state again is no way
    // to stay alive.
    bool lasting = true;
};

struct PersonNode {
    std::uint64_t key;
    std::int32_t parent;  // the state it was first reached from, -1 for the start
    std::uint8_t move;    // index into PersonMoves
    std::uint32_t row, col;
    bool grounded, goal;
    ExactPlace place;  // where it was first met
    std::vector<PersonEdge> out;
};

class PersonGraph {
public:
    std::int32_t Find(std::uint64_t key) const {
        const auto it = index_.find(key);
        return it == index_.end() ? -1 : it->second;
    }
    std::int32_t AddNode(std::uint64_t key, std::int32_t parent, std::uint8_t move,
                         std::uint32_t row, std::uint32_t col, bool grounded, bool goal,
                         const ExactPlace& place = {});
    // `reached` is where the move really ended.
    void AddEdge(std::int32_t from, std::int32_t to, std::uint8_t move, bool dark,
                 std::uint32_t darkRow, std::uint32_t darkCol, const ExactPlace& reached = {});
    const PersonNode& node(std::int32_t id) const { return nodes_[static_cast<std::size_t>(id)]; }
    std::size_t size() const { return nodes_.size(); }

private:
    std::vector<PersonNode> nodes_;
    std::unordered_map<std::uint64_t, std::int32_t> index_;
};

// A connected stretch of cells from which the goal cannot be reached, though the player can
// stay alive there; entered from the cell given.
struct TrapArea {
    std::uint32_t top, bottom, left, right, cells;
    std::uint32_t entryRow, entryCol;
};

struct DarkCrossing {
    std::uint32_t row, col;
};

struct GraphAnalysis {
    bool goalReached = false;
    std::vector<TrapArea> traps;
    // Only when no way to the goal avoids them: those on the shortest way.
    std::vector<DarkCrossing> darkCrossings;
    // The states of the shortest way to the goal, start first (empty when not reached).
    std::vector<std::int32_t> way;
    // Whether each state can reach the goal.
    std::vector<bool> reachesGoal;
};

GraphAnalysis Analyse(const PersonGraph& graph);

// The fewest moves from the start to a goal state by the moves `allowed` lets through, as the
// edges taken in turn; empty when there is no such way.
using EdgeFilter = std::function<bool(std::int32_t from, const PersonEdge& edge)>;
std::vector<std::pair<std::int32_t, PersonEdge>> ShortestWay(const PersonGraph& graph,
                                                             const EdgeFilter& allowed);

}  // namespace stagerun
