// Darkness and water zones, background zones and light switches, with the player walking
// through them on a fixture map; the darkness checked on the picture.
#include <vector>

#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/zones.h"
#include "game/overlays.h"
#include "game/stage.h"
#include "game/state.h"
#include "items_fixture.h"

namespace itemstest {
namespace {

using gamecore::Near;
using playertest::kRight;

constexpr std::uint32_t kBlack = 0xFF000000;

class ZoneTest : public ItemsTest {
protected:
    // The world as the game scene draws it, without map and background: the light timer's
    // tick, the darkness, the objects.
    void DrawWithDarkness() {
        LoadMask();
        drawPass = [] {
            TickLightTimer();
            DrawDarkness();
            DrawObjects();
        };
    }
    // A pixel far from the player and the zones' markers.
    std::uint32_t Sky() const { return Pixel(10, 10); }
};

TEST_F(ZoneTest, TheFirstUpdateActsOnAPlayerAlreadyInside) {
    struct Case {
        const char* what;
        std::uint16_t kind;
        std::uint32_t x;  // where the zone is placed; the player stands at 200
        std::uint16_t darkBefore, waterBefore, fadeOut;
        std::uint16_t darkAfter, waterAfter, airAfter;
    };
    const Case cases[] = {
        {"dark inside", KIND_DARKNESS_ON_ZONE, 200, 0, 0, 0, 1, 0, 0},
        {"dark even in a fade-out", KIND_DARKNESS_ON_ZONE, 200, 0, 0, 200, 1, 0, 0},
        {"dark zone 77 px away", KIND_DARKNESS_ON_ZONE, 277, 0, 0, 0, 1, 0, 0},
        {"dark zone 78 px away", KIND_DARKNESS_ON_ZONE, 278, 0, 0, 0, 0, 0, 0},
        {"light inside", KIND_DARKNESS_OFF_ZONE, 200, 1, 0, 0, 0, 0, 0},
        {"light zone elsewhere", KIND_DARKNESS_OFF_ZONE, 400, 1, 0, 0, 1, 0, 0},
        {"into water, sinking", KIND_WATER_ENTRY, 200, 0, 0, 0, 0, 1, 2},
        {"water strip 61 px away", KIND_WATER_ENTRY, 262, 0, 0, 0, 0, 0, 0},
        {"out of water", KIND_WATER_EXIT, 200, 0, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        StandAt(200);
        g_Darkness = c.darkBefore;
        g_UnderWater = c.waterBefore;
        g_FadeOutLevel = c.fadeOut;
        CObject* zone = SpawnObject(c.x, kFloorY, c.kind);
        UpdateObjects();  // during a fade only the zone's first update runs
        EXPECT_EQ(zone->state, 1);
        EXPECT_EQ(zone->link, player);
        EXPECT_EQ(g_Darkness, c.darkAfter);
        EXPECT_EQ(g_UnderWater, c.waterAfter);
        EXPECT_EQ(player->airState, c.airAfter);
        EXPECT_EQ(zone->x, c.x * 256);  // the trigger zones keep their place
    }
}

TEST_F(ZoneTest, LaterUpdatesActOnlyWhenTheyWouldChangeSomething) {
    StandAt(200);
    CObject* on = Place(KIND_DARKNESS_ON_ZONE, 200, kFloorY, 1);
    ASSERT_EQ(g_Darkness, 1);
    // A darkness-on zone leaves the light timer alone while it is dark already.
    g_LightTimer = 5;
    on->update(on);
    EXPECT_EQ(g_LightTimer, 5);
    // ... and does nothing while the screen fades out.
    g_Darkness = 0;
    g_FadeOutLevel = 100;
    on->update(on);
    EXPECT_EQ(g_Darkness, 0);
    g_FadeOutLevel = 0;
    on->update(on);
    EXPECT_EQ(g_Darkness, 1);
    EXPECT_EQ(g_LightTimer, 120);
    FreeObject(on);
    CObject* off = Place(KIND_DARKNESS_OFF_ZONE, 200, kFloorY, 1);
    EXPECT_EQ(g_Darkness, 0);
    g_LightTimer = 5;
    off->update(off);  // already light: untouched
    EXPECT_EQ(g_LightTimer, 5);
    // The water strip sets the flag again in every frame of the overlap.
    FreeObject(off);
    CObject* water = Place(KIND_WATER_ENTRY, 200, kFloorY, 1);
    for (int i = 0; i < 3; ++i) {
        g_UnderWater = 0;
        Frame();
        EXPECT_EQ(g_UnderWater, 1);
    }
    g_UnderWater = 0;
    g_FadeOutLevel = 100;
    water->update(water);
    EXPECT_EQ(g_UnderWater, 0);
}

TEST_F(ZoneTest, AZoneWithoutAPlayerFreesItself) {
    for (std::uint16_t kind :
         {KIND_DARKNESS_ON_ZONE, KIND_DARKNESS_OFF_ZONE, KIND_BACKGROUND_ZONE3}) {
        SCOPED_TRACE(kind);
        gamecore::ResetGameGlobals();
        CObject* zone = SpawnObject(100, 100, kind);
        Frames(2);
        EXPECT_EQ(zone->kind, KIND_NONE);
    }
    // The water strips stay and do nothing.
    for (std::uint16_t kind : {KIND_WATER_ENTRY, KIND_WATER_EXIT}) {
        gamecore::ResetGameGlobals();
        g_UnderWater = kind == KIND_WATER_EXIT ? 1 : 0;
        CObject* zone = SpawnObject(100, 100, kind);
        Frames(2);
        EXPECT_EQ(zone->kind, kind);
        EXPECT_EQ(g_UnderWater, kind == KIND_WATER_EXIT ? 1 : 0);
    }
}

TEST_F(ZoneTest, BackgroundZonesRequestTheirStagesBackgroundBelowTheirCell) {
    for (std::uint16_t n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        StandAt(200);
        const auto kind = static_cast<std::uint16_t>(KIND_BACKGROUND_ZONE1 + n - 1);
        // Placed as a stage list places it: its cell's bottom is 16 px above the floor.
        CObject* zone = Place(kind, 200, kFloorY - 16, 1);
        EXPECT_EQ(zone->timer, n);
        EXPECT_EQ(zone->state, 0);
        EXPECT_EQ(g_PendingBackground, 0);
        Frame();
        EXPECT_EQ(zone->originY, kFloorY);
        EXPECT_EQ(zone->y, kFloorY * 256);
        EXPECT_EQ(zone->hitHalfWidth, 64);
        EXPECT_EQ(zone->hitHeight, 64);
        EXPECT_EQ(g_PendingBackground, n);
        EXPECT_EQ(g_Background, 0);  // shown only at the next warp or restart
    }
}

TEST_F(ZoneTest, TheBackgroundFollowsTheZoneThePlayerWalksInto) {
    StandAt(100);
    g_Background = 1;
    Place(KIND_BACKGROUND_ZONE3, 100, kFloorY - 16);
    Place(KIND_BACKGROUND_ZONE11, 300, kFloorY - 16, 2);
    EXPECT_EQ(g_PendingBackground, 3);
    std::vector<std::uint16_t> pending;
    for (int i = 0; i < 120; ++i) {
        Frame(kRight);
        if (pending.empty() || pending.back() != g_PendingBackground)
            pending.push_back(g_PendingBackground);
    }
    EXPECT_EQ(pending, (std::vector<std::uint16_t>{3, 11}));
    EXPECT_EQ(g_Background, 1);
    player->reloadBackground = 1;
    Frame();
    EXPECT_EQ(g_Background, 11);
}

TEST_F(ZoneTest, ALightSwitchLightsTheDarkForItsPeriodAfterTheTouch) {
    DrawWithDarkness();
    LoadSheet();
    StandAt(60);
    CObject* dark = Place(KIND_DARKNESS_ON_ZONE, 60, kFloorY, 1);
    ASSERT_EQ(g_Darkness, 1);
    // The darkness starts lit for 120 frames, then closes in by 20 a frame.
    EXPECT_EQ(Sky(), kBackground);
    Frames(140);
    EXPECT_EQ(Sky(), kBlack);
    // A ceiling switch, reached only by a jump.
    CObject* sw = Place(KIND_LIGHT_SWITCH_CEILING_180, 160, 224, 2);
    EXPECT_EQ(g_LightTimer, 0);
    int frames = 0;
    while (player->x < 150 * 256 && frames++ < 120) Frame(kRight);
    EXPECT_EQ(g_LightTimer, 0);
    frames = 0;
    while (g_LightTimer == 0 && frames++ < 30) Frame({.a = true, .right = true});
    ASSERT_GT(g_LightTimer, 0);
    EXPECT_NE(player->airState, 0) << "the ceiling switch was reached on the ground";
    FixCamera(g_CameraX, g_CameraY);
    player->x = player->nextX = 40 * 256;  // away from the switch, on the ground
    player->y = player->nextY = kFloorY * 256;
    player->vy = 0;
    const auto look = [&] { return Pixel(sw->screenX - 8, sw->screenY - 8); };
    Frame();  // the touch is over: the timer runs down from the period
    EXPECT_EQ(g_LightTimer, 178);
    EXPECT_EQ(look(), CellColor(480, 128));
    Frames(12);  // the light comes up by 20 a frame
    EXPECT_EQ(Sky(), kBackground);
    Frames(178 - 12 - 59);
    EXPECT_EQ(g_LightTimer, 59);
    EXPECT_EQ(look(), CellColor(448, 128));
    EXPECT_EQ(Sky(), kBackground);
    Frames(59);
    EXPECT_EQ(g_LightTimer, 0);
    EXPECT_EQ(look(), CellColor(416, 128));
    Frames(13);
    EXPECT_EQ(Sky(), kBlack);
    // In the light the timer stands still.
    FreeObject(dark);
    SetDarkness(0);
    SetLightTimer(50);
    Frames(10);
    EXPECT_EQ(g_LightTimer, 50);
    EXPECT_TRUE(Near(Sky(), kBackground));
}

}  // namespace
}  // namespace itemstest
