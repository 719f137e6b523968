// The set-up menu: window size, key and pad layouts, the stage to start at and the run timer.
#pragma once

#include <cstdint>

#include "game/state.h"

// g_SetupState values after SETUP_INIT.
constexpr std::uint16_t SETUP_MENU = 1;
constexpr std::uint16_t SETUP_WINDOW = 2;
constexpr std::uint16_t SETUP_KEYTYPE = 3;
constexpr std::uint16_t SETUP_TO_TITLE = 4;
constexpr std::uint16_t SETUP_START_STAGE = 5;

// Rows of the main list, of the window page (4 is RETURN) and of the key-type page (3 is RETURN).
extern std::uint16_t g_SetupCursor;
extern std::uint16_t g_WindowSizeCursor;
extern std::uint16_t g_KeyTypeCursor;
// The layout chosen on the key-type page; it takes effect when the page or the menu is left.
extern std::uint16_t g_PendingKeyType;

// The main list with the timer row and the best times: unlocked by the records.
bool SetupMenuExtended();

void SetupSceneUpdate();
void SetupSceneDraw();
