// Every compiled stage against the stage table, and the stage compiler's refusals.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "game/camera.h"
#include "game/collision.h"
#include "game/kind_table.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/stage.h"
#include "game/state.h"
#include "game_core_fixture.h"
#include "gtest/gtest-spi.h"
#include "gtest/gtest.h"
#include "support/files.h"
#include "tile_backings.h"

extern const StageData g_FixtureStages[1];

namespace {

// Pool records that a stage must leave for the objects made during play.
constexpr std::uint32_t kRoomForPlay = 38;

// The stages whose level is built; the checks that placeholder rooms cannot meet (bosses,
// goal) apply to these. A stage joins the list when its level lands.
constexpr std::uint16_t kRealStages[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

constexpr std::uint16_t kEndingStage = 11;
constexpr std::uint16_t kFinalStage = 10;

bool IsReal(std::uint16_t stage) {
    return std::find(std::begin(kRealStages), std::end(kRealStages), stage) !=
           std::end(kRealStages);
}

// Tile values that mean something: empty, the camera and wave markers, the rail's reverse
// mark, drawn scenery and solid cells. 9, 10 and the other markers do nothing.
bool TileHasAMeaning(std::uint16_t v) {
    if (v == 0 || v >= 37) return true;
    return (v >= 1 && v <= 8) || (v >= 11 && v <= 17) || v == 32;
}

// The door kinds with the kind each one leads to or is reached from.
std::uint16_t PartnerDoor(std::uint16_t kind) {
    if (kind >= KIND_DOOR11 && kind <= KIND_DOOR34) {
        return (kind - KIND_DOOR11) % 2 == 0 ? kind + 1 : kind - 1;
    }
    switch (kind) {
        case KIND_DOOR38:
            return KIND_DOOR39;
        case KIND_DOOR39:
            return KIND_DOOR38;
        case KIND_DOOR45:
            return KIND_DOOR46;
        case KIND_DOOR46:
            return KIND_DOOR45;
        default:
            return KIND_NONE;
    }
}

// The bosses each stage must hold.
std::vector<std::uint16_t> StageBosses(std::uint16_t stage) {
    switch (stage) {
        case 1:
            return {KIND_BOSS_STAGE1};
        case 2:
        case 6:
            return {KIND_BOSS_STAGE2};
        case 3:
            return {KIND_JUMPING_BOSS};
        case 4:
            return {KIND_BOSS_STAGE4};
        case 5:
            return {KIND_SUMMONER_BOSS};
        case 7:
        case 8:
        case 9:
        case 12:
            return {KIND_BOSS_STAGE7};
        case 10:
            return {KIND_BOSS_STAGE10, KIND_FINAL_BOSS};
        default:
            return {};
    }
}

class StageView {
public:
    explicit StageView(const StageData& data) : data_(data), map_(StageMap(data)) {}
    std::uint16_t Cell(std::int64_t col, std::int64_t row) const {
        if (col < 0 || row < 0 || col >= data_.width || row >= data_.height) return 0;
        return map_[col + row * data_.width];
    }
    std::uint16_t width() const { return data_.width; }
    std::uint16_t height() const { return data_.height; }
    std::vector<StageObjectEntry> Objects() const {
        std::vector<StageObjectEntry> list;
        for (std::uint32_t i = 0; i < StageObjectCount(data_); ++i)
            list.push_back(StageObjectAt(data_, i));
        return list;
    }
    int Count(std::uint16_t kind) const {
        int n = 0;
        for (const StageObjectEntry& e : Objects()) n += e.kind == kind ? 1 : 0;
        return n;
    }
    // Installs the map as the game's current map, for the camera.
    void Install() const {
        g_Map = map_;
        g_MapWidth = data_.width;
        g_MapHeight = data_.height;
    }

private:
    const StageData& data_;
    const std::uint16_t* map_;
};

void CheckStage(const StageData& data, std::uint16_t width, std::uint16_t height,
                std::uint16_t expectedObjects) {
    ASSERT_TRUE(StageBlockComplete(data));
    EXPECT_EQ(data.width, width);
    EXPECT_EQ(data.height, height);
    for (std::uint32_t i = 1; i < 4; ++i) EXPECT_EQ(data.block[i], 0) << "header word " << i;
    const std::uint16_t count = StageObjectCount(data);
    // The table's count is the size to aim for, within a quarter either way.
    EXPECT_GE(count * 4, expectedObjects * 3);
    EXPECT_LE(count * 4, expectedObjects * 5);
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

// Every door finds its partner kind in the same stage.
void CheckDoors(const StageView& stage) {
    for (const StageObjectEntry& e : stage.Objects()) {
        const std::uint16_t partner = PartnerDoor(e.kind);
        if (partner == KIND_NONE) continue;
        EXPECT_GT(stage.Count(partner), 0) << "door " << e.kind << " at row " << e.row << " column "
                                           << e.col << " has no door of kind " << partner;
    }
}

// The rail pieces and the sides they join: right, left, down, up.
struct RailJoins {
    bool right, left, down, up;
};
bool IsEndStop(std::uint16_t v) {
    return v >= 46 && v <= 52;
}
bool IsRailPiece(std::uint16_t v) {
    return (v >= 37 && v <= 42) || IsEndStop(v);
}
RailJoins Joins(std::uint16_t v) {
    switch (v) {
        case 37:
        case 51:
            return {false, false, true, true};
        case 38:
        case 52:
            return {true, true, false, false};
        case 39:
            return {true, false, true, false};
        case 40:
            return {false, true, true, false};
        case 41:
            return {true, false, false, true};
        case 42:
            return {false, true, false, true};
        default:
            return {false, false, false, false};
    }
}

// Each rail leads on to a piece that joins back, to an end stop or to a reverse mark; every
// rail platform waits on a rail, and every sliding or lift platform has a reverse mark on
// both sides of its way.
void CheckRails(const StageView& stage) {
    auto leadsOn = [&stage](std::int64_t col, std::int64_t row, bool joinsBack) {
        const std::uint16_t v = stage.Cell(col, row);
        return v == 32 || IsEndStop(v) || (IsRailPiece(v) && joinsBack);
    };
    for (std::int64_t row = 0; row < stage.height(); ++row) {
        for (std::int64_t col = 0; col < stage.width(); ++col) {
            const std::uint16_t v = stage.Cell(col, row);
            // A stop ends the rail on either side.
            if (!IsRailPiece(v) || IsEndStop(v)) continue;
            const RailJoins j = Joins(v);
            const bool open =
                (j.right && !leadsOn(col + 1, row, Joins(stage.Cell(col + 1, row)).left)) ||
                (j.left && !leadsOn(col - 1, row, Joins(stage.Cell(col - 1, row)).right)) ||
                (j.down && !leadsOn(col, row + 1, Joins(stage.Cell(col, row + 1)).up)) ||
                (j.up && !leadsOn(col, row - 1, Joins(stage.Cell(col, row - 1)).down));
            EXPECT_FALSE(open) << "rail " << v << " at row " << row << " column " << col
                               << " runs into nothing";
        }
    }
    auto markAlong = [&stage](const StageObjectEntry& e, int dc, int dr) {
        for (std::int64_t c = e.col, r = e.row;
             c >= 0 && r >= 0 && c < stage.width() && r < stage.height(); c += dc, r += dr) {
            if (stage.Cell(c, r) == 32) return true;
        }
        return false;
    };
    for (const StageObjectEntry& e : stage.Objects()) {
        SCOPED_TRACE(testing::Message()
                     << "platform " << e.kind << " at row " << e.row << " column " << e.col);
        if (e.kind >= KIND_RAIL_PLATFORM_S && e.kind <= KIND_RAIL_PLATFORM_L) {
            EXPECT_TRUE(IsRailPiece(stage.Cell(e.col, e.row))) << "a rail platform off its rail";
        }
        if (e.kind >= KIND_SLIDING_PLATFORM_S && e.kind <= KIND_SLIDING_PLATFORM_L) {
            EXPECT_TRUE(markAlong(e, 1, 0) && markAlong(e, -1, 0)) << "no reverse marks";
        }
        if (e.kind >= KIND_LIFT_PLATFORM_S && e.kind <= KIND_LIFT_PLATFORM_L) {
            EXPECT_TRUE(markAlong(e, 0, 1) && markAlong(e, 0, -1)) << "no reverse marks";
        }
    }
}

// The camera's window snapped onto a player standing at a pixel position, as in the first
// frame of a stage; the map must be installed.
std::uint32_t CameraXFor(std::uint32_t x, std::uint32_t y) {
    CObject player{};
    player.x = player.nextX = x << 8;
    player.y = player.nextY = y << 8;
    g_CameraX = g_CameraY = CAMERA_UNSET;
    UpdateCamera(&player);
    return g_CameraX;
}

// Whether the player's body, walls and feet, is clear of solid tiles at a pixel position.
bool BodyFits(std::int64_t x, std::int64_t y) {
    for (std::int64_t dx : {-16, 0, 15}) {
        for (std::int64_t dy : {1, 8, 16, 24}) {
            if (IsSolidTile(static_cast<std::uint16_t>(x + dx), static_cast<std::uint16_t>(y - dy)))
                return false;
        }
    }
    return true;
}

// The player can stand nowhere that overlaps an eraser's column: such places are inside
// solid ground or outside what the barriers let the camera show.
void CheckErasers(const StageView& stage) {
    constexpr std::int64_t kPlayerHalfWidth = 14, kPlayerHeight = 28, kEraserHalfWidth = 8,
                           kEraserHeight = 200, kScreenMargin = 16;
    stage.Install();
    for (const StageObjectEntry& e : stage.Objects()) {
        if (e.kind != KIND_ERASER) continue;
        SCOPED_TRACE(testing::Message() << "eraser at row " << e.row << " column " << e.col);
        const std::int64_t ex = e.col * 32 + 16, ey = e.row * 32 + 32;
        const std::int64_t reach = kPlayerHalfWidth + kEraserHalfWidth - 1;
        int reachable = 0;
        for (std::int64_t px = ex - reach; px <= ex + reach; px += 3) {
            for (std::int64_t py = ey - kEraserHeight + 1; py < ey + kPlayerHeight; py += 4) {
                if (px < kScreenMargin || py < 1) continue;
                if (!BodyFits(px, py)) continue;
                const std::int64_t cx =
                    CameraXFor(static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(py));
                if (px >= cx + kScreenMargin && px <= cx + SCREEN_WIDTH - kScreenMargin)
                    ++reachable;
            }
        }
        EXPECT_EQ(reachable, 0) << "the player can reach this eraser";
    }
    gamecore::ResetGameGlobals();
}

// The camera's window snapped onto a player standing at a pixel position, both coordinates.
std::pair<std::uint32_t, std::uint32_t> CameraFor(std::uint32_t x, std::uint32_t y) {
    CameraXFor(x, y);
    return {g_CameraX, g_CameraY};
}

// The first solid pixel row at or below y in column x; the map's height when there is none.
std::int64_t GroundBelow(std::int64_t x, std::int64_t y, std::int64_t mapHeight) {
    for (; y < mapHeight; ++y)
        if (IsSolidTile(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y))) return y;
    return mapHeight;
}

// A see-through tile shows what its picture was drawn on, so that backing (open air, water or
// a back wall) must be next to it. A tile with none of its own backing round it is a hole in
// the wall or water; at an edge between two backings either one will do.
void CheckBackings(const StageView& stage) {
    for (std::int64_t row = 0; row < stage.height(); ++row)
        for (std::int64_t col = 0; col < stage.width(); ++col) {
            const std::uint16_t v = stage.Cell(col, row);
            const auto drawn = assetgen::DrawnBacking(v);
            if (!drawn) continue;
            bool anyBacking = false, fits = false;
            const std::int64_t steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
            for (const auto& step : steps)
                if (const auto b =
                        assetgen::CellBacking(stage.Cell(col + step[0], row + step[1]))) {
                    anyBacking = true;
                    fits = fits || *b == *drawn;
                }
            EXPECT_TRUE(fits || !anyBacking) << "tile " << v << " at row " << row << " col " << col
                                             << " stands on a backing it is not drawn for";
        }
}

bool IsSlope(std::uint16_t v) {
    return v == 192 || v == 193 || v == 196 || v == 197 || v == 200 || v == 201;
}

// A slope joins the ground it rises from: the solid cell under it and the one on its high
// side are plain fill, or a plain top where the slope does not cover them, never a corner or
// a side edge, or the slope reads as a stair.
void CheckSlopeJoins(const StageView& stage) {
    auto check = [&](std::int64_t col, std::int64_t row) {
        const std::uint16_t v = stage.Cell(col, row);
        if (v < 256) return;
        const int edge = v % 32;
        const bool fill = edge == 0 || edge >= 8;
        const bool plainTop = edge == 1 || (edge >= 16 && edge <= 23);
        const bool covered = IsSlope(stage.Cell(col, row - 1));
        EXPECT_TRUE(covered ? fill && !plainTop : fill || plainTop)
            << "tile " << v << " at row " << row << " col " << col << " makes a stair of a slope";
    };
    for (std::int64_t row = 0; row < stage.height(); ++row)
        for (std::int64_t col = 0; col < stage.width(); ++col) {
            const std::uint16_t v = stage.Cell(col, row);
            if (!IsSlope(v)) continue;
            const bool rising = v == 192 || v == 196 || v == 200;
            check(col, row + 1);
            check(rising ? col + 1 : col - 1, row);
        }
}

// The ending: the player, two erasers each at x 176 and 688, the director at (592, 320),
// and barriers that hold the view on map x 256..575. The cast walks the floor under the
// director from one eraser column to the other; the three members sent 64 px below its feet
// cross open ground beneath that floor, the hopper on a lower ground so far down that its
// biggest jump never reaches the floor (landing on it from below would lift it through), and
// the view shows both.
void CheckEndingLayout(const StageView& stage) {
    constexpr std::int64_t kLeftEraser = 176, kRightEraser = 688, kDirectorX = 592,
                           kDirectorY = 320, kBelow = 64, kFlyerAbove = 64, kSwing = 32,
                           kFlyerHeight = 16, kBodyHeight = 24, kEraserHeight = 200,
                           kBiggestHop = 67, kHopperLands = 30, kEraserReach = 20;
    std::vector<StageObjectEntry> erasers;
    const StageObjectEntry* player = nullptr;
    const StageObjectEntry* director = nullptr;
    const std::vector<StageObjectEntry> objects = stage.Objects();
    for (const StageObjectEntry& e : objects) {
        if (e.kind == KIND_ERASER) erasers.push_back(e);
        if (e.kind == KIND_PLAYER) player = &e;
        if (e.kind == KIND_ENDING) director = &e;
    }
    EXPECT_EQ(objects.size(), 6u);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->col * 32 + 16, kDirectorX);
    EXPECT_EQ(director->row * 32 + 32, kDirectorY);
    ASSERT_EQ(erasers.size(), 4u);
    int left = 0, right = 0;
    for (const StageObjectEntry& e : erasers) {
        left += e.col * 32 + 16 == kLeftEraser ? 1 : 0;
        right += e.col * 32 + 16 == kRightEraser ? 1 : 0;
    }
    EXPECT_EQ(left, 2);
    EXPECT_EQ(right, 2);
    stage.Install();
    const std::uint32_t px = player->col * 32u + 16u, py = player->row * 32u + 32u;
    const auto [cx, cy] = CameraFor(px, py);
    EXPECT_EQ(cx, 256u);
    // Wherever the player stood, the barriers would hold the same view across.
    for (std::uint32_t x : {20u, 200u, 400u, 592u, 900u, 4000u})
        EXPECT_EQ(CameraXFor(x, py), 256u) << "player at x " << x;

    // The floor runs under the cast from one eraser column to the other.
    const std::int64_t mapHeight = stage.height() * 32;
    for (std::int64_t x = kLeftEraser; x <= kRightEraser; ++x) {
        ASSERT_EQ(GroundBelow(x, kDirectorY - kBodyHeight, mapHeight), kDirectorY)
            << "no floor at x " << x;
    }
    // Beneath it, open ground where the low members go, down to a flat lower ground.
    const std::int64_t floorBottom = (kDirectorY / 32 + 1) * 32;
    const std::int64_t lower = GroundBelow(kDirectorX - kHopperLands, floorBottom, mapHeight);
    for (std::int64_t x = kLeftEraser + kEraserReach; x <= kDirectorX - kHopperLands; ++x) {
        ASSERT_EQ(GroundBelow(x, floorBottom, mapHeight), lower) << "at x " << x;
    }
    for (std::int64_t x = kLeftEraser; x <= kDirectorX; ++x) {
        ASSERT_GE(GroundBelow(x, floorBottom, mapHeight), kDirectorY + kBelow) << "at x " << x;
    }
    EXPECT_GE(lower - kBiggestHop, floorBottom) << "the hopper's jump reaches the floor";
    // The view shows the cast on the floor and the members on the lower ground.
    EXPECT_LE(static_cast<std::int64_t>(cy), kDirectorY - kBodyHeight);
    EXPECT_LT(lower - kBodyHeight / 2, static_cast<std::int64_t>(cy) + SCREEN_HEIGHT);
    // Each eraser column reaches from the flyer's highest swing down to the lower ground.
    for (std::int64_t column : {kLeftEraser, kRightEraser}) {
        std::vector<std::pair<std::int64_t, std::int64_t>> reach;
        for (const StageObjectEntry& e : erasers)
            if (e.col * 32 + 16 == column)
                reach.push_back({e.row * 32 + 32 - kEraserHeight, e.row * 32 + 32});
        std::sort(reach.begin(), reach.end());
        std::int64_t top = kDirectorY - kFlyerAbove - kSwing - kFlyerHeight;
        for (const auto& [from, to] : reach)
            if (from <= top) top = std::max(top, to);
        EXPECT_GE(top, lower) << "a gap in the eraser column at x " << column;
    }
    gamecore::ResetGameGlobals();
}

// What the Part's stage table gives for each stage: background, music, ending mode.
struct TableRow {
    std::uint16_t width, height, objects;
    const char* background;
    const char* music;
    std::uint16_t endingMode;
};
constexpr TableRow kStageTable[STAGE_COUNT] = {
    {128, 128, 41, "./bg/b_grass.bmp", "./bgm/grass.ogg", 0},
    {128, 128, 73, "./bg/b_sea.bmp", "./bgm/grass.ogg", 0},
    {128, 128, 67, "./bg/b_cave.bmp", "./bgm/cave.ogg", 0},
    {128, 32, 51, "./bg/b_sea.bmp", "./bgm/ship.ogg", 0},
    {128, 64, 79, "./bg/b_aqua.bmp", "./bgm/aqua.ogg", 0},
    {128, 128, 154, "./bg/b_sea.bmp", "./bgm/ship.ogg", 0},
    {512, 64, 61, "./bg/b_forest.bmp", "./bgm/forest.ogg", 0},
    {128, 64, 58, "./bg/b_cave.bmp", "./bgm/cave.ogg", 0},
    {128, 128, 129, "./bg/b_dark.bmp", "./bgm/forest.ogg", 0},
    {128, 128, 126, "./bg/b_dark.bmp", "./bgm/castle.ogg", 0},
    {128, 32, 6, "./bg/b_sea.bmp", "./bgm/grass.ogg", 1},
    {128, 128, 107, "./bg/b_sea.bmp", "./bgm/race.ogg", 0},
};

TEST(StageCheckerTest, EveryStageMatchesTheStageTable) {
    for (std::uint16_t stage = 1; stage <= STAGE_COUNT; ++stage) {
        SCOPED_TRACE(testing::Message() << "stage " << stage);
        const StageInfo& info = g_StageTable[stage - 1];
        const TableRow& row = kStageTable[stage - 1];
        EXPECT_EQ(info.width, row.width);
        EXPECT_EQ(info.height, row.height);
        EXPECT_EQ(info.objectCount, row.objects);
        EXPECT_STREQ(info.background, row.background);
        EXPECT_STREQ(info.music, row.music);
        EXPECT_EQ(info.endingMode, row.endingMode);
        CheckStage(g_StageSources[stage - 1], info.width, info.height, info.objectCount);
    }
}

TEST(StageCheckerTest, DoorsRailsAndErasersOfEveryStage) {
    for (std::uint16_t stage = 1; stage <= STAGE_COUNT; ++stage) {
        SCOPED_TRACE(testing::Message() << "stage " << stage);
        const StageView view(g_StageSources[stage - 1]);
        CheckDoors(view);
        CheckRails(view);
        CheckErasers(view);
    }
}

TEST(StageCheckerTest, EveryStageIsDrawnWithoutHolesOrStairs) {
    for (std::uint16_t stage = 1; stage <= STAGE_COUNT; ++stage) {
        SCOPED_TRACE(testing::Message() << "stage " << stage);
        const StageView view(g_StageSources[stage - 1]);
        CheckBackings(view);
        CheckSlopeJoins(view);
    }
}

TEST(StageCheckerTest, RealStagesHoldTheirBossesAndAGoal) {
    for (std::uint16_t stage : kRealStages) {
        SCOPED_TRACE(testing::Message() << "stage " << stage);
        const StageView view(g_StageSources[stage - 1]);
        for (std::uint16_t boss : StageBosses(stage)) EXPECT_EQ(view.Count(boss), 1) << boss;
        const bool needsGoal = stage != kFinalStage && stage != kEndingStage;
        EXPECT_EQ(view.Count(KIND_GOAL) > 0, needsGoal);
    }
}

TEST(StageCheckerTest, TheEndingStageHasItsFixedLayout) {
    ASSERT_TRUE(IsReal(kEndingStage));
    CheckEndingLayout(StageView(g_StageSources[kEndingStage - 1]));
}

TEST(StageCheckerTest, TheFixtureStageIsAValidStage) {
    CheckStage(g_FixtureStages[0], 12, 10, 3);
}

// The checks find the faults they are for, on small stages built in memory.
TEST(StageCheckerTest, TheChecksFindBrokenStages) {
    struct Case {
        const char* what;
        std::function<void(gamecore::FixtureStage&)> build;
        std::function<void(const StageView&)> check;
    };
    auto floor = [](gamecore::FixtureStage& s) {
        for (std::uint32_t col = 0; col < 40; ++col) s.SetTile(col, 9, 256);
        s.AddObject(KIND_PLAYER, 8, 5);
    };
    const Case cases[] = {
        {"a door without its partner",
         [&](gamecore::FixtureStage& s) {
             floor(s);
             s.AddObject(KIND_DOOR13, 8, 8);
         },
         CheckDoors},
        {"an open rail end",
         [&](gamecore::FixtureStage& s) {
             floor(s);
             for (std::uint32_t col = 10; col < 14; ++col) s.SetTile(col, 4, 38);
             s.SetTile(9, 4, 46);
         },
         CheckRails},
        {"a corner that turns into nothing",
         [&](gamecore::FixtureStage& s) {
             floor(s);
             s.SetTile(10, 4, 46);
             s.SetTile(11, 4, 40);
         },
         CheckRails},
        {"a rail platform off its rail",
         [&](gamecore::FixtureStage& s) {
             floor(s);
             s.AddObject(KIND_RAIL_PLATFORM_M, 4, 10);
         },
         CheckRails},
        {"a sliding platform without a mark on its left",
         [&](gamecore::FixtureStage& s) {
             floor(s);
             s.SetTile(20, 6, 32);
             s.AddObject(KIND_SLIDING_PLATFORM_S, 6, 12);
         },
         CheckRails},
        {"an eraser on open ground",
         [&](gamecore::FixtureStage& s) {
             floor(s);
             s.AddObject(KIND_ERASER, 8, 20);
         },
         CheckErasers},
        {"a torch drawn for open air in a cave's back wall",
         [&](gamecore::FixtureStage& s) {
             floor(s);
             for (std::uint32_t row = 6; row < 9; ++row)
                 for (std::uint32_t col = 10; col < 15; ++col) s.SetTile(col, row, 80);
             s.SetTile(12, 8, 56);
         },
         CheckBackings},
        {"a grass-topped corner under a slope",
         [&](gamecore::FixtureStage& s) {
             floor(s);
             s.SetTile(12, 8, 192);
             s.SetTile(13, 8, 256);
             s.SetTile(12, 9, 258);
         },
         CheckSlopeJoins},
        {"a side edge beside the top of a slope",
         [&](gamecore::FixtureStage& s) {
             floor(s);
             s.SetTile(12, 8, 193);
             s.SetTile(11, 8, 259);
         },
         CheckSlopeJoins},
        {"crystals drawn on rock out in the open",
         [&](gamecore::FixtureStage& s) {
             floor(s);
             s.SetTile(12, 8, 58);
         },
         CheckBackings},
        {"a stone slope drawn on rock going down into water",
         [&](gamecore::FixtureStage& s) {
             floor(s);
             for (std::uint32_t col = 10; col < 15; ++col) s.SetTile(col, 8, 160);
             s.SetTile(12, 8, 197);
         },
         CheckBackings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gamecore::FixtureStage stage(40, 10);
        c.build(stage);
        const StageView view(stage.Data());
        ::testing::TestPartResultArray failures;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &failures);
            c.check(view);
        }
        EXPECT_GT(failures.size(), 0) << "the fault went unnoticed";
    }
    // The same stage without the fault passes: a closed loop, a stopped rail, a walled eraser.
    gamecore::FixtureStage good(40, 10);
    floor(good);
    good.SetTile(10, 2, 39);
    good.SetTile(11, 2, 40);
    good.SetTile(10, 3, 41);
    good.SetTile(11, 3, 42);
    good.SetTile(20, 4, 46);
    good.SetTile(21, 4, 52);
    good.SetTile(22, 4, 38);
    good.SetTile(23, 4, 51);
    good.AddObject(KIND_RAIL_PLATFORM_S, 4, 22);
    good.SetTile(25, 6, 32);
    good.SetTile(30, 6, 32);
    good.AddObject(KIND_SLIDING_PLATFORM_S, 6, 27);
    good.AddObject(KIND_DOOR13, 8, 8);
    good.AddObject(KIND_DOOR14, 8, 30);
    for (std::uint32_t row = 0; row < 10; ++row) good.SetTile(39, row, 256);
    good.AddObject(KIND_ERASER, 8, 39);
    // The torch and crystals of the cases above, each on the backing it is drawn on.
    for (std::uint32_t col = 32; col < 37; ++col) good.SetTile(col, 8, 80);
    good.SetTile(33, 8, 62);
    good.SetTile(35, 8, 58);
    good.SetTile(14, 8, 56);
    good.SetTile(16, 8, 160);
    good.SetTile(17, 8, 201);
    good.SetTile(18, 8, 160);
    const StageView view(good.Data());
    CheckDoors(view);
    CheckRails(view);
    CheckErasers(view);
    CheckBackings(view);
    CheckSlopeJoins(view);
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
        {"row longer than the width", "size 3 2\nlegend\n. 0\nmap\n...\n....\nobjects\nend\n",
         ":6: map row of 4"},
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
