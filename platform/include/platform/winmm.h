// Windows multimedia: timer resolution, system time and timer capabilities.
#pragma once

#include "platform/win32.h"

using MMRESULT = UINT;
#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97
#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1

struct TIMECAPS {
    UINT wPeriodMin;
    UINT wPeriodMax;
};

MMRESULT timeBeginPeriod(UINT period);
MMRESULT timeEndPeriod(UINT period);
DWORD timeGetTime();
MMRESULT timeGetDevCaps(TIMECAPS* caps, UINT size);
