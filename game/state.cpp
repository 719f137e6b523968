/*
 * Defines the globals that the modules share and gives them the values they hold before settings,
 * records or a stage are loaded.
 */
#include "game/state.h"

std::uint16_t g_Scene = SCENE_RESET;
std::uint32_t g_FrameCount = 0;
std::uint16_t g_GameState = GAME_STAGE_START;
std::uint32_t g_RunTime = 0;
std::uint32_t g_ClearTime = 0;

std::int16_t g_Lives = 2;
std::int16_t g_PlayerMaxHp = 0;
std::int16_t g_PlayerHp = 0;
std::uint16_t g_Weapon = WEAPON_KNIFE;
std::uint16_t g_KnifeCount = 0;
std::uint16_t g_StarCount = 0;
std::uint16_t g_CaltropCount = 0;
std::uint16_t g_RunSpeed = 0;
std::uint16_t g_JumpSpeed = 0;
std::uint16_t g_KnockbackVx = 0;
std::uint16_t g_KnockbackVy = 0;
std::int16_t g_BossMaxHp = 0;
std::int16_t g_BossHp = 0;
std::uint32_t g_CheckpointX = 0;
std::uint32_t g_CheckpointY = 0;

std::uint16_t g_Stage = 0;
// Points into the level data and owns nothing. It is null before the first load and after loading
// an incomplete block, with both map sizes 0.
const std::uint16_t* g_Map = nullptr;
std::uint16_t g_MapWidth = 0;
std::uint16_t g_MapHeight = 0;
std::uint32_t g_StageFrame = 0;
std::uint16_t g_EndingMode = 0;
// LoadStage replaces this zero with CAMERA_UNSET.
std::uint32_t g_CameraX = 0;
std::uint32_t g_CameraY = 0;
std::uint32_t g_ViewX = 0;
std::uint32_t g_ViewY = 0;
std::int16_t g_WaveX = 0;
std::int16_t g_WaveY = 0;
std::int16_t g_PrevWaveX = 0;
std::int16_t g_PrevWaveY = 0;
std::uint16_t g_WaveMode = WAVE_NONE;

std::uint16_t g_FadeOutLevel = 0;
std::uint16_t g_FadeInLevel = 0;
std::uint16_t g_UnderWater = 0;
std::uint16_t g_Darkness = 0;
std::int16_t g_SwitchCountdown = 0;
std::int16_t g_LightTimer = 0;
std::uint32_t g_CurrentBgm = 0;

// Zero is the smallest window, not the default; SetDefaults chooses 640 x 480 when there is no
// settings file to read.
std::uint16_t g_WindowSize = 0;
std::uint16_t g_KeyType = 0;
std::uint16_t g_PadType = 0;
std::uint16_t g_TimerDisplay = 0;
std::uint16_t g_TitleState = 0;
std::uint16_t g_SetupState = 0;
// All zeros means no progress: the long set-up list stays locked, and a best time of 0 counts as
// none.
SaveRecord g_Record = {};
