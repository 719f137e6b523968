// What the person's check reads from the graph of states it reached: which places trap the
// player. Under a view that scrolls on its own the states hold the view only roughly, so a move
// that carried it on can come back to the state it left; such a round is no place to stay.
#include "person_graph.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace stagerun {
namespace {

struct Edge {
    std::int32_t from, to;
    bool carried;
};

// State 0 is the start at (0, 0), state 1 the goal at (0, 9); states 2 and on sit at (5, n),
// one cell apart in the row, so each trapped state is an area of its own.
PersonGraph Built(std::int32_t states, const std::vector<Edge>& edges) {
    PersonGraph graph;
    graph.AddNode(0, -1, 0, 0, 0, true, false);
    graph.AddNode(1, 0, 0, 0, 9, true, true);
    for (std::int32_t n = 2; n < states; ++n)
        graph.AddNode(static_cast<std::uint64_t>(n), 0, 0, 5, static_cast<std::uint32_t>(2 * n),
                      true, false);
    for (const Edge& e : edges) graph.AddEdge(e.from, e.to, 0, false, 0, 0, {}, e.carried);
    return graph;
}

TEST(PersonGraphTest, OnlyARoundWithoutTheViewCarriedOnTraps) {
    const struct {
        const char* what;
        std::int32_t states;
        std::vector<Edge> edges;
        std::vector<std::uint32_t> trappedCols;
    } cases[] = {
        {"waiting where the view has carried it on is the way to being crushed",
         3,
         {{0, 1, false}, {0, 2, false}, {2, 2, true}},
         {}},
        {"a round of two states, each carrying the view on",
         4,
         {{0, 1, false}, {0, 2, false}, {2, 3, true}, {3, 2, true}},
         {}},
        {"waiting where the view stands still traps",
         3,
         {{0, 1, false}, {0, 2, false}, {2, 2, false}},
         {4}},
        {"a round of two where only one move carries the view on",
         4,
         {{0, 1, false}, {0, 2, false}, {2, 3, false}, {3, 2, true}},
         {}},
        {"carried on into a place where the view stands and the player lives on",
         4,
         {{0, 1, false}, {0, 2, false}, {2, 3, true}, {3, 3, false}},
         {4, 6}},
        {"a round carried on that can still reach the goal is no trap",
         3,
         {{0, 1, false}, {0, 2, false}, {2, 2, true}, {2, 1, false}},
         {}},
    };
    for (const auto& c : cases) {
        const GraphAnalysis analysis = Analyse(Built(c.states, c.edges));
        EXPECT_TRUE(analysis.goalReached) << c.what;
        std::vector<std::uint32_t> cols;
        for (const TrapArea& area : analysis.traps) {
            for (std::uint32_t col = area.left; col <= area.right; ++col) cols.push_back(col);
        }
        EXPECT_EQ(cols, c.trappedCols) << c.what;
    }
}

}  // namespace
}  // namespace stagerun
