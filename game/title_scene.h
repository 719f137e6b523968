// The title scene: the scrolling picture with the logo, the key prompt and the menu
// GAME START / SET UP / EXIT.
#pragma once

#include <cstdint>

#include "game/state.h"

// g_TitleState values after TITLE_INIT.
constexpr std::uint16_t TITLE_PRESS_KEY = 1;
constexpr std::uint16_t TITLE_MENU = 2;
constexpr std::uint16_t TITLE_START = 3;
constexpr std::uint16_t TITLE_TO_SETUP = 4;
constexpr std::uint16_t TITLE_QUIT = 5;

// Frames of the title: they scroll the picture and blink the prompt.
extern std::uint16_t g_TitleScroll;
// The menu row: 0 GAME START, 1 SET UP, 2 EXIT.
extern std::uint16_t g_TitleCursor;
// Frames since GAME START was chosen.
extern std::uint16_t g_TitleBlink;

// Returns non-zero when the program is to end now.
int TitleSceneUpdate();
void TitleSceneDraw();
