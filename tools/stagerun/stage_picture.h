// Pictures of whole stages for reviewing the level design: each map drawn window by window as
// the game draws it, with its objects drawn by their own draws and marked with their kind.
#pragma once

#include <cstdint>
#include <string>

namespace stagerun {

// Writes <folder>/stageNN.png for one stage 1..12, or for all twelve with `only` 0. The game
// must be up in this process with its textures loaded.
bool WriteStagePictures(const std::string& folder, std::uint16_t only);

}  // namespace stagerun
