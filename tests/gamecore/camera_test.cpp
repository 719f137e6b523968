#include <vector>

#include "game/camera.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/state.h"
#include "game_core_fixture.h"
#include "gtest/gtest.h"

namespace {

using gamecore::FixtureMap;

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        gamecore::ResetGameGlobals();
        map.Install();
        player = SpawnObject(0, 0, KIND_PLAYER);
    }
    void PlacePlayer(std::uint32_t x, std::uint32_t y) {
        player->x = player->nextX = x * 256;
        player->y = player->nextY = y * 256;
    }
    void PlaceCamera(std::uint32_t x, std::uint32_t y) {
        g_CameraX = x;
        g_CameraY = y;
    }
    // One camera frame at the given frame count.
    void CameraFrame(std::uint32_t frame) {
        g_FrameCount = frame;
        UpdateCamera(player);
    }
    FixtureMap map{40, 30};  // 1280 x 960 pixels
    CObject* player = nullptr;
};

TEST_F(CameraTest, FirstFrameSnapsThePlayerTo128By88AndClampsToTheMap) {
    struct Case {
        std::uint32_t px, py, cx, cy;
    };
    const Case cases[] = {
        {1000, 500, 872, 412},
        {100, 500, 0, 412},     // the follow goes negative: clamped to 0
        {1270, 950, 960, 720},  // the map's right and bottom edges
        {200, 40, 72, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
        PlaceCamera(CAMERA_UNSET, CAMERA_UNSET);
        PlacePlayer(c.px, c.py);
        CameraFrame(1);
        EXPECT_EQ(g_CameraX, c.cx);
        EXPECT_EQ(g_CameraY, c.cy);
        EXPECT_EQ(g_ViewX, c.cx);
        EXPECT_EQ(g_ViewY, c.cy);
    }
}

TEST_F(CameraTest, FollowBoxHoldsThePlayerBetween128And144And88And136) {
    PlaceCamera(400, 400);
    struct Case {
        std::uint32_t px, py, cx, cy;
    };
    const Case cases[] = {
        {530, 500, 400, 400},  // inside the box
        {520, 500, 392, 400},  // left of 128
        {560, 500, 416, 400},  // right of 144
        {560, 480, 416, 392},  // above 88
        {560, 600, 416, 464},  // below 136
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
        PlacePlayer(c.px, c.py);
        CameraFrame(1);
        EXPECT_EQ(g_CameraX, c.cx);
        EXPECT_EQ(g_CameraY, c.cy);
    }
}

TEST_F(CameraTest, AutoScrollMovesOnePixelOnItsFramesAndSetsTheDirectionOnEveryFrame) {
    struct Case {
        std::uint16_t marker;
        int dx, dy;              // direction of the move
        std::vector<bool> move;  // frames 0..5
        std::int16_t scrollDir;
    };
    const Case cases[] = {
        {MARK_SCROLL_RIGHT, 1, 0, {true, false, true, false, true, false}, 1},
        {MARK_SCROLL_LEFT, -1, 0, {true, false, true, false, true, false}, -1},
        {MARK_SCROLL_UP, 0, -1, {true, false, true, false, true, false}, 0},
        {MARK_SCROLL_DOWN, 0, 1, {true, false, true, false, true, false}, 0},
        {MARK_FAST_SCROLL_RIGHT, 1, 0, {true, true, false, true, true, false}, 1},
        {MARK_FAST_SCROLL_UP, 0, -1, {true, true, false, true, true, false}, 0},
        {9, 0, 0, {false, false, false, false, false, false}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        map.Fill(0, 0, 39, 29, 0);
        map.Set(17, 16, c.marker);  // in the middle of the probed window
        PlaceCamera(400, 400);
        PlacePlayer(536, 512);  // inside the follow box
        for (std::uint32_t frame = 0; frame < c.move.size(); ++frame) {
            const std::uint32_t cx = g_CameraX, cy = g_CameraY;
            // Keep the player where the camera would leave it alone.
            PlacePlayer(cx + 136, cy + 112);
            CameraFrame(frame);
            EXPECT_EQ(player->scrollDir, c.scrollDir) << "frame " << frame;
            const int step = c.move[frame] ? 1 : 0;
            EXPECT_EQ(g_CameraX, cx + c.dx * step) << "frame " << frame;
            EXPECT_EQ(g_CameraY, cy + c.dy * step) << "frame " << frame;
        }
    }
}

TEST_F(CameraTest, ScrollingRightAndVerticalScrollsSwitchTheFollowOff) {
    map.Set(17, 16, MARK_SCROLL_RIGHT);
    PlaceCamera(400, 400);
    PlacePlayer(410, 512);  // far left of the follow box
    CameraFrame(1);
    EXPECT_EQ(g_CameraX, 400u);  // no pull to the left, no scroll on an odd frame

    map.Set(17, 16, MARK_SCROLL_LEFT);
    CameraFrame(1);
    EXPECT_EQ(g_CameraX, 410u - 128);  // scrolling left keeps the follow

    map.Set(17, 16, MARK_FAST_SCROLL_UP);
    PlaceCamera(400, 400);
    PlacePlayer(536, 700);  // below the window: the player falls out of the screen
    CameraFrame(0);
    EXPECT_EQ(g_CameraY, 399u);
}

TEST_F(CameraTest, BarriersStopTheWindowJustBeforeTheirCells) {
    // A band of barrier-up cells whose top edge is at y = 640 (row 20).
    map.Fill(0, 20, 39, 20, MARK_BARRIER_UP);
    PlaceCamera(300, 300);
    PlacePlayer(436, 600);  // the follow brings the band into the window
    CameraFrame(1);
    EXPECT_EQ(g_CameraY, 640u - 241);  // cy + 240 < T: the last visible row is T - 2

    // A band of barrier-right cells whose right edge is at x = 256 (column 7).
    map.Fill(0, 0, 39, 29, 0);
    map.Fill(7, 0, 7, 29, MARK_BARRIER_RIGHT);
    PlaceCamera(400, 300);
    PlacePlayer(200, 412);
    CameraFrame(1);
    EXPECT_EQ(g_CameraX, 256u);

    // Barrier-down cells above the window and barrier-left cells right of it.
    map.Fill(0, 0, 39, 29, 0);
    map.Fill(0, 5, 39, 5, MARK_BARRIER_DOWN);    // bottom edge at 192
    map.Fill(30, 0, 30, 29, MARK_BARRIER_LEFT);  // left edge at 960
    PlaceCamera(400, 400);
    PlacePlayer(900, 200);
    CameraFrame(1);
    EXPECT_EQ(g_CameraY, 207u);        // probes reach 15 pixels above the window
    EXPECT_EQ(g_CameraX, 960u - 321);  // the first pass probes one column past the right edge
}

TEST_F(CameraTest, ABarrierWinsOverTheMapEdge) {
    map.Fill(0, 29, 39, 29, MARK_BARRIER_UP);  // the map's last row
    PlaceCamera(CAMERA_UNSET, CAMERA_UNSET);
    PlacePlayer(600, 950);
    CameraFrame(1);
    EXPECT_EQ(g_CameraY, 928u - 241);
}

TEST_F(CameraTest, FadesAndDeathHoldTheCamera) {
    map.Set(17, 16, MARK_SCROLL_RIGHT);
    PlaceCamera(400, 400);
    PlacePlayer(700, 700);
    player->scrollDir = 5;
    g_FadeOutLevel = 100;
    CameraFrame(0);
    EXPECT_EQ(g_CameraX, 400u);
    EXPECT_EQ(g_CameraY, 400u);
    EXPECT_EQ(player->scrollDir, 5);  // nothing at all happens
    EXPECT_EQ(g_WaveClock, 0u);

    g_FadeOutLevel = 0;
    g_FadeInLevel = 100;  // follows, but ignores the auto-scroll
    CameraFrame(0);
    EXPECT_EQ(g_CameraX, 700u - 144);
    EXPECT_EQ(g_CameraY, 700u - 136);
    EXPECT_EQ(player->scrollDir, 0);

    g_FadeInLevel = 0;
    player->deathTimer = 30;
    player->scrollDir = 1;
    PlacePlayer(100, 100);
    CameraFrame(0);
    EXPECT_EQ(g_CameraX, 700u - 144);
    EXPECT_EQ(player->scrollDir, 0);
    EXPECT_EQ(g_WaveClock, 2u);  // the wave still runs
}

TEST_F(CameraTest, WithoutAPlayerTheCameraStaysAndTheWaveRuns) {
    FreeObject(player);
    PlaceCamera(CAMERA_UNSET, CAMERA_UNSET);
    UpdateCamera(FindObject(KIND_PLAYER));
    EXPECT_EQ(g_CameraX, CAMERA_UNSET);
    EXPECT_EQ(g_WaveClock, 1u);
}

TEST_F(CameraTest, WaveOffsetsFollowTheSineAtTheirClocks) {
    struct Case {
        std::uint16_t mode;
        std::uint32_t clock;
        std::int16_t waveY;
        int viewAbove;  // pixels of the view above the camera
    };
    const Case cases[] = {
        {WAVE_HIGH, 0, -6144, 24},    {WAVE_HIGH, 128, -12288, 48}, {WAVE_HIGH, 384, 0, 0},
        {WAVE_HIGH, 640, -12288, 48}, {WAVE_LOW, 0, -2048, 8},      {WAVE_LOW, 128, -4096, 16},
        {WAVE_FLAT, 77, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " clock " << c.clock);
        g_WaveMode = c.mode;
        g_WaveClock = c.clock;
        g_WaveY = 123;
        PlaceCamera(200, 300);
        UpdateWave();
        EXPECT_EQ(g_PrevWaveY, 123);
        EXPECT_EQ(g_WaveY, c.waveY);
        EXPECT_EQ(g_WaveX, 0);
        EXPECT_EQ(g_WaveClock, c.clock + 1);
        EXPECT_EQ(g_ViewX, 200u);
        EXPECT_EQ(g_ViewY, static_cast<std::uint32_t>(300 - c.viewAbove));
    }
}

TEST_F(CameraTest, WaveModeComesFromTheCellsInViewAndStaysWhenTheyLeave) {
    PlaceCamera(320, 320);
    SetWaveMode(WAVE_NONE);
    g_WaveY = -500;
    UpdateWave();
    EXPECT_EQ(g_WaveMode, WAVE_FLAT);  // 0 becomes 1, offsets left as they were this frame
    EXPECT_EQ(g_WaveY, -500);
    UpdateWave();
    EXPECT_EQ(g_WaveY, 0);

    map.Set(15, 12, MARK_WAVE_HIGH);  // in the upper part of the window
    g_WaveClock = 50;
    UpdateWave();
    EXPECT_EQ(g_WaveMode, WAVE_HIGH);
    EXPECT_EQ(g_WaveClock, 51u);  // kept

    map.Set(12, 12, MARK_WAVE_FLAT);  // earlier in probe order: the high swell still wins
    UpdateWave();
    EXPECT_EQ(g_WaveMode, WAVE_HIGH);
    EXPECT_EQ(g_WaveClock, 1u);  // but the flat cell restarted the clock

    map.Set(15, 12, 0);
    map.Set(12, 12, 0);
    map.Set(10, 19, MARK_WAVE_LOW);  // below the probed upper 160 pixels
    UpdateWave();
    EXPECT_EQ(g_WaveMode, WAVE_HIGH);
}

TEST_F(CameraTest, CameraCommitMovesRecordsWithTheSwell) {
    // Full frame order: update, camera, commit.
    map.Set(15, 12, MARK_WAVE_HIGH);
    PlaceCamera(320, 320);
    PlacePlayer(456, 432);
    player->airState = 1;
    g_WaveMode = WAVE_HIGH;
    g_WaveClock = 0;
    g_WaveY = -6144 + 256;  // one pixel less than this frame's offset
    gamecore::StepPlayUpdate();
    EXPECT_EQ(g_WaveY, -6144);
    EXPECT_EQ(player->y, 431u * 256);
}

}  // namespace
