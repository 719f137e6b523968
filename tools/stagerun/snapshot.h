// The whole state of a running game as one value: the pool, every game global, the random
// generator, the C library's random numbers (the bubbles draw them) and the hold counters of
// the keyboard and the game's buttons. Restoring it and stepping the same buttons replays the
// same frames.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "framework/hold_count.h"
#include "framework/key.h"
#include "framework/random.h"
#include "game/camera.h"
#include "game/checkpoint.h"
#include "game/input.h"
#include "game/object.h"
#include "game/object_pool.h"
#include "game/overlays.h"
#include "game/setup_menu.h"
#include "game/stage.h"
#include "game/state.h"
#include "game/title_scene.h"

// The game globals that play reads or writes, one X(name) each.
// clang-format off
#define STAGERUN_GAME_GLOBALS(X) \
    X(g_Scene) X(g_FrameCount) X(g_GameState) X(g_RunTime) X(g_ClearTime) X(g_Lives) \
    X(g_PlayerMaxHp) X(g_PlayerHp) X(g_Weapon) X(g_KnifeCount) X(g_StarCount) \
    X(g_CaltropCount) X(g_RunSpeed) X(g_JumpSpeed) X(g_KnockbackVx) X(g_KnockbackVy) \
    X(g_BossMaxHp) X(g_BossHp) X(g_CheckpointX) X(g_CheckpointY) X(g_Stage) X(g_Map) \
    X(g_MapWidth) X(g_MapHeight) X(g_StageFrame) X(g_EndingMode) X(g_CameraX) X(g_CameraY) \
    X(g_ViewX) X(g_ViewY) X(g_WaveX) X(g_WaveY) X(g_PrevWaveX) X(g_PrevWaveY) X(g_WaveMode) \
    X(g_WaveClock) X(g_FadeOutLevel) X(g_FadeInLevel) X(g_FadeStep) X(g_UnderWater) \
    X(g_Darkness) X(g_SwitchCountdown) X(g_LightTimer) X(g_LightLevel) X(g_CurrentBgm) \
    X(g_WindowSize) X(g_KeyType) X(g_PadType) X(g_TimerDisplay) X(g_TitleState) \
    X(g_SetupState) X(g_Record) X(g_Background) X(g_PendingBackground) X(g_Input) \
    X(g_SetupCursor) X(g_WindowSizeCursor) X(g_KeyTypeCursor) X(g_PendingKeyType) \
    X(g_TitleScroll) X(g_TitleCursor) X(g_TitleBlink) X(g_ContainerBoxX) X(g_ContainerBoxY) \
    X(g_LifeBoxX) X(g_LifeBoxY)
// clang-format on

namespace stagerun {

// The C library's random numbers in a state of ours that a snapshot can hold: the generator
// seeded as at program start (1), as a run of the whole program finds it. Call once before the
// game draws any.
void OwnLibraryRandom();
constexpr std::size_t kLibraryRandomBytes = 128;

struct GameSnapshot {
    std::vector<CObject> objects;
#define STAGERUN_FIELD(name) std::remove_cv_t<decltype(::name)> name##_;
    STAGERUN_GAME_GLOBALS(STAGERUN_FIELD)
#undef STAGERUN_FIELD
    std::array<std::uint32_t, 624> randomState{};
    int randomIndex = 0;
    std::array<int, CXKey::kKeyCount> keyLatches{};
    std::array<HoldCount, CXKey::kKeyCount> keyCounters{};
    std::array<char, kLibraryRandomBytes> libraryRandom{};
};

// The names of the globals above, for checking the list against the game's headers.
#define STAGERUN_NAME(name) #name,
inline constexpr const char* kSnapshotGlobals[] = {STAGERUN_GAME_GLOBALS(STAGERUN_NAME)};
#undef STAGERUN_NAME

GameSnapshot TakeSnapshot();
void RestoreSnapshot(const GameSnapshot& snapshot);

// The snapshot's bytes field by field (no padding), for comparing two states.
std::vector<std::uint8_t> SnapshotBytes(const GameSnapshot& snapshot);

// The snapshot as bytes for a fork of this process (pointers in it hold only there), and back.
void AppendSnapshot(const GameSnapshot& snapshot, std::vector<std::uint8_t>& out);
// False when the bytes end before a whole snapshot.
bool ReadSnapshot(const std::uint8_t*& at, const std::uint8_t* end, GameSnapshot& snapshot);

}  // namespace stagerun
