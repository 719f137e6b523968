// The game's shared global state.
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

constexpr std::int16_t START_MAX_HP = 2;

constexpr std::uint16_t TITLE_INIT = 0;
constexpr std::uint16_t SETUP_INIT = 0;

extern std::uint16_t g_Scene;
extern std::uint32_t g_FrameCount;
extern std::uint16_t g_GameState;
extern std::uint32_t g_RunTime;
extern std::uint32_t g_ClearTime;

extern std::int16_t g_Lives;
extern std::int16_t g_PlayerMaxHp;
extern std::uint16_t g_Stage;

extern std::uint16_t g_WindowSize;
extern std::uint16_t g_KeyType;
extern std::uint16_t g_PadType;
extern std::uint16_t g_TimerDisplay;
extern std::uint16_t g_TitleState;
extern std::uint16_t g_SetupState;
