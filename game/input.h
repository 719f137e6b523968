// The game's buttons, rebuilt once per frame from the keyboard and the first pad.
#pragma once

#include "framework/hold_count.h"

struct GameInput {
    HoldCount buttonA;
    HoldCount buttonB;
    HoldCount buttonC;
    HoldCount up;
    HoldCount down;
    HoldCount left;
    HoldCount right;
    HoldCount space;
    HoldCount escape;
    HoldCount enter;
    HoldCount backspace;
    HoldCount keyA, keyB, keyC, keyUp, keyDown, keyLeft, keyRight;
    HoldCount padA, padB, padUp, padDown, padLeft, padRight;
};

extern GameInput g_Input;

void ReadInput();
