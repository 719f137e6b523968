// JPEG through libjpeg, one scanline at a time. libjpeg reports fatal errors by a jump back
// here; nothing with a destructor lives between the jump and its target.
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "d3dx9/image_decoder.h"

namespace platform::d3dx9 {
namespace {

struct ErrorManager {
    // Has to stay the first member: libjpeg is given a pointer to base, and OnFatalError casts
    // that pointer back to the whole ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return. The jump makes the setjmp in Decode come back
// with 1, and Decode then answers InvalidData.
[[noreturn]] void OnFatalError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void OnMessage(j_common_ptr) {}  // warnings of damaged data: decode what is there

// Adding 127 before the division rounds to the nearest step. With plain ink values c = 0 and k =
// 127, the flip gives 255 and 128, and red is (255 * 128 + 127) / 255 = 128.
std::uint32_t Cmyk(const JSAMPLE* p, bool inverted) {
    // Adobe writes CMYK inverted; the colour is (1 - c)(1 - k) and so on.
    unsigned c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    return 0xFF000000u | (c * k + 127) / 255 << 16 | (m * k + 127) / 255 << 8 | (y * k + 127) / 255;
}

// Kept apart so that the jump target's frame holds only plain values.
DecodeResult Decode(jpeg_decompress_struct* info, ErrorManager* errors, const std::uint8_t* data,
                    std::size_t size, ImageWriter& writer, int maxSize, std::uint32_t* row) {
    // Set before the libjpeg calls below, because a fatal error in one of them lands here.
    if (setjmp(errors->jump)) return DecodeResult::InvalidData;
    jpeg_mem_src(info, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) return DecodeResult::InvalidData;
    if (info->image_width == 0 || info->image_height == 0 ||
        info->image_width > static_cast<JDIMENSION>(maxSize) ||
        info->image_height > static_cast<JDIMENSION>(maxSize))
        return DecodeResult::InvalidData;
    // libjpeg turns YCCK into CMYK but has no conversion from either to RGB, so those files come
    // out as four components and Cmyk does the last step.
    bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    bool inverted = info->saw_Adobe_marker;
    info->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(info);
    int width = static_cast<int>(info->output_width),
        height = static_cast<int>(info->output_height);
    int components = info->output_components;
    if (width > maxSize || height > maxSize || (components != 3 && components != 4))
        return DecodeResult::InvalidData;
    // Taken from libjpeg's own image pool, so a jump out of the loop leaks nothing; destroying
    // info in DecodeJpeg frees it.
    JSAMPARRAY scanline =
        (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE,
                                   static_cast<JDIMENSION>(width * components), 1);
    if (!writer.Begin(width, height)) return DecodeResult::Stopped;
    while (info->output_scanline < info->output_height) {
        int y = static_cast<int>(info->output_scanline);
        if (jpeg_read_scanlines(info, scanline, 1) != 1) break;
        const JSAMPLE* p = scanline[0];
        for (int x = 0; x < width; ++x, p += components)
            row[x] =
                components == 4 ? Cmyk(p, inverted) : 0xFF000000u | p[0] << 16 | p[1] << 8 | p[2];
        writer.Put(0, y, row, width);
    }
    jpeg_finish_decompress(info);
    return DecodeResult::Ok;
}

}  // namespace

DecodeResult DecodeJpeg(const std::uint8_t* data, std::size_t size, ImageWriter& writer,
                        int maxSize) {
    if (data == nullptr || size == 0) return DecodeResult::InvalidData;
    // Lives in this frame, outside the one the jump lands in, so its destructor runs normally. The
    // width is not known yet, so it gets maxSize pixels; Decode refuses wider images before it
    // fills the row.
    std::vector<std::uint32_t> row;
    try {
        row.resize(static_cast<std::size_t>(maxSize));
    } catch (const std::bad_alloc&) {
        return DecodeResult::OutOfMemory;
    }
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    // Fills base with the default handlers, so the two replacements must come after it.
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnFatalError;
    errors.base.output_message = OnMessage;
    jpeg_create_decompress(&info);
    DecodeResult result = Decode(&info, &errors, data, size, writer, maxSize, row.data());
    // Reached after success, a stopped writer and a fatal error alike, since Decode returns
    // normally in all three cases.
    jpeg_destroy_decompress(&info);
    return result;
}

}  // namespace platform::d3dx9
