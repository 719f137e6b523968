// The four calls into the game, defined by the game.
#pragma once

constexpr int STARTUP_CANCEL = -1;
constexpr int STARTUP_WINDOW = 0;
constexpr int STARTUP_FULLSCREEN = 1;

int PreStartUp();
int PostStartUp();
int MainLoop();
int CleanUp();
