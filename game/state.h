// The game's shared global state: every variable that more than one module reads or writes.
#pragma once

#include <cstdint>

constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 240;

enum Scene : std::uint16_t {
    SCENE_RESET = 0,
    SCENE_TITLE = 1,
    SCENE_SETUP = 2,
    SCENE_GAME = 4,
};

enum GameState : std::uint16_t {
    GAME_STAGE_START = 0,
    GAME_PLAY = 1,
    GAME_STAGE_CLEAR = 3,
    GAME_ALL_CLEAR = 4,
    GAME_NEXT_STAGE = 5,
    GAME_PAUSE = 6,
    GAME_TO_TITLE = 8,
    GAME_ENDING = 11,
};

enum WindowSize : std::uint16_t {
    WINDOW_160X120 = 0,
    WINDOW_320X240 = 1,
    WINDOW_640X480 = 2,
    WINDOW_960X720 = 3,
};

enum Weapon : std::uint16_t {
    WEAPON_KNIFE = 0,
    WEAPON_STAR = 1,
    WEAPON_CALTROP = 2,
};

enum WaveMode : std::uint16_t {
    WAVE_NONE = 0,
    WAVE_FLAT = 1,
    WAVE_LOW = 2,
    WAVE_HIGH = 3,
};

constexpr std::int16_t START_MAX_HP = 2;
constexpr std::uint16_t THROW_POSE_FRAMES = 10;
constexpr std::uint16_t MAX_KNIVES = 2;
constexpr std::uint16_t MAX_STARS = 2;
constexpr std::uint16_t MAX_CALTROPS = 2;

// The camera coordinate that marks the camera as unset: its next update snaps to the player.
constexpr std::uint32_t CAMERA_UNSET = 0x7FFFFFFF;

constexpr std::uint16_t TITLE_INIT = 0;
constexpr std::uint16_t SETUP_INIT = 0;

// The records file in memory, in its field order.
struct SaveRecord {
    std::uint16_t header[15];
    std::uint16_t highestStage;
    std::uint16_t reservedWord;
    std::uint32_t bestTimes[15];
    std::uint32_t reservedA[15];
    std::uint32_t reservedB[15];
};

// Flow of the program.
extern std::uint16_t g_Scene;
extern std::uint32_t g_FrameCount;
extern std::uint16_t g_GameState;
extern std::uint32_t g_RunTime;
extern std::uint32_t g_ClearTime;

// Player, weapons and boss.
extern std::int16_t g_Lives;
extern std::int16_t g_PlayerMaxHp;
extern std::int16_t g_PlayerHp;
extern std::uint16_t g_Weapon;
extern std::uint16_t g_KnifeCount;
extern std::uint16_t g_StarCount;
extern std::uint16_t g_CaltropCount;
extern std::uint16_t g_RunSpeed;
extern std::uint16_t g_JumpSpeed;
extern std::uint16_t g_KnockbackVx;
extern std::uint16_t g_KnockbackVy;
extern std::int16_t g_BossMaxHp;
extern std::int16_t g_BossHp;
extern std::uint32_t g_CheckpointX;
extern std::uint32_t g_CheckpointY;

// Stage, camera and screen wave.
extern std::uint16_t g_Stage;
extern const std::uint16_t* g_Map;
extern std::uint16_t g_MapWidth;
extern std::uint16_t g_MapHeight;
extern std::uint32_t g_StageFrame;
extern std::uint16_t g_EndingMode;
extern std::uint32_t g_CameraX;
extern std::uint32_t g_CameraY;
extern std::uint32_t g_ViewX;
extern std::uint32_t g_ViewY;
extern std::int16_t g_WaveX;
extern std::int16_t g_WaveY;
extern std::int16_t g_PrevWaveX;
extern std::int16_t g_PrevWaveY;
extern std::uint16_t g_WaveMode;

// Overlays and sound.
extern std::uint16_t g_FadeOutLevel;
extern std::uint16_t g_FadeInLevel;
extern std::uint16_t g_UnderWater;
extern std::uint16_t g_Darkness;
extern std::int16_t g_SwitchCountdown;
extern std::int16_t g_LightTimer;
extern std::uint32_t g_CurrentBgm;

// Settings, menus and records.
extern std::uint16_t g_WindowSize;
extern std::uint16_t g_KeyType;
extern std::uint16_t g_PadType;
extern std::uint16_t g_TimerDisplay;
extern std::uint16_t g_TitleState;
extern std::uint16_t g_SetupState;
extern SaveRecord g_Record;
