// Windows multimedia periodic timers. Callbacks run on a timer thread; under the headless host
// they run when a test drives them from the virtual clock (platform/testing_audio.h).
#pragma once

#include <cstdint>

#include "platform/winmm.h"

using DWORD_PTR = std::uintptr_t;

#define TIME_ONESHOT 0x0000
#define TIME_PERIODIC 0x0001

using LPTIMECALLBACK = void (*)(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR reserved1,
                                DWORD_PTR reserved2);

// Returns the timer's id, 0 on failure.
MMRESULT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user,
                      UINT flags);
// Waits for a callback that is running on another thread before it returns.
MMRESULT timeKillEvent(UINT timerId);
