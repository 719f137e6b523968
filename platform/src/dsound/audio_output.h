// The audio device that the mixer feeds: SDL2's when one opens, else a null device that
// consumes the mix in real time; under the headless host a captured device that tests pull.
#pragma once

namespace platform::dsound {

enum class OutputKind { None, Sdl, Null, Captured };

// Reference-counted: the first open starts the device, the last close stops it.
void OpenOutput();
void CloseOutput();
OutputKind CurrentOutput();

}  // namespace platform::dsound
