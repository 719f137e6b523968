/*
 * Builds image files in memory as strings, which the tests then write to disk or damage byte by
 * byte. The uncompressed bitmap writers first have Rows lay out the pixel data through a callback
 * that packs one row, then have Headers describe it, since the header needs the data's size. The
 * indexed writers then fill in the palette, for which Headers has left zeroed room between header
 * and pixels. The run-length writer makes its own data stream but shares the headers, while PNG
 * and JPEG files come from libpng and libjpeg.
 */
#include "bmp_writer.h"

#include <png.h>
#include <stdio.h>

#include <jpeglib.h>

namespace drawingtest {

// Writes the low 16 bits of v, low byte first, over bytes that must already exist: 0x1234 becomes
// 34 12.
void Put16(std::string& s, std::size_t at, std::uint32_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& s, std::size_t at, std::uint32_t v) {
    // The low half goes first, so a colour 0x112233 is stored as 33 22 11 00, the blue, green, red
    // order of a palette entry.
    Put16(s, at, v & 0xFFFF);
    Put16(s, at + 2, v >> 16);
}

namespace {

// Returns the headers and a zeroed palette of paletteCount entries; the caller fills the entries
// from byte 54 on.
std::string Headers(int width, int height, int bits, int paletteCount, std::size_t dataSize,
                    std::uint32_t compression, const BmpOptions& options) {
    // 14 bytes of file header, 40 of information header and 4 for each palette entry: four entries
    // put the pixels at 70.
    std::size_t offBits = 54 + static_cast<std::size_t>(paletteCount) * 4;
    std::string s(offBits, '\0');
    s[0] = 'B';
    s[1] = 'M';
    Put32(s, 2, static_cast<std::uint32_t>(offBits + dataSize));
    // The override changes only this field; the pixels stay where they are. Zero stands for no
    // override, so a zero offset has to be patched in afterwards.
    Put32(s, 10,
          options.offBitsOverride ? options.offBitsOverride : static_cast<std::uint32_t>(offBits));
    Put32(s, 14, 40);
    Put32(s, 18, static_cast<std::uint32_t>(width));
    // A negative height marks rows stored top-down. An override is written as it is, sign
    // included, and does not change the order in which Rows stores them.
    std::int32_t h =
        options.heightOverride ? options.heightOverride : (options.topDown ? -height : height);
    Put32(s, 22, static_cast<std::uint32_t>(h));
    Put16(s, 26, 1);
    Put16(s, 28, static_cast<std::uint32_t>(bits));
    Put32(s, 30, compression);
    Put32(s, 34, static_cast<std::uint32_t>(dataSize));
    Put32(s, 46, static_cast<std::uint32_t>(paletteCount));
    return s;
}

// Calls write once for each stored row with the buffer, the byte where the row starts and the
// image row y that belongs there.
template <typename RowWriter>
std::string Rows(int width, int height, int bits, bool topDown, RowWriter write) {
    // Rounds the row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
    // 4 units, 16 bytes. The padding keeps the zeros that data starts with.
    std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    std::string data(stride * height, '\0');
    for (int stored = 0; stored < height; ++stored) {
        // Bottom-up, the first stored row of a two-row image is y = 1.
        int y = topDown ? stored : height - 1 - stored;
        write(data, stored * stride, y);
    }
    return data;
}

}  // namespace

std::string Bmp24(int width, int height, const PixelFn& pixel, const BmpOptions& options) {
    std::string data =
        Rows(width, height, 24, options.topDown, [&](std::string& d, size_t at, int y) {
            for (int x = 0; x < width; ++x) {
                std::uint32_t c = pixel(x, y);
                d[at + 3 * x] = static_cast<char>(c & 0xFF);
                d[at + 3 * x + 1] = static_cast<char>((c >> 8) & 0xFF);
                d[at + 3 * x + 2] = static_cast<char>((c >> 16) & 0xFF);
            }
        });
    return Headers(width, height, 24, 0, data.size(), 0, options) + data;
}

std::string Bmp32(int width, int height, const PixelFn& pixel) {
    std::string data = Rows(width, height, 32, false, [&](std::string& d, size_t at, int y) {
        // The fourth byte is 0x12, so a reader that takes it for alpha returns something other
        // than 0xFF. The pixel function must leave its top byte zero, as the two are ORed
        // together.
        for (int x = 0; x < width; ++x) Put32(d, at + 4 * x, 0x12000000u | pixel(x, y));
    });
    return Headers(width, height, 32, 0, data.size(), 0, {}) + data;
}

std::string Bmp16(int width, int height, const PixelFn& pixel) {
    std::string data = Rows(width, height, 16, false, [&](std::string& d, size_t at, int y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t c = pixel(x, y);
            // Keeps the top five bits of each channel, red highest: 0xF80000 becomes 0x7C00. The
            // lower three bits are lost and bit 15 stays zero.
            std::uint32_t v = ((c >> 19) & 31) << 10 | ((c >> 11) & 31) << 5 | ((c >> 3) & 31);
            Put16(d, at + 2 * x, v);
        }
    });
    return Headers(width, height, 16, 0, data.size(), 0, {}) + data;
}

