// Audio faults that tests switch on (headless host only).
#pragma once

#include "platform/testing_audio.h"

namespace platform::dsound {

bool AudioFaulted(testing::AudioFault fault);

}  // namespace platform::dsound
