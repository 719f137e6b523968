// PNG output for the review contact sheet.
#pragma once

#include <string>

#include "image.h"

namespace assetgen {

bool WritePng(const std::string& path, const Image& image);

}  // namespace assetgen
