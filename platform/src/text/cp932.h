#pragma once

#include <string>

namespace platform::text {

// The program's narrow texts are code page 932; the desktop wants UTF-8. Bytes that do not
// convert are replaced, never dropped silently into a shorter string.
std::string Cp932ToUtf8(const char* text);

}  // namespace platform::text
