// Rail platforms on short rail layouts: they wait for a rider, follow the rails, turn at the
// corners, bounce at end stops and reverse marks, and stay on their rail over long runs.
#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "../player/player_fixture.h"
#include "game/collision.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/platforms.h"
#include "game/state.h"

namespace playertest {
namespace {

constexpr std::uint16_t V = RAIL_VERTICAL;
constexpr std::uint16_t H = RAIL_HORIZONTAL;
constexpr std::uint16_t RD = RAIL_CORNER_RIGHT_DOWN;
constexpr std::uint16_t LD = RAIL_CORNER_LEFT_DOWN;
constexpr std::uint16_t RU = RAIL_CORNER_RIGHT_UP;
constexpr std::uint16_t LU = RAIL_CORNER_LEFT_UP;
constexpr std::uint16_t EV = RAIL_END_VERTICAL;
constexpr std::uint16_t EH = RAIL_END_HORIZONTAL;
constexpr std::uint16_t R = RAIL_REVERSE;

struct Layout {
    const char* what;
    std::vector<std::vector<std::uint16_t>> rows;
    std::uint32_t startCol, startRow;  // the platform's cell within the layout
};

const Layout kLayouts[] = {
    {"straight between two end pieces", {{EH, H, H, H, H, EH}}, 2, 0},
    {"loop of four corners",
     {{RD, H, H, H, LD}, {V, 0, 0, 0, V}, {V, 0, 0, 0, V}, {RU, H, H, H, LU}},
     2,
     0},
    {"loop with a reverse mark, run both ways",
     {{RD, H, H, H, LD}, {R, 0, 0, 0, V}, {V, 0, 0, 0, V}, {RU, H, H, H, LU}},
     2,
     3},
    {"corner onto an end piece below it", {{EH, H, H, LD}, {0, 0, 0, EV}}, 1, 0},
    {"vertical, starting on its top end", {{EV}, {V}, {V}, {EV}}, 0, 0},
    {"horizontal, starting on its right end", {{EH, H, H, EH}}, 3, 0},
    {"reverse marks at both ends", {{R, H, H, H, R}}, 2, 0},
    {"down from a top end, round a corner to a right end",
     {{EV, 0, 0, 0}, {V, 0, 0, 0}, {RU, H, H, EH}},
     0,
     0},
    {"from a left end round a corner up to a top end", {{0, 0, EV}, {0, 0, V}, {EH, H, LU}}, 0, 2},
    {"a tight U: two corners side by side between two ends", {{EV, EV}, {RU, LU}}, 0, 0},
    {"a tight upside-down U", {{RD, LD}, {EV, EV}}, 0, 1},
    {"a tight U open to the left", {{EH, LD}, {EH, LU}}, 0, 0},
    {"a tight U open to the right", {{RD, EH}, {RU, EH}}, 1, 1},
    {"a loop of four corners side by side", {{RD, LD}, {RU, LU}}, 0, 0},
    {"two corners side by side in a longer rail",
     {{EV, 0, 0, 0}, {V, 0, 0, 0}, {RU, LD, 0, 0}, {0, RU, H, EH}},
     0,
     0},
};

bool IsRailMark(std::uint16_t tile) {
    return tile == RAIL_REVERSE || (tile >= RAIL_VERTICAL && tile <= RAIL_CORNER_LEFT_UP) ||
           (tile >= RAIL_END_FIRST && tile <= RAIL_END_HORIZONTAL);
}

class RailTest : public PlayerTest {
protected:
    static constexpr std::uint32_t kLeft = 3, kTop = 2;  // where the layouts are drawn

