#include "game/state.h"

std::uint16_t g_Scene = SCENE_RESET;
std::uint32_t g_FrameCount = 0;
std::uint16_t g_GameState = GAME_STAGE_START;
std::uint32_t g_RunTime = 0;
std::uint32_t g_ClearTime = 0;

std::int16_t g_Lives = 2;
std::int16_t g_PlayerMaxHp = 0;
std::uint16_t g_Stage = 0;

std::uint16_t g_WindowSize = 0;
std::uint16_t g_KeyType = 0;
std::uint16_t g_PadType = 0;
std::uint16_t g_TimerDisplay = 0;
std::uint16_t g_TitleState = 0;
std::uint16_t g_SetupState = 0;
