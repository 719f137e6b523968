// Fault injection for the platform calls whose failure the program handles.
#pragma once

#include "platform/testing.h"

namespace platform {

// True while a test has made this call fail (never under the SDL host).
bool Faulted(testing::Fault fault);
HRESULT FaultResultFor(testing::Fault fault);
// False while a test has turned the headless host's drawing off.
bool DrawingOn();
// False while a test has turned the rasteriser's fast paths off.
bool RasterFastPathsOn();

}  // namespace platform
