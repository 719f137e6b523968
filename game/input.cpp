// Until the key and pad layouts are mapped, only the keyboard's own keys are read.
#include "game/input.h"

#include "framework/key.h"

GameInput g_Input;

void ReadInput() {
    g_Input.space = g_Key.GetKey(DIK_SPACE);
    g_Input.escape = g_Key.GetKey(DIK_ESCAPE);
    g_Input.enter = g_Key.GetKey(DIK_RETURN);
    g_Input.backspace = g_Key.GetKey(DIK_BACK);
}
