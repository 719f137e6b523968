// Every compiled stage against the stage table, and the stage compiler's refusals.
#include <cstdlib>
#include <set>
#include <string>

#include "game/kind_table.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/stage.h"
#include "gtest/gtest.h"
#include "support/files.h"

extern const StageData g_FixtureStages[1];

namespace {

// Pool records that a stage must leave for the objects made during play.
constexpr std::uint32_t kRoomForPlay = 38;

// Tile values that mean something: empty, the camera and wave markers, the rail's reverse
// mark, drawn scenery and solid cells. 9, 10 and the other markers do nothing.
bool TileHasAMeaning(std::uint16_t v) {
    if (v == 0 || v >= 37) return true;
    return (v >= 1 && v <= 8) || (v >= 11 && v <= 17) || v == 32;
}

void CheckStage(const StageData& data, std::uint16_t width, std::uint16_t height,
                std::uint16_t expectedObjects) {
    ASSERT_TRUE(StageBlockComplete(data));
    EXPECT_EQ(data.width, width);
    EXPECT_EQ(data.height, height);
    for (std::uint32_t i = 1; i < 4; ++i) EXPECT_EQ(data.block[i], 0) << "header word " << i;
    const std::uint16_t count = StageObjectCount(data);
    EXPECT_EQ(count, expectedObjects);
    EXPECT_LE(count + kRoomForPlay, static_cast<std::uint32_t>(OBJECT_COUNT));

    std::set<std::uint16_t> meaningless;
    const std::uint16_t* map = StageMap(data);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(width) * height; ++i)
        if (!TileHasAMeaning(map[i])) meaningless.insert(map[i]);
    EXPECT_TRUE(meaningless.empty()) << "first meaningless tile " << *meaningless.begin();

    int players = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const StageObjectEntry entry = StageObjectAt(data, i);
        SCOPED_TRACE(testing::Message() << "object " << i << " kind " << entry.kind);
        EXPECT_LT(entry.row, height);
        EXPECT_LT(entry.col, width);
        ASSERT_GT(entry.kind, KIND_NONE);
        ASSERT_LT(entry.kind, KIND_COUNT);
        EXPECT_FALSE(g_UpdateTable[entry.kind] == UpdateNone && g_DrawTable[entry.kind] == DrawNone)
            << "a kind without behaviour";
        if (entry.kind == KIND_PLAYER) ++players;
    }
    EXPECT_EQ(players, 1);
}

TEST(StageCheckerTest, EveryStageMatchesTheStageTable) {
    for (std::uint16_t stage = 1; stage <= STAGE_COUNT; ++stage) {
        SCOPED_TRACE(testing::Message() << "stage " << stage);
        const StageInfo& info = g_StageTable[stage - 1];
        CheckStage(g_StageSources[stage - 1], info.width, info.height, info.objectCount);
    }
}

TEST(StageCheckerTest, TheFixtureStageIsAValidStage) {
    CheckStage(g_FixtureStages[0], 12, 10, 3);
}

// The compiler refuses a source it cannot read exactly, and names the line.
TEST(StageCompilerTest, RefusesMalformedSources) {
    struct Case {
        const char* what;
        const char* source;
        const char* message;  // part of the error line; null: compiles
    };
    const Case cases[] = {
        {"good", "size 3 2\nlegend\n. 0\n# 256\nmap\n#.#\n###\nobjects\nKIND_PLAYER 0 1\nend\n",
         nullptr},
        {"ragged row", "size 3 2\nlegend\n. 0\nmap\n...\n..\nobjects\nend\n", ":6: map row of 2"},
        {"character not in the legend", "size 2 1\nlegend\n. 0\nmap\n.?\nobjects\nend\n",
         ":5: character '?'"},
        {"too few rows", "size 2 3\nlegend\n. 0\nmap\n..\n..\n", "expected 3"},
        {"unknown kind", "size 1 1\nlegend\n. 0\nmap\n.\nobjects\nKIND_DRAGON 0 0\nend\n",
         ":7: unknown object kind KIND_DRAGON"},
        {"object without column", "size 1 1\nlegend\n. 0\nmap\n.\nobjects\n1 0\nend\n",
         ":7: object needs"},
        {"tile value too large", "size 1 1\nlegend\n. 65536\nmap\n.\nobjects\nend\n", ":3: legend"},
        {"no end", "size 1 1\nlegend\n. 0\nmap\n.\nobjects\n", "missing end"},
    };
    testsupport::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string source = folder.File("s.stage");
        const std::string output = folder.File("out.cpp");
        const std::string errors = folder.File("errors.txt");
        testsupport::WriteFile(source, c.source);
        std::remove(output.c_str());
        const std::string command = std::string(STAGEC_PATH) + " " OBJECT_KINDS_HEADER " " +
                                    output + " g_Test " + source + " 2> " + errors;
        const int status = std::system(command.c_str());
        if (c.message == nullptr) {
            EXPECT_EQ(status, 0);
            EXPECT_NE(testsupport::ReadFile(output).find("{kBlock0, "), std::string::npos);
        } else {
            EXPECT_NE(status, 0);
            EXPECT_NE(testsupport::ReadFile(errors).find(c.message), std::string::npos)
                << testsupport::ReadFile(errors);
        }
    }
}

}  // namespace
