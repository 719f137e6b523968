/*
 * Converts CP932 text to UTF-8 with iconv, one 256-byte buffer at a time, so the length of the
 * result is not limited.
 */
#include "text/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace platform::text {

std::string Cp932ToUtf8(const char* text) {
    if (text == nullptr) return {};
    std::string out;
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == (iconv_t)-1) return text;
    char* in = const_cast<char*>(text);
    size_t inLeft = std::strlen(text);
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, outPtr - buffer);
        // E2BIG only means the buffer is full: iconv has already advanced the input, and the next
        // pass continues there.
        if (r == (size_t)-1 && errno != E2BIG) {
            out += '?';  // an invalid byte: show a mark and go on after it
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace platform::text
