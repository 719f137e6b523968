// The game's buttons, rebuilt once per frame from the keyboard and the first pad.
#pragma once

#include <cstdint>

#include "framework/hold_count.h"

// The key layouts: which keys are A, B and the directions. Other values read as KEYTYPE_XZ.
enum KeyType : std::uint16_t { KEYTYPE_ZX = 0, KEYTYPE_XZ = 1, KEYTYPE_SXZC = 2 };
// The pad layouts: which of the pad's buttons 1..4 are A and B. Values above 3 read as D.
enum PadType : std::uint16_t { PADTYPE_A = 0, PADTYPE_B = 1, PADTYPE_C = 2, PADTYPE_D = 3 };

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

// Rebuilds g_Input from g_Key and g_Pads[0]; once per frame, before the game reads it.
void ReadInput();
// Two sources of one button: the one that is active, the longer hold when both are, the
// first when they tie.
HoldCount MergeHold(const HoldCount* a, const HoldCount* b);
// Button A or B went down in this frame: the menus' decide.
bool DecidePressed();
