#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform::host {

// The DirectInput scan code of an SDL scancode, 0 where the keyboard has no such key.
std::uint8_t DirectInputCodeOf(SDL_Scancode scancode);

}  // namespace platform::host