    void Draw(const Layout& layout) {
        map = gamecore::FixtureMap(kWidth, kHeight);
        for (std::uint32_t r = 0; r < layout.rows.size(); ++r)
            for (std::uint32_t c = 0; c < layout.rows[r].size(); ++c)
                if (layout.rows[r][c] != 0) map.Set(kLeft + c, kTop + r, layout.rows[r][c]);
        map.Install();
    }
    // The platform as a stage list places it, with the player dropped from above it: a
    // platform finds its rider when it is set up.
    CObject* PlaceRidden(std::uint16_t kind, std::uint32_t col, std::uint32_t row) {
        if (SpawnPlayer(col * 32 + 16, row * 32 + 32 - 9 - 12 - 40) == nullptr) return nullptr;
        CObject* o = SpawnObject(col * 32 + 16, row * 32 + 32, kind);
        if (o != nullptr) Frame();
        return o;
    }
    // It waits until the player lands on it and starts; then the player is taken away and
    // the platform runs on alone.
    void Start(CObject* platform) {
        for (int i = 0; i < 60 && platform->state == 1; ++i) {
            ASSERT_EQ(platform->vx | platform->vy, 0) << "it waits for a rider";
            Frame();
            if (player->contact != platform) {
                ASSERT_EQ(platform->state, 1);
            }
        }
        ASSERT_EQ(platform->state, 2);
        FreeObject(player);
        player = nullptr;
    }
    static std::int32_t ProbeY(const CObject* o) {
        return static_cast<std::int32_t>(o->y >> 8) - 8;
    }
    // Starts a platform at the layout's start and rides it for `frames`: it must stay on the
    // rail, on the line of each straight piece, never stop, and travel every piece.
    void Ride(const Layout& layout, int frames) {
        gamecore::ResetGameGlobals();
        FixCamera(0, 0);
        Draw(layout);
        CObject* platform =
            PlaceRidden(KIND_RAIL_PLATFORM_M, kLeft + layout.startCol, kTop + layout.startRow);
        Start(platform);
        if (HasFatalFailure()) return;
        std::set<std::pair<std::int32_t, std::int32_t>> visited;
        int offRail = 0, offLine = 0, stopped = 0;
        for (int frame = 0; frame < frames; ++frame) {
            UpdateObjects();
            CommitObjects();
            const std::int32_t x = Px(platform->x), probeY = ProbeY(platform);
            const std::uint16_t tile = static_cast<std::uint16_t>(
                GetMapTile(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(probeY)));
            if (x < 0 || probeY < 0 || !IsRailMark(tile)) {
                if (++offRail == 1) ADD_FAILURE() << "off the rail at frame " << frame;
                break;
            }
            visited.insert({x / 32, probeY / 32});
            // A corner sets the line to the centre or one pixel before it, by the way it was
            // crossed; nothing may add to that.
            const bool vertical = tile == RAIL_VERTICAL || tile == RAIL_END_VERTICAL;
            const bool horizontal = tile == RAIL_HORIZONTAL || tile == RAIL_END_HORIZONTAL;
            const auto onLine = [](std::int32_t v) { return v % 32 == 15 || v % 32 == 16; };
            if ((vertical && !onLine(x)) || (horizontal && !onLine(probeY))) {
                if (++offLine == 1)
                    ADD_FAILURE() << "off the line at frame " << frame << ": " << x << ", "
                                  << probeY;
            }
            stopped += (platform->vx == 0 && platform->vy == 0) ? 1 : 0;
        }
        EXPECT_EQ(offLine, 0);
        EXPECT_EQ(stopped, 0);
        std::size_t cells = 0;
        for (const auto& row : layout.rows)
            for (std::uint16_t tile : row) cells += tile != 0 ? 1 : 0;
        EXPECT_EQ(visited.size(), cells) << "every piece of the rail is travelled";
    }
};

TEST_F(RailTest, EveryShapeKeepsItsPlatformOnTheRailOver20000Frames) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.what);
        Ride(layout, 20000);
    }
}

