/*
 * Writes an image to disk through libpng as an 8-bit RGB PNG, one row at a time, and returns false
 * when opening, encoding or closing the file fails.
 */
#include "png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace assetgen {

bool WritePng(const std::string& path, const Image& image) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    // Three bytes per pixel. The buffer is built before setjmp, so a longjmp to the handler below
    // skips no construction and the vector is still destroyed on return.
    std::vector<uint8_t> row(static_cast<size_t>(image.Width()) * 3);
    // libpng reports errors by longjmp; nothing below owns resources that need unwinding.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, image.Width(), image.Height(), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            Rgb c = image.At(x, y);
            row[x * 3] = c.r;
            row[x * 3 + 1] = c.g;
            row[x * 3 + 2] = c.b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only in fclose, so its result decides success; a full disk
    // can show up here first.
    return std::fclose(file) == 0;
}

}  // namespace assetgen
