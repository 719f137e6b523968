// The whole program on a test stage with one enemy of each kind and the generated assets: the
// player walks through them throwing stars under scripted keys, and pictures of the run are
// kept for people to look at.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../drawing/bmp_writer.h"
#include "../gamecore/game_core_fixture.h"
#include "framework/key.h"
#include "game/input.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/stage.h"
#include "game/state.h"
#include "gtest/gtest.h"
#include "platform/directinput8.h"
#include "platform/testing.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/headless_game.h"
#include "support/run_folder_test.h"

namespace {

namespace testing_api = platform::testing;

struct Placement {
    std::uint16_t kind;
    std::uint16_t row;
    std::uint16_t col;
};

// Ground enemies stand on row 7 (the floor is rows 8 and 9); flyers hang higher.
constexpr Placement kCast[] = {
    {KIND_CRAWLER, 7, 6},           {KIND_WALKER, 7, 7},           {KIND_FLYER, 4, 8},
    {KIND_HAZARD_NARROW, 7, 9},     {KIND_PATROLLER, 7, 11},       {KIND_FLYER2, 3, 12},
    {KIND_SHIELD_PATROLLER, 7, 13}, {KIND_ARMOR_PATROLLER, 7, 15}, {KIND_HOPPER_IN_PLACE, 7, 17},
    {KIND_HOPPER_FORWARD, 7, 19},   {KIND_HOPPER_CHASER, 7, 21},   {KIND_HAZARD_WIDE, 7, 24},
    {KIND_LURKER_ASLEEP, 7, 26},    {KIND_LURKER, 7, 28},
};
constexpr int kCastSize = sizeof kCast / sizeof kCast[0];

constexpr int kStart = 2;
constexpr int kWalk = 90;
constexpr int kQuit = 560;
constexpr int kLooks[] = {60, 150, 260, 380, 470};

// Bit i: something happened to the cast member of kind kCast[i].kind.
struct Seen {
    unsigned alive = 0;   // initialised and harmful
    unsigned beaten = 0;  // in its dying fall
    unsigned airborne = 0;
    unsigned woke = 0;     // drawn on the enemy layer
    int hazardStates = 0;  // frames in which a strip was anything but harmful and in state 1
};

int CastIndex(std::uint16_t kind) {
    for (int i = 0; i < kCastSize; ++i)
        if (kCast[i].kind == kind) return i;
    return -1;
}

bool Dying(const CObject& o) {
    const bool walkerFamily =
        o.kind == KIND_WALKER ||
        (o.kind >= KIND_PATROLLER && o.kind <= KIND_ARMOR_PATROLLER && o.kind != KIND_FLYER) ||
        o.kind == KIND_LURKER;
    return o.hitClass == HIT_NONE && o.hp == 0 && o.state == (walkerFamily ? 3 : 2) &&
           o.layer == LAYER_ENEMY;
}

void Observe(Seen& seen) {
    for (const CObject& o : g_Objects) {
        const int i = CastIndex(o.kind);
        if (i < 0) continue;
        const unsigned bit = 1u << i;
        if (o.hitClass == HIT_HARMFUL) seen.alive |= bit;
        if (Dying(o)) seen.beaten |= bit;
        if (o.airState != 0) seen.airborne |= bit;
        if (o.layer == LAYER_ENEMY) seen.woke |= bit;
        const bool strip = o.kind == KIND_HAZARD_NARROW || o.kind == KIND_HAZARD_WIDE;
        if (strip && o.state > 1) ++seen.hazardStates;
    }
}

void WriteLook(const std::string& name) {
    const auto& pixels = testing_api::LastFrame();
    const int width = testing_api::LastFrameWidth();
    testsupport::WriteFile(
        name, drawingtest::Png(width, testing_api::LastFrameHeight(), [&](int x, int y) {
            return 0xFF000000u | pixels.at(y * width + x);
        }));
}

using EnemyProgramTest = testsupport::RunFolderTest;

TEST_F(EnemyProgramTest, ThePlayerWalksThroughOneOfEachEnemyThrowingStars) {
    static gamecore::FixtureStage stage(40, 10);
    for (std::uint32_t col = 0; col < 40; ++col) {
        stage.SetTile(col, 8, 256);
        stage.SetTile(col, 9, 256);
    }
    stage.SetTile(0, 7, 256);
    stage.SetTile(39, 7, 256);
    stage.AddObject(KIND_PLAYER, 7, 2);
    for (const Placement& p : kCast) stage.AddObject(p.kind, p.row, p.col);
    const std::string report = folder.File("report.txt");
    auto result = testsupport::RunProgram(
        folder.Path(),
        [&] {
            testing_api::Reset();
            testsupport::ResetKeyboardReader();
            testing_api::QueueMessageBoxAnswer(IDNO);
            SetStageSource(1, &stage.Data());
            testing_api::SetFrameHook([report](int frame) {
                static Seen seen;
                CObject* player = FindObject(KIND_PLAYER);
                if (frame == kStart) {
                    g_KeyType = KEYTYPE_ZX;  // X jumps, Z throws
                    g_Stage = 1;
                    g_GameState = GAME_STAGE_START;
                    g_Scene = SCENE_GAME;
                }
                // Escape leaves the game for the title; pressed again there it ends the program.
                if (frame == kQuit - 4) testing_api::SetKey(DIK_ESCAPE, true);
                if (frame == kQuit - 3) testing_api::SetKey(DIK_ESCAPE, false);
                if (frame == kQuit) {
                    testing_api::SetKey(DIK_ESCAPE, true);
                    char text[256];
                    std::snprintf(text, sizeof text, "%u %u %u %u %d\n", seen.alive, seen.beaten,
                                  seen.airborne, seen.woke, seen.hazardStates);
                    testsupport::WriteFile(report, text);
                }
                if (player == nullptr || g_Scene != SCENE_GAME || frame >= kQuit - 4) return;
                // The enemies are under test here, not the player's lives.
                player->invincibleTimer = 2;
                g_PlayerHp = player->hp = 2;
                Observe(seen);
                if (frame == kWalk) testing_api::SetKey(DIK_RIGHT, true);
                if (frame > kWalk) testing_api::SetKey(DIK_Z, frame % 14 == 0);
                for (int at : kLooks)
                    if (frame == at) WriteLook("look" + std::to_string(at) + ".png");
            });
        },
        nullptr, 90);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    const std::string text = testsupport::ReadFile(report);
    ASSERT_FALSE(text.empty());
    unsigned alive = 0, beaten = 0, airborne = 0, woke = 0;
    int hazardStates = -1;
    ASSERT_EQ(std::sscanf(text.c_str(), "%u %u %u %u %d", &alive, &beaten, &airborne, &woke,
                          &hazardStates),
              5)
        << text;
    auto bit = [](std::uint16_t kind) { return 1u << CastIndex(kind); };
    for (const Placement& p : kCast) {
        SCOPED_TRACE(p.kind);
        const bool harmless = p.kind == KIND_LURKER_ASLEEP;
        EXPECT_EQ((alive & bit(p.kind)) != 0, !harmless);
    }
    // Stars at the feet beat what walks or creeps on the floor in front of the player.
    for (std::uint16_t kind : {KIND_CRAWLER, KIND_WALKER, KIND_PATROLLER}) {
        SCOPED_TRACE(kind);
        EXPECT_NE(beaten & bit(kind), 0u);
    }
    EXPECT_EQ(beaten & (bit(KIND_HAZARD_NARROW) | bit(KIND_HAZARD_WIDE) | bit(KIND_LURKER_ASLEEP)),
              0u);
    EXPECT_EQ(hazardStates, 0);
    for (std::uint16_t kind : {KIND_HOPPER_IN_PLACE, KIND_HOPPER_FORWARD, KIND_HOPPER_CHASER})
        EXPECT_NE(airborne & bit(kind), 0u) << kind;
    EXPECT_NE(woke & bit(KIND_LURKER), 0u);
    EXPECT_EQ(woke & bit(KIND_LURKER_ASLEEP), 0u);
    if (const char* keep = std::getenv("CORVALT_KEEP_FRAMES")) {
        for (int at : kLooks) {
            const std::string name = "look" + std::to_string(at) + ".png";
            std::filesystem::copy_file(folder.File(name), std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
}

}  // namespace
