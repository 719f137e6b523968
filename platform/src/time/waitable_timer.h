// CloseHandle's part for waitable timers.
#pragma once

#include "platform/win32.h"

namespace platform::time {

// True when `handle` was a waitable timer, now closed.
bool CloseWaitableTimer(HANDLE handle);

}  // namespace platform::time
