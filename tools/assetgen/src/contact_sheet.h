// One review picture of every sheet with its regions outlined.
#pragma once

#include <string>

#include "painters.h"

namespace assetgen {

// `only` empty: everything; else one of "tiles", "units", "font", "logo", "backdrops".
Image MakeContactSheet(const ArtSet& art, const std::string& only, int scale);

}  // namespace assetgen
