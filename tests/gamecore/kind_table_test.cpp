/*
 * Checks that a spawned record carries the callbacks its kind has in g_UpdateTable and
 * g_DrawTable. The two sets state independently which kinds have no behaviour or no picture, and
 * the first test compares them with the tables in both directions. The second covers kinds beyond
 * the last one in those sets.
 */
#include <set>

#include "game/kind_table.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game_core_fixture.h"
#include "gtest/gtest.h"

namespace {

// The kinds without behaviour: both entries do nothing.
std::set<unsigned> EmptyKinds() {
    std::set<unsigned> kinds = {35, 36, 37, 40, 42, 43, 44, 47, 48, 49, 88, 89, 99, 159};
    // These 46 kinds and the 14 above make the 60 that the test asserts.
    for (unsigned k = 164; k <= 209; ++k) kinds.insert(k);
    return kinds;
}

// Kinds with an update entry but nothing to draw.
std::set<unsigned> UndrawnKinds() {
    std::set<unsigned> kinds = {39, 45, 46, 57, 129};
    for (unsigned k = 11; k <= 34; ++k) kinds.insert(k);
    for (unsigned k = 142; k <= 157; ++k) kinds.insert(k);
    return kinds;
}

class KindTableTest : public ::testing::Test {
protected:
    void SetUp() override { gamecore::ResetGameGlobals(); }
};

TEST_F(KindTableTest, EveryKindSpawnsWithTheEntriesOfItsKind) {
    const std::set<unsigned> empty = EmptyKinds();
    const std::set<unsigned> undrawn = UndrawnKinds();
    ASSERT_EQ(empty.size(), 60u);
    for (unsigned kind = 0; kind < KIND_COUNT; ++kind) {
        SCOPED_TRACE(kind);
        CObject* o = SpawnObject(10, 10, static_cast<std::uint16_t>(kind));
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->update, g_UpdateTable[kind]);
        EXPECT_EQ(o->draw, g_DrawTable[kind]);
        const bool none = kind == KIND_NONE || empty.count(kind) != 0;
        // Comparing two booleans also fails for a kind that does nothing but is missing from the
        // set.
        EXPECT_EQ(g_UpdateTable[kind] == UpdateNone, none);
        EXPECT_EQ(g_DrawTable[kind] == DrawNone, none || undrawn.count(kind) != 0);
        // Giving the record back keeps the loop independent of the pool's size.
        FreeObject(o);
    }
}

TEST_F(KindTableTest, AKindAbove209SpawnsInert) {
    for (unsigned kind : {210u, 255u, 65535u}) {
        CObject* o = SpawnObject(10, 10, static_cast<std::uint16_t>(kind));
        ASSERT_NE(o, nullptr);
        // The record keeps its odd kind number; only the callbacks fall back to the no-op pair.
        EXPECT_EQ(o->kind, kind);
        EXPECT_EQ(o->update, UpdateNone);
        EXPECT_EQ(o->draw, DrawNone);
    }
}

}  // namespace