std::string BmpIndexed(int bits, int width, int height, const std::vector<std::uint32_t>& palette,
                       const IndexFn& index, const BmpOptions& options) {
    std::string data =
        Rows(width, height, bits, options.topDown, [&](std::string& d, size_t at, int y) {
            for (int x = 0; x < width; ++x) {
                int i = index(x, y);
                std::size_t bit = static_cast<std::size_t>(x) * bits;
                auto& byte = reinterpret_cast<unsigned char&>(d[at + bit / 8]);
                // The leftmost pixel takes the highest bits of a byte. With 4 bits, x = 0 shifts
                // by 4 and x = 1 by 0; with 1 bit, x = 8 starts the second byte with a shift of 7.
                // The index must fit in the given bits, or it spills into its neighbours.
                byte = static_cast<unsigned char>(byte | i << (8 - bits - bit % 8));
            }
        });
    std::string s =
        Headers(width, height, bits, static_cast<int>(palette.size()), data.size(), 0, options);
    // The mask keeps the fourth byte of each entry zero.
    for (size_t i = 0; i < palette.size(); ++i) Put32(s, 54 + 4 * i, palette[i] & 0xFFFFFF);
    return s + data;
}

std::string BmpRle8(int width, int height, const std::vector<std::uint32_t>& palette,
                    const std::vector<int>& rowIndex) {
    std::string data;
    for (int stored = 0; stored < height; ++stored) {
        // rowIndex is ordered from the top of the image, while the stream starts with the bottom
        // row. It needs an entry for each row.
        int y = height - 1 - stored;
        int left = width;
        while (left > 0) {
            // The count is a single byte, so a row 300 wide becomes runs of 255 and 45. A count of
            // zero would be read as an escape code.
            int run = left > 255 ? 255 : left;
            data += static_cast<char>(run);
            data += static_cast<char>(rowIndex[y]);
            left -= run;
        }
        // Ends the row. The length is given because the string would otherwise stop at the first
        // zero byte.
        data += std::string("\0\0", 2);
    }
    // Ends the bitmap, after the end of the last row.
    data += std::string("\0\1", 2);
    std::string s = Headers(width, height, 8, static_cast<int>(palette.size()), data.size(), 1, {});
    for (size_t i = 0; i < palette.size(); ++i) Put32(s, 54 + 4 * i, palette[i] & 0xFFFFFF);
    return s + data;
}

std::string Png(int width, int height, const std::function<std::uint32_t(int, int)>& argb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    // 0xAARRGGBB lies in little-endian memory as blue, green, red, alpha, so the pixels can be
    // handed over as they are.
    image.format = PNG_FORMAT_BGRA;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = argb(x, y);
    png_alloc_size_t size = 0;
    // Without a buffer this call only works out the size needed; the second call writes the file,
    // and the string is then cut to the length it reports.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

std::string Png16(int width, int height, const std::vector<std::uint16_t>& rgba) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to here, and the caller then gets an empty string.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "";
    }
    // libpng hands over the file in pieces, and each is appended to out through the pointer
    // registered here.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t size) {
            static_cast<std::string*>(png_get_io_ptr(p))
                ->append(reinterpret_cast<char*>(data), size);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 16,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Four samples of two bytes each make 8 bytes a pixel.
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 8);
    for (int y = 0; y < height; ++y) {
        for (int i = 0; i < width * 4; ++i) {  // big-endian samples
            const std::uint16_t v = rgba[static_cast<std::size_t>(y) * width * 4 + i];
            row[2 * i] = static_cast<png_byte>(v >> 8);
            row[2 * i + 1] = static_cast<png_byte>(v & 0xFF);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string Jpeg(int width, int height, std::uint32_t rgb) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The standard handler ends the process on a libjpeg error, so no error has to be passed back.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer and replaces it as the file grows; buffer and size are final
    // only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set before. They also set a
    // quality, so the 95 has to come after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        row[3 * x] = static_cast<unsigned char>(rgb >> 16);
        row[3 * x + 1] = static_cast<unsigned char>(rgb >> 8);
        row[3 * x + 2] = static_cast<unsigned char>(rgb);
    }
    // The library advances next_scanline, and the same row serves for the whole height.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    // Destroying the compressor does not free the memory buffer; that is left to the caller.
    free(buffer);
    return out;
}

}  // namespace drawingtest
