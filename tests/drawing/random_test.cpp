// The framework's generator against the standard library's MT19937.
#include <random>

#include "framework/random.h"
#include "gtest/gtest.h"

namespace {

// Compares the framework's generators draw by draw with std::mt19937, whose state is 624 words, so
// 2000 draws cross three regenerations. The second test also reseeds through the base class.
TEST(RandomTest, SeedingGivesTheReferenceSequencePastTheFirstRegeneration) {
    for (std::uint32_t seed : {0u, 1u, 5489u, 0x7FFFFFFFu, 0xFFFFFFFFu, 1700000000u}) {
        SCOPED_TRACE(seed);
        CMersenneTwister generator(seed);
        std::mt19937 reference(seed);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(generator.Next(), reference()) << "draw " << i;
    }
}

TEST(RandomTest, TheGlobalKindStartsWithSeedZeroAndReseedingRestarts) {
    CRandom random;
    std::mt19937 reference(0);
    for (int i = 0; i < 700; ++i) ASSERT_EQ(random.Next(), reference());
    CRandomBase& base = random;
    base.Seed(42);
    std::uint32_t first[5];
    for (std::uint32_t& value : first) value = base.Next();
    base.Seed(42);
    for (std::uint32_t value : first) EXPECT_EQ(base.Next(), value);
    // The index counts from the last reseed, not from the 705 draws before it.
    EXPECT_EQ(random.index, 5);
}

}  // namespace
