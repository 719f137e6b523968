// Uncompressed 24-bit Windows bitmaps, bottom-up, pixel data right after the two headers.
#pragma once

#include <string>

#include "image.h"

namespace assetgen {

bool WriteBmp24(const std::string& path, const Image& image);

}  // namespace assetgen
