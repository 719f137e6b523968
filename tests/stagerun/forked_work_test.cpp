// Workers forked once: each answers from its own copy of this process's state, keeps what
// earlier requests left there, and a worker that dies fails the request instead of hanging it.
#include "forked_work.h"

#include <unistd.h>

#include <cstdint>
#include <vector>

#include "gtest/gtest.h"

namespace stagerun {
namespace {

TEST(ForkedWorkersTest, AnswerFromTheirOwnStateKeptBetweenRequests) {
    std::uint8_t seen = 0;  // each worker's own running total
    ForkedWorkers workers(
        3, [&seen](const std::vector<std::uint8_t>& request, std::vector<std::uint8_t>& reply) {
            for (std::uint8_t b : request) seen = static_cast<std::uint8_t>(seen + b);
            reply.push_back(seen);
        });
    ASSERT_EQ(workers.size(), 3);
    auto first = workers.Ask({{1, 2}, {10}, {}});
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, (std::vector<std::vector<std::uint8_t>>{{3}, {10}, {0}}));
    // Two requests for three workers: the third waits with its state as it was.
    auto second = workers.Ask({{4}, {5}});
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*second, (std::vector<std::vector<std::uint8_t>>{{7}, {15}}));
    EXPECT_EQ(seen, 0) << "a worker's state leaked into this process";
}

TEST(ForkedWorkersTest, ADeadWorkerFailsTheRequestAndEmptiesThePool) {
    ForkedWorkers workers(
        2, [](const std::vector<std::uint8_t>& request, std::vector<std::uint8_t>& reply) {
            if (!request.empty() && request[0] == 0xFF) _exit(3);
            reply = request;
        });
    ASSERT_EQ(workers.size(), 2);
    ASSERT_TRUE(workers.Ask({{1}, {2}}).has_value());
    EXPECT_FALSE(workers.Ask({{1}, {0xFF}}).has_value());
    EXPECT_EQ(workers.size(), 0);
    EXPECT_FALSE(workers.Ask({{1}}).has_value());
}

}  // namespace
}  // namespace stagerun