// Random rail paths between two end pieces, corners side by side among them: a walk over
// free cells that never meets or runs beside itself, each cell's piece joining the cells
// before and after.
TEST_F(RailTest, RandomRailPathsKeepTheirPlatformOnTheRail) {
    constexpr int kPaths = 300, kFrames = 3000;
    constexpr std::int32_t kCols = 7, kRows = 6;  // in view, where the rider can land
    std::mt19937 random(27);
    int withNeighbouringCorners = 0;
    for (int n = 0; n < kPaths; ++n) {
        std::vector<std::pair<std::int32_t, std::int32_t>> path{
            {static_cast<std::int32_t>(random() % kCols),
             static_cast<std::int32_t>(random() % kRows)}};
        const std::size_t length = 2 + random() % 20;
        // A path never runs beside itself: each piece meets only the pieces it joins.
        auto touchesEarlierCell = [&path](const std::pair<std::int32_t, std::int32_t>& cell) {
            for (std::size_t i = 0; i + 1 < path.size(); ++i) {
                const std::int32_t d =
                    std::abs(path[i].first - cell.first) + std::abs(path[i].second - cell.second);
                if (d <= 1) return true;
            }
            return std::find(path.begin(), path.end(), cell) != path.end();
        };
        while (path.size() < length) {
            std::vector<std::pair<std::int32_t, std::int32_t>> free;
            const auto [c, r] = path.back();
            for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const std::pair<std::int32_t, std::int32_t> next{c + dc, r + dr};
                if (next.first < 0 || next.second < 0 || next.first >= kCols ||
                    next.second >= kRows || touchesEarlierCell(next))
                    continue;
                free.push_back(next);
            }
            if (free.empty()) break;
            path.push_back(free[random() % free.size()]);
        }
        if (path.size() < 2) continue;
        Layout layout{
            "random path",
            std::vector<std::vector<std::uint16_t>>(kRows, std::vector<std::uint16_t>(kCols, 0)),
            static_cast<std::uint32_t>(path[0].first), static_cast<std::uint32_t>(path[0].second)};
        bool cornerBeforeCorner = false;
        bool lastWasCorner = false;
        for (std::size_t i = 0; i < path.size(); ++i) {
            const auto [c, r] = path[i];
            bool right = false, left = false, down = false, up = false;
            for (std::size_t j : {i - 1, i + 1}) {
                if (j >= path.size()) continue;  // i - 1 wraps round at the first cell
                right |= path[j].first > c;
                left |= path[j].first < c;
                down |= path[j].second > r;
                up |= path[j].second < r;
            }
            std::uint16_t tile = 0;
            if (i == 0 || i + 1 == path.size()) {
                tile = (left || right) ? EH : EV;
            } else if (left && right) {
                tile = H;
            } else if (up && down) {
                tile = V;
            } else {
                tile = right ? (down ? RD : RU) : (down ? LD : LU);
            }
            const bool corner = tile >= RD && tile <= LU;
            cornerBeforeCorner |= corner && lastWasCorner;
            lastWasCorner = corner;
            layout.rows[r][c] = tile;
        }
        withNeighbouringCorners += cornerBeforeCorner ? 1 : 0;
        SCOPED_TRACE(testing::Message() << "path " << n << " of " << path.size() << " cells");
        Ride(layout, kFrames);
        if (HasFailure()) break;
    }
    EXPECT_GT(withNeighbouringCorners, kPaths / 2) << "the paths hold corners side by side";
}

