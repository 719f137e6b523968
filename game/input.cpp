/*
 * Turns the raw hold counts of keyboard and first pad into the buttons the game reads. ReadInput
 * has each layout function fill its own key or pad fields of g_Input, then merges the two sources
 * with MergeHold into the final fields. The layouts must therefore be read before the merge.
 */
#include "game/input.h"

#include "framework/key.h"
#include "framework/pad.h"
#include "game/state.h"

GameInput g_Input;

namespace {

void ReadKeyLayout() {
    CXKey& key = g_Key;
    switch (g_KeyType) {
        case KEYTYPE_ZX:
            g_Input.keyA = key.GetKey(DIK_X);
            g_Input.keyB = key.GetKey(DIK_Z);
            g_Input.keyC = key.GetKey(DIK_C);
            break;
        case KEYTYPE_SXZC:
            // The letters steer here; C is a direction, so there is no C button to read.
            g_Input.keyA = key.GetKey(DIK_PERIOD);
            g_Input.keyB = key.GetKey(DIK_COMMA);
            g_Input.keyUp = key.GetKey(DIK_S);
            g_Input.keyDown = key.GetKey(DIK_X);
            g_Input.keyLeft = key.GetKey(DIK_Z);
            g_Input.keyRight = key.GetKey(DIK_C);
            // Leaves before the arrow keys are read below, which would overwrite the directions
            // just taken from the letters.
            return;
        default:
            g_Input.keyA = key.GetKey(DIK_Z);
            g_Input.keyB = key.GetKey(DIK_X);
            g_Input.keyC = key.GetKey(DIK_C);
            break;
    }
    g_Input.keyUp = key.GetKey(DIK_UP);
    g_Input.keyDown = key.GetKey(DIK_DOWN);
    g_Input.keyLeft = key.GetKey(DIK_LEFT);
    g_Input.keyRight = key.GetKey(DIK_RIGHT);
}

// Each layout splits the four buttons into two pairs, and either button of a pair works alone. In
// PADTYPE_A, buttons 1 and 3 are B while 2 and 4 are A.
void ReadPadLayout() {
    CXPad& pad = g_Pads[0];
    HoldCount b1 = pad.GetButton(PAD_BUTTON1), b2 = pad.GetButton(PAD_BUTTON2);
    HoldCount b3 = pad.GetButton(PAD_BUTTON3), b4 = pad.GetButton(PAD_BUTTON4);
    switch (g_PadType) {
        case PADTYPE_A:
            g_Input.padB = MergeHold(&b1, &b3);
            g_Input.padA = MergeHold(&b2, &b4);
            break;
        case PADTYPE_B:
            g_Input.padB = MergeHold(&b2, &b4);
            g_Input.padA = MergeHold(&b1, &b3);
            break;
        case PADTYPE_C:
            g_Input.padB = MergeHold(&b1, &b2);
            g_Input.padA = MergeHold(&b3, &b4);
            break;
        default:
            g_Input.padB = MergeHold(&b3, &b4);
            g_Input.padA = MergeHold(&b1, &b2);
            break;
    }
    g_Input.padUp = pad.GetButton(PAD_UP);
    g_Input.padDown = pad.GetButton(PAD_DOWN);
    g_Input.padLeft = pad.GetButton(PAD_LEFT);
    g_Input.padRight = pad.GetButton(PAD_RIGHT);
}

}  // namespace

// Counts of 12 and 1 give 12, so pressing the pad button while its key is already held does not
// look like a new press.
HoldCount MergeHold(const HoldCount* a, const HoldCount* b) {
    if (*a == 0) return *b;
    if (*b == 0) return *a;
    return *b > *a ? *b : *a;
}

void ReadInput() {
    g_Input.buttonA = g_Input.buttonB = g_Input.buttonC = 0;
    g_Input.up = g_Input.down = g_Input.left = g_Input.right = 0;

    g_Input.space = g_Key.GetKey(DIK_SPACE);
    g_Input.backspace = g_Key.GetKey(DIK_BACK);
    g_Input.enter = g_Key.GetKey(DIK_RETURN);
    g_Input.escape = g_Key.GetKey(DIK_ESCAPE);

    ReadKeyLayout();
    ReadPadLayout();

    g_Input.buttonB = MergeHold(&g_Input.keyB, &g_Input.padB);
    g_Input.buttonA = MergeHold(&g_Input.keyA, &g_Input.padA);
    g_Input.buttonC = g_Input.keyC;
    g_Input.up = MergeHold(&g_Input.keyUp, &g_Input.padUp);
    g_Input.down = MergeHold(&g_Input.keyDown, &g_Input.padDown);
    g_Input.left = MergeHold(&g_Input.keyLeft, &g_Input.padLeft);
    g_Input.right = MergeHold(&g_Input.keyRight, &g_Input.padRight);
}

bool DecidePressed() {
    // Comparing with 1 rather than testing for nonzero keeps a held button from deciding again on
    // later frames.
    return g_Input.buttonA == 1 || g_Input.buttonB == 1;
}
