// The end of the program asked for by SIGTERM or SIGINT.
#pragma once

#include "platform/win32.h"

namespace platform::host {

bool EndRequested();
// The answer of a message box of `style` closed without a button: its escape button.
int EscapeAnswer(UINT style);

}  // namespace platform::host
