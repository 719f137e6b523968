/*
 * Finds sheets with partly transparent texels by scanning alpha bytes, stopping at the first
 * strictly between 0 and 255.
 */
#include "draw_list.h"

namespace drawbench {

void MarkTranslucent(Sheet& sheet) {
    sheet.translucent = false;
    for (std::uint32_t texel : sheet.texels) {
        std::uint32_t alpha = texel >> 24;
        if (alpha != 0 && alpha != 255) {
            sheet.translucent = true;
            return;
        }
    }
}

}  // namespace drawbench
