// Timer switches and the switch blocks they hold up, light switches and the eraser, run frame
// by frame with the player on a fixture map.
#include <vector>

#include "../gamecore/sound_probe.h"
#include "framework/app.h"
#include "game/collision.h"
#include "game/game_scene.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/switches.h"
#include "game/overlays.h"
#include "game/sound_ids.h"
#include "game/stage.h"
#include "game/state.h"
#include "items_fixture.h"
#include "support/files.h"

namespace itemstest {
namespace {

using playertest::kB;
using playertest::kNone;
using playertest::kRight;

constexpr std::uint32_t kSwitchX = 200;
constexpr std::uint32_t kBlockX = 400;  // off the player's path
constexpr std::uint32_t kBlockY = 200;

using SwitchTest = ItemsTest;

// Builds 24 cases (two switch families, four mounts, three periods) and runs each on freshly reset
// globals. A case is checked twice: after the placing frame, which sets up position, hit box and
// callbacks, and after one more frame, in which the switch's own update first runs.
TEST_F(SwitchTest, EachKindMountsWithItsPeriodAndBox) {
    struct Case {
        std::uint16_t kind;
        std::uint16_t period, mount;
        // Offsets in pixels from the placing point to where the mount puts the switch. A left wall
        // switch placed at 200 ends at (200 - 8) * 256 = 49152, since x and y are kept in 1/256
        // pixel.
        std::int32_t dx, dy;
        std::uint16_t halfWidth, height;
    };
    std::vector<Case> cases;
    const std::uint16_t periods[] = {120, 180, 240};
    const Case mounts[] = {
        {0, 0, MOUNT_FLOOR, 0, 0, 10, 10},
        {0, 0, MOUNT_LEFT_WALL, -8, 0, 10, 26},
        {0, 0, MOUNT_RIGHT_WALL, 8, 0, 10, 26},
        {0, 0, MOUNT_CEILING, 0, -16, 10, 10},
    };
    // The timer kinds are not contiguous: the floor group is 114 to 116, and the next mount starts
    // at 120. That is why they need this table, while the light kinds run on from 130 in steps of
    // three.
    const std::uint16_t firstOfMount[] = {114, 120, 123, 126};
    // The value 16 merely selects the second branch below and is not added to a kind. With m = 2
    // and p = 1 the timer kind is 123 + 1 = 124 and the light kind is 130 + 6 + 1 = 137.
    for (std::uint16_t family : {0, 16}) {  // timer switches, light switches
        for (int m = 0; m < 4; ++m) {
            for (int p = 0; p < 3; ++p) {
                Case c = mounts[m];
                c.period = periods[p];
                c.kind = family == 0 ? static_cast<std::uint16_t>(firstOfMount[m] + p)
                                     : static_cast<std::uint16_t>(130 + 3 * m + p);
                cases.push_back(c);
            }
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        StandAt(100);
        // This split relies on the numbering: the timer kinds built above end at 128, below the
        // first light switch kind. The expected callbacks and counters further down all hang on
        // it.
        const bool timer = c.kind < KIND_LIGHT_SWITCH_FLOOR_120;
        // Both counters start at the same odd value, so a counter that was reset (0), one that
        // merely ticked (75) and one that was left alone (77) can be told apart afterwards.
        g_SwitchCountdown = 77;
        g_LightTimer = 77;
        CObject* sw = Place(c.kind, kSwitchX, 160, 1);
        EXPECT_EQ(sw->timer, c.period);
        EXPECT_EQ(sw->param0, c.mount);
        EXPECT_EQ(sw->x, (kSwitchX + c.dx) * 256);
        EXPECT_EQ(sw->y, (160 + c.dy) * 256);
        EXPECT_EQ(sw->hitHalfWidth, c.halfWidth);
        EXPECT_EQ(sw->hitHeight, c.height);
        EXPECT_EQ(sw->hitClass, HIT_NONE);
        EXPECT_EQ(sw->update, timer ? UpdateTimerSwitch : UpdateLightSwitch);
        EXPECT_EQ(sw->draw, timer ? DrawTimerSwitch : DrawLightSwitch);
        EXPECT_EQ(sw->spriteReady, 0);  // the draw entry draws nothing
        // The body's first update stops its own counter, and only that one.
        Frame();
        EXPECT_EQ(sw->state, 1);
        EXPECT_EQ(sw->link, player);
        // A light switch leaves the countdown running: one tick in the placing frame and one in
        // the frame above take 77 to 75. A timer switch has set it to 0, where the tick leaves it.
        EXPECT_EQ(g_SwitchCountdown, timer ? 0 : 75);  // ticked twice
        EXPECT_EQ(g_LightTimer, timer ? 77 : 0);
    }
}

// The blocks read the countdown in the update pass, before the tick: solid above 60,
// blinking from 60 to 1, gone at 0.
struct BlockLook {
    std::uint16_t state;
    std::uint16_t hitClass;
};
// Pass the countdown saved before Frame(), not the one read after it. With 61 saved, the block is
// still expected in state 1 although the global already reads 60 once the frame is over.
BlockLook ExpectedBlock(std::int16_t countdownBeforeFrame) {
    if (countdownBeforeFrame > 60) return {1, HIT_PLATFORM};
    if (countdownBeforeFrame > 0) return {2, HIT_PLATFORM};
    return {3, HIT_NONE};
}

// Goes through the three floor periods in two phases: 100 frames of standing, in which nothing may
// run down, then the whole run-down after the step off, compared frame by frame with
// ExpectedBlock.
TEST_F(SwitchTest, StandingHoldsTheCountdownAndTheBlocksRunOutAfterTheStepOff) {
    for (std::uint16_t kind :
         {KIND_TIMER_SWITCH_FLOOR_120, KIND_TIMER_SWITCH_FLOOR_180, KIND_TIMER_SWITCH_FLOOR_240}) {
        SCOPED_TRACE(kind);
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        StandAt(kSwitchX);
        CObject* sw = Place(kind, kSwitchX, kFloorY, 2);
        CObject* block = Place(KIND_SWITCH_BLOCK, kBlockX, kBlockY, 1);
        EXPECT_EQ(block->y, kBlockY * 256 - 21 * 256);
        // One frame after it is placed the block is not solid yet, although the player is already
        // standing on the switch. It turns solid during the loop below.
        EXPECT_EQ(block->hitClass, HIT_NONE);
        // Standing: held at the period, solid without a blink.
        for (int i = 0; i < 100; ++i) {
            Frame();
            // The switch writes its full period in the update pass and the tick of the same frame
            // takes one off, so a held 120 switch reads 119 after every frame instead of falling.
            ASSERT_EQ(g_SwitchCountdown, sw->timer - 1) << i;
        }
        EXPECT_EQ(block->state, 1);
        EXPECT_EQ(block->hitClass, HIT_PLATFORM);
        // Walk off, then watch every frame until the blocks are gone.
        while (HitTest(sw, player)) Frame(kRight);
        int frames = 0;
        // Taken once the player is off the switch, so nothing refills the countdown from here on
        // and each later frame must lower it by exactly one.
        std::int16_t before = g_SwitchCountdown;
        // The limit lies above the longest run-down: from at most 239 the countdown needs 239
        // frames to reach 0, and one more for the block to see it. The loop should therefore end
        // at the break below. If it does not, the state check after it fails.
        while (frames++ < 300) {
            Frame();
            const BlockLook look = ExpectedBlock(before);
            ASSERT_EQ(block->state, look.state) << before;
            ASSERT_EQ(block->hitClass, look.hitClass) << before;
            ASSERT_EQ(g_SwitchCountdown, before > 0 ? before - 1 : 0);
            if (before == 0) break;
            before = g_SwitchCountdown;
        }
        EXPECT_EQ(block->state, 3);
    }
}

// Drops the player onto a switch of each family and watches that family's counter during the fall.
// A counter that starts before the landing means the switch accepts an airborne player.
TEST_F(SwitchTest, OnlyTheLightSwitchAnswersAPlayerInTheAir) {
    struct Case {
        std::uint16_t kind;
        // Points at the global that this kind of switch drives, so one loop body can serve both
        // families and read the live value after each frame.
        const std::int16_t* counter;
        bool inTheAir;
    };
    for (const Case& c : {Case{KIND_TIMER_SWITCH_FLOOR_180, &g_SwitchCountdown, false},
                          Case{KIND_LIGHT_SWITCH_FLOOR_180, &g_LightTimer, true}}) {
        SCOPED_TRACE(c.kind);
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        g_Darkness = 1;  // the light timer ticks only in the dark
        SolidFloor();
        SpawnPlayer(kSwitchX, 160);  // drops onto the switch
        Place(c.kind, kSwitchX, kFloorY, 2);
        bool touchedInTheAir = false;
        int frames = 0;
        while (player->airState != 0 && frames++ < 60) {
            Frame();
            // airState is tested again after the frame, because the player may have landed in it.
            // A touch in the landing frame must not count as one in the air.
            if (player->airState != 0 && *c.counter != 0) touchedInTheAir = true;
        }
        EXPECT_EQ(touchedInTheAir, c.inTheAir);
        Frame();
        // Held on the ground by both; only the countdown has ticked (the light timer ticks in
        // the draw, which these frames leave out).
        EXPECT_EQ(*c.counter, c.counter == &g_SwitchCountdown ? 179 : 180);
    }
}

// A thrown weapon can press a wall switch just as a player can. The knife overlaps it for several
// frames, each of which renews the countdown, but the sound belongs to the start of the touch.
TEST_F(SwitchTest, AKnifeThroughAWallSwitchHoldsTheCountdownWithOneSound) {
    testsupport::TempFolder folder;
    gamecore::SoundProbe sound(folder.Path(), {SE_SWITCH, SE_WEAPON});
    ASSERT_TRUE(sound.Ready());
    StandAt(100);
    player->param3 = WEAPON_KNIFE;
    CObject* sw = Place(KIND_TIMER_SWITCH_RIGHT_120, kSwitchX, kFloorY, 2);
    // The result is dropped on purpose, so that a sound from setting up the scene is not taken for
    // one of the switch.
    sound.Heard();
    Frame(kB);
    int switchSounds = 0, touchFrames = 0;
    for (int i = 0; i < 40; ++i) {
        Frame();
        // Looked up anew in each frame, since the knife does not last for the whole loop and its
        // record may then hold something else.
        const CObject* knife = FindObject(KIND_KNIFE);
        if (sound.Heard() == SE_SWITCH) ++switchSounds;
        if (knife != nullptr && sw->contact == knife) {
            ++touchFrames;
            EXPECT_EQ(g_SwitchCountdown, 119);
            EXPECT_EQ(knife->contact, sw);
        }
    }
    // More than one frame of contact is needed to give the next check its meaning: with a single
    // touching frame, one sound would prove nothing about repeats.
    EXPECT_GT(touchFrames, 1);
    EXPECT_EQ(switchSounds, 1);
    // The knife has left, so the countdown has dropped below the held 119, but the 40 frames of
    // the loop are too few to bring it to 0.
    EXPECT_GT(g_SwitchCountdown, 0);
    EXPECT_LT(g_SwitchCountdown, 119);
    EXPECT_EQ(sw->contact, nullptr);
}

// The player stands on two switches at once and both write the same global in one update pass, so
// the later write wins. The two cases swap the order: 240 then 120 gives 119, 120 then 240 gives
// 239.
TEST_F(SwitchTest, TheLastSwitchInSlotOrderSetsThePeriod) {
    struct Case {
        std::uint16_t first, second;
        std::int16_t countdown;
    };
    for (const Case& c : {Case{KIND_TIMER_SWITCH_FLOOR_240, KIND_TIMER_SWITCH_FLOOR_120, 119},
                          Case{KIND_TIMER_SWITCH_FLOOR_120, KIND_TIMER_SWITCH_FLOOR_240, 239}}) {
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        StandAt(kSwitchX);
        Place(c.first, kSwitchX, kFloorY);
        Place(c.second, kSwitchX, kFloorY, 3);
        EXPECT_EQ(g_SwitchCountdown, c.countdown);
    }
}

TEST_F(SwitchTest, ARiderFallsThroughWhenTheCountdownRunsOut) {
    // A block before the player in slot order is gone before the player's update of that
    // frame; one after it, from the next frame on.
    for (bool blockFirst : {true, false}) {
        SCOPED_TRACE(blockFirst);
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        // The spawn order decides the slot order, and with it whether the block or the player is
        // updated first within a frame.
        CObject* block = blockFirst ? SpawnObject(kBlockX, kBlockY, KIND_SWITCH_BLOCK) : nullptr;
        SpawnPlayer(kBlockX, 100);
        if (!blockFirst) block = SpawnObject(kBlockX, kBlockY, KIND_SWITCH_BLOCK);
        // Long enough for the landing: even if the drop took all 60 frames allowed, 90 would
        // remain, still above the blinking range.
        SetCountdown(150);
        int frames = 0;
        while (player->contact != block && frames++ < 60) Frame();
        ASSERT_EQ(player->contact, block);
        const std::uint32_t top = player->y;
        EXPECT_EQ(top, block->y - 11 * 256);
        // This also covers the last 60 counts, in which the block blinks: it must carry the rider
        // without a jolt throughout. The last pass ticks 1 to 0, but the block had still read 1.
        while (g_SwitchCountdown != 0) {
            Frame();
            ASSERT_EQ(player->y, top);
            ASSERT_EQ(player->airState, 0);
        }
        Frame();  // the block sees 0: off in its own update
        EXPECT_EQ(block->hitClass, HIT_NONE);
        // With the player updated first, its update in the previous frame still found a solid
        // block, so the contact is lost one frame later.
        if (!blockFirst) Frame();
        EXPECT_EQ(player->contact, nullptr);
        Frames(10);
        EXPECT_NE(player->airState, 0);
        EXPECT_GT(player->y, top + 8 * 256);
    }
}

// Follows one countdown from 65 to 0 on the drawn pixels. The blocks act on the value before the
// tick and the switch is drawn from the value after it, so the two change their look one frame
// apart.
TEST_F(SwitchTest, TheSwitchAndTheBlockShowTheCountdownOnThePicture) {
    LoadSheet();
    SolidFloor();
    // The player stands 100 px away from the switch, so nothing but SetCountdown feeds the
    // countdown.
    SpawnPlayer(100, kFloorY);
    CObject* sw = Place(KIND_TIMER_SWITCH_FLOOR_120, kSwitchX, kFloorY, 1);
    CObject* block = Place(KIND_SWITCH_BLOCK, 260, kBlockY, 2);
    // The floor switch: 32 x 16 at y 144, x by the countdown after the tick.
    auto switchCell = [&] { return Pixel(sw->screenX - 8, sw->screenY - 8); };
    EXPECT_EQ(switchCell(), CellColor(416, 144));
    EXPECT_EQ(Pixel(block->screenX, block->screenY - 8), kBackground);  // off
    SetCountdown(65);
    Frame();  // blocks see 65: solid; switch shows 64
    EXPECT_EQ(switchCell(), CellColor(480, 144));
    // Mirrored: the right half of the source on the left.
    EXPECT_EQ(Pixel(block->screenX - 8, block->screenY - 8), CellColor(384, 160));
    EXPECT_EQ(Pixel(block->screenX + 8, block->screenY - 8), CellColor(368, 160));
    // Takes the countdown from 64 to 60. In the last of these frames the blocks read 61, so they
    // are still solid, and the switch keeps its fully lit cell at 60.
    Frames(4);
    EXPECT_EQ(g_SwitchCountdown, 60);
    EXPECT_EQ(block->state, 1);
    EXPECT_EQ(switchCell(), CellColor(480, 144));
    // The blocks see 60 and blink in the frame in which the switch shows 59.
    std::vector<bool> shown;
    for (int i = 0; i < 8; ++i) {
        Frame();
        ASSERT_EQ(block->state, 2);
        ASSERT_EQ(switchCell(), CellColor(448, 144));
        // A background pixel where the block should be means that it was not drawn in this frame.
        // It stays a platform all the same.
        shown.push_back(Pixel(block->screenX - 8, block->screenY - 8) != kBackground);
    }
    EXPECT_EQ(shown[0], shown[1]);
    EXPECT_NE(shown[1], shown[2]);
    EXPECT_EQ(shown[2], shown[3]);
    // Two frames shown, two hidden, or the other way round: the pattern is written relative to
    // shown[0], so the test does not fix the phase in which blinking starts.
    EXPECT_EQ(shown, (std::vector<bool>{shown[0], shown[0], !shown[0], !shown[0], shown[0],
                                        shown[0], !shown[0], !shown[0]}));
    while (g_SwitchCountdown != 0) Frame();
    // The switch goes idle a frame before the blocks vanish.
    EXPECT_EQ(switchCell(), CellColor(416, 144));
    EXPECT_EQ(block->state, 2);
    Frame();
    EXPECT_EQ(block->state, 3);
    EXPECT_EQ(Pixel(block->screenX - 8, block->screenY - 8), kBackground);
}

TEST_F(SwitchTest, WallAndCeilingSwitchesDrawTheirOwnSprites) {
    struct Case {
        std::uint16_t kind;
        std::uint16_t width, height;
        // Source positions on the sheet for the idle and the lit picture. In every row the lit one
        // lies 64 px to the right of the idle one, on the same srcY.
        int idleX, litX, srcY;
    };
    const Case cases[] = {
        {KIND_TIMER_SWITCH_LEFT_240, 16, 32, 432, 496, 160},
        {KIND_TIMER_SWITCH_RIGHT_240, 16, 32, 416, 480, 160},
        {KIND_TIMER_SWITCH_CEILING_240, 32, 16, 416, 480, 128},
        {KIND_LIGHT_SWITCH_CEILING_240, 32, 16, 416, 480, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        LoadSheet();
        StandAt(100);
        CObject* sw = Place(c.kind, kSwitchX, 200, 3);
        // screenX is the middle of the sprite and screenY its bottom edge. For a 16 x 32 wall
        // switch the corner is therefore 8 px left of and 32 px above that point.
        const int left = sw->screenX - c.width / 2, top = sw->screenY - c.height;
        EXPECT_EQ(Pixel(left + 4, top + 4), CellColor(c.idleX, c.srcY));
        EXPECT_EQ(Pixel(left - 1, top + 4), kBackground);
        // Both counters are set, so the timer and the light kinds in the table can share one path.
        // At 200 either is far above the range with the half-lit picture.
        SetCountdown(200);
        SetLightTimer(200);
        Frame();
        EXPECT_EQ(Pixel(left + 4, top + 4), CellColor(c.litX, c.srcY));
        // The opposite corner, together with the one near the top left, pins the full width and
        // height and shows that the sprite is not mirrored.
        EXPECT_EQ(Pixel(left + c.width - 1, top + c.height - 1),
                  CellColor(c.litX + c.width - 1, c.srcY + c.height - 1));
    }
}

// ---- Eraser --------------------------------------------------------------------------------

TEST_F(SwitchTest, TheEraserFreesWhatEntersItsColumnButNotWhatTheGameRelies) {
    struct Case {
        std::uint16_t kind;
        bool erased;
    };
    const Case cases[] = {
        {KIND_WALKER, true},
        {KIND_ENEMY_KNIFE, true},
        {KIND_STATIC_PLATFORM_M, true},
        {KIND_HEART, true},
        {KIND_INK_SHOT, true},
        {KIND_ERASER, false},
        {KIND_BOSS_STAGE1, false},
        {KIND_FINAL_BOSS, false},
        {KIND_SUMMONER_BOSS, false},
        {KIND_ENDING, false},
        {KIND_BOX_HEART, true},
        {KIND_HAZARD_WIDE, true},
        {KIND_DARKNESS_ON_ZONE, true},
    };
    SolidFloor();
    CObject* eraser = Place(KIND_ERASER, kSwitchX, kFloorY);
    SpawnPlayer(100, kFloorY);
    std::vector<CObject*> records;
    // All records start 100 px above the floor, inside the 200 px column, so the kind alone
    // decides which of them survive. The pointers stay readable after a free, when the record's
    // kind is KIND_NONE.
    for (const Case& c : cases) records.push_back(SpawnObject(kSwitchX, kFloorY - 100, c.kind));
    Frame();
    EXPECT_EQ(eraser->hitHalfWidth, 8);
    EXPECT_EQ(eraser->hitHeight, 200);
    EXPECT_EQ(eraser->kind, KIND_ERASER);
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(cases[i].kind);
        EXPECT_EQ(records[i]->kind == KIND_NONE, cases[i].erased);
    }
    // Just outside the column: 8 px to each side, 200 px up (the second eraser gone first).
    for (CObject* record : records) {
        // The second eraser stands 100 px higher, so its column reaches 300 px above the floor and
        // would take the record placed at 200 px below.
        if (record != eraser && record->kind == KIND_ERASER) FreeObject(record);
    }
    const std::uint16_t kind = KIND_WALKER;
    CObject* beside = SpawnObject(kSwitchX + 8, kFloorY, kind);
    CObject* above = SpawnObject(kSwitchX, kFloorY - 200, kind);
    // One pixel inside both limits at once, so together with the two records above it fixes the
    // edges exactly: 8 and 200 are out, 7 and 199 are in.
    CObject* inside = SpawnObject(kSwitchX + 7, kFloorY - 199, kind);
    Frame();
    EXPECT_EQ(beside->kind, kind);
    EXPECT_EQ(above->kind, kind);
    EXPECT_EQ(inside->kind, KIND_NONE);
}

TEST_F(SwitchTest, ThePlayerWalksThroughTheEraserAndItsWeaponsGiveTheirPlaceBack) {
    SolidFloor();
    Place(KIND_ERASER, kSwitchX, kFloorY);
    SpawnPlayer(kSwitchX - 40, kFloorY);
    for (int i = 0; i < 40; ++i) {
        Frame(kRight);
        ASSERT_EQ(player->kind, KIND_PLAYER);
    }
    EXPECT_GT(player->x, (kSwitchX + 20) * 256);
    // The same record is still the player: it was not freed and spawned again somewhere on the
    // way.
    EXPECT_EQ(FindObject(KIND_PLAYER), player);
    // Each player weapon freed in the column lowers its own live count.
    struct Case {
        std::uint16_t kind;
        std::uint16_t* count;
    };
    for (const Case& c : {Case{KIND_KNIFE, &g_KnifeCount}, Case{KIND_STAR, &g_StarCount},
                          Case{KIND_CALTROP, &g_CaltropCount}}) {
        SCOPED_TRACE(c.kind);
        // All three start at 2, a sum of 6. A sum of 5 afterwards shows that the one count checked
        // was lowered by one and the other two were left alone.
        g_KnifeCount = g_StarCount = g_CaltropCount = 2;
        CObject* weapon = SpawnObject(kSwitchX, kFloorY - 20, c.kind);
        // The weapon is spawned directly instead of being thrown, so its link to the player has to
        // be set by hand.
        weapon->link = player;
        Frame();
        EXPECT_EQ(weapon->kind, KIND_NONE);
        EXPECT_EQ(*c.count, 1);
        EXPECT_EQ(g_KnifeCount + g_StarCount + g_CaltropCount, 5);
    }
}

// The countdown and the light timer across a stage change, through the game scene itself.
TEST_F(SwitchTest, TheCountersCarryOverUntilASwitchOfTheNextStageStarts) {
    struct Case {
        const char* what;
        std::uint16_t nextStageKind;  // KIND_NONE: nothing but the player
        bool countdownCleared;
        std::int16_t lightAfter3;
    };
    const Case cases[] = {
        {"no switches", KIND_NONE, false, 120},
        {"a timer switch", KIND_TIMER_SWITCH_FLOOR_120, true, 120},
        {"a light switch", KIND_LIGHT_SWITCH_FLOOR_120, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gamecore::ResetGameGlobals();
        gamecore::FixtureStage first(12, 10), second(12, 10);
        for (std::uint16_t col = 0; col < 12; ++col) {
            first.SetTile(col, 8, 256);
            second.SetTile(col, 8, 256);
        }
        first.AddObject(KIND_PLAYER, 7, 3);
        first.AddObject(KIND_TIMER_SWITCH_FLOOR_240, 7, 3);
        second.AddObject(KIND_PLAYER, 7, 3);
        // The next stage's switch sits on row 8 and the player starts on row 3, so in the three
        // frames checked the switch starts up but is not touched.
        if (c.nextStageKind != KIND_NONE) second.AddObject(c.nextStageKind, 7, 8);
        // The stages are locals of this loop pass and are registered by address, so each pass must
        // register its own before the first step. The registration is taken back after the loop.
        SetStageSource(1, &first.Data());
        SetStageSource(2, &second.Data());
        g_Scene = SCENE_GAME;
        g_Stage = 1;
        g_GameState = GAME_STAGE_START;
        const auto step = [] { g_App.Frame(); };  // the program's own frame
        for (int i = 0; i < 60; ++i) step();
        ASSERT_EQ(g_SwitchCountdown, 239);  // standing on the switch
        SetStageClear();
        step();
        // Read after the step that follows the stage clear, so a tick in that step is already
        // included and the value must then hold still until the next stage starts.
        const std::int16_t carried = g_SwitchCountdown;
        int frames = 0;
        while (g_GameState != GAME_STAGE_START && frames++ < 1000) {
            step();
            ASSERT_EQ(g_SwitchCountdown, carried);  // no tick outside play
        }
        step();  // the start of stage 2
        EXPECT_EQ(g_Stage, 2);
        EXPECT_EQ(g_SwitchCountdown, carried);
        EXPECT_EQ(g_LightTimer, 120);  // the stage starts lit
        for (int i = 0; i < 3; ++i) step();
        // Three frames of play take three off the carried value, unless a timer switch in the new
        // stage has reset it. A light switch resets the light timer instead and leaves the
        // countdown running.
        EXPECT_EQ(g_SwitchCountdown, c.countdownCleared ? 0 : carried - 3);
        EXPECT_EQ(g_LightTimer, c.lightAfter3);
    }
    SetStageSource(1, nullptr);
    SetStageSource(2, nullptr);
}

}  // namespace
}  // namespace itemstest