TEST_F(RailTest, StartsByTheTileUnderItAndRunsOnWithoutTheRider) {
    struct Case {
        Layout layout;
        std::int16_t vx, vy;
    };
    const Case cases[] = {
        {{"horizontal rail: right", {{H, H, H}}, 1, 0}, 256, 0},
        {{"vertical rail: down", {{V}, {V}, {V}}, 0, 1}, 0, 256},
        {{"corner right-down: right", {{0, RD, H}, {0, V, 0}}, 1, 0}, 256, 0},
        {{"corner right-up: right", {{0, V, 0}, {0, RU, H}}, 1, 1}, 256, 0},
        {{"corner left-down: left", {{H, LD, 0}, {0, V, 0}}, 1, 0}, -256, 0},
        {{"corner left-up: left", {{0, V, 0}, {H, LU, 0}}, 1, 1}, -256, 0},
        {{"no rail under it: stays for good", {{0, 0, 0}}, 1, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.what);
        gamecore::ResetGameGlobals();
        FixCamera(0, 0);
        Draw(c.layout);
        CObject* platform =
            PlaceRidden(KIND_RAIL_PLATFORM_S, kLeft + c.layout.startCol, kTop + c.layout.startRow);
        Start(platform);
        EXPECT_EQ(platform->vx, c.vx);
        EXPECT_EQ(platform->vy, c.vy);
        const std::uint32_t x1 = platform->x, y1 = platform->y;
        Frames(10);
        EXPECT_EQ(static_cast<std::int32_t>(platform->x - x1), c.vx * 10);
        EXPECT_EQ(static_cast<std::int32_t>(platform->y - y1), c.vy * 10);
    }
}

TEST_F(RailTest, MovingLeftIntoACornerItCrossesDiagonallyAndGoesStraightDown) {
    FixCamera(0, 0);
    Draw(Layout{"", {{RD, H, LD}, {V, 0, 0}, {V, 0, 0}, {EV, 0, 0}}, 2, 0});
    CObject* platform = PlaceRidden(KIND_RAIL_PLATFORM_S, kLeft + 2, kTop);
    Start(platform);
    ASSERT_EQ(platform->vx, -256);
    while (Px(platform->x) >= static_cast<std::int32_t>(kLeft + 1) * 32) Frame();
    // In the corner it runs down-left...
    Frame();
    EXPECT_EQ(platform->vx, -256);
    EXPECT_EQ(platform->vy, 256);
    // ...and straight down on the line where the snap put it, a pixel left of the centre.
    Frames(40);
    EXPECT_EQ(platform->vx, 0);
    EXPECT_EQ(platform->vy, 256);
    EXPECT_EQ(Px(platform->x), static_cast<std::int32_t>(kLeft * 32 + 15));
}

TEST_F(RailTest, AnEndStopTurnsThePlatformAtItsMiddleLine) {
    FixCamera(0, 0);
    Draw(Layout{"", {{EH, H, H, 48}}, 0, 0});  // any of 46..52 stops it
    CObject* platform = PlaceRidden(KIND_RAIL_PLATFORM_S, kLeft + 1, kTop);
    Start(platform);
    std::int32_t right = 0, left = 1 << 30;
    for (int i = 0; i < 400; ++i) {
        Frame();
        right = std::max(right, Px(platform->x));
        left = std::min(left, Px(platform->x));
    }
    // It never crosses the middle line of either end piece.
    EXPECT_EQ(right, static_cast<std::int32_t>((kLeft + 3) * 32 + 15));
    EXPECT_EQ(left, static_cast<std::int32_t>(kLeft * 32 + 16));
}

TEST_F(RailTest, ARailRunningOffTheMapReadsNothingBeyondIt) {
    FixCamera(0, 0);
    map = gamecore::FixtureMap(kWidth, kHeight);
    // Off the right edge; the first cell of the next row is what a wrapped read would see.
    map.Fill(kWidth - 3, 4, kWidth - 1, 4, H);
    map.Set(0, 5, R);
    // Off the top, up a corner in the second row.
    map.Set(4, 1, RU);
    map.Set(5, 1, H);
    map.Set(6, 1, LD);
    map.Install();
    FixCamera(640, 0);  // the rider has to be in view to land
    CObject* right = PlaceRidden(KIND_RAIL_PLATFORM_S, kWidth - 3, 4);
    Start(right);
    FixCamera(0, 0);
    CObject* up = PlaceRidden(KIND_RAIL_PLATFORM_S, 6, 1);
    Start(up);
    ASSERT_EQ(up->vx, -256);
    for (int i = 0; i < 200; ++i) {
        UpdateObjects();
        CommitObjects();
    }
    EXPECT_GT(Px(right->x), kWidth * 32);
    EXPECT_EQ(right->vx, 256) << "no mark beyond the edge turns it";
    EXPECT_EQ(up->vx, -256);
    EXPECT_EQ(up->vy, -256);
}

}  // namespace
}  // namespace playertest
