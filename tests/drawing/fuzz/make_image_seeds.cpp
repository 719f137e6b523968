// Writes a few small images of each kind the loader reads, as the fuzzer's first corpus.
#include <cstdio>
#include <string>

#include "../bmp_writer.h"

// Encodes ten small images in memory and writes each to its own file in the directory named by the
// first argument, which must exist because fopen makes none. It returns 1 without that argument or
// at the first file that will not open, leaving the earlier files in place.
int main(int argc, char** argv) {
    if (argc < 2) return 1;
    using namespace drawingtest;
    std::string dir = argv[1];
    // Only green and blue vary: (4, 2) gives 6160, which is 0x1810.
    auto pattern = [](int x, int y) { return static_cast<std::uint32_t>(x * 40 + y * 3000); };
    std::vector<std::uint32_t> palette = {0xFF00FF, 0x102030, 0x405060, 0x708090};
    auto index = [](int x, int y) { return (x + y) % 4; };
    BmpOptions topDown;
    topDown.topDown = true;
    const std::pair<const char*, std::string> seeds[] = {
        {"p24.bmp", Bmp24(5, 3, pattern)},
        {"p24top.bmp", Bmp24(3, 4, pattern, topDown)},
        {"p32.bmp", Bmp32(4, 2, pattern)},
        {"p16.bmp", Bmp16(3, 3, pattern)},
        {"p8.bmp", BmpIndexed(8, 5, 3, palette, index)},
        {"p4.bmp", BmpIndexed(4, 7, 2, palette, index)},
        {"p1.bmp", BmpIndexed(1, 9, 2, {0, 0xFFFFFF}, index)},
        {"rle8.bmp", BmpRle8(6, 3, palette, {1, 2, 3})},
        {"image.png", Png(4, 3, [](int x, int y) { return 0x80000000u | (x * 60 + y * 7000); })},
        {"image.jpg", Jpeg(9, 9, 0x336699)},
    };
    for (const auto& [name, bytes] : seeds) {
        // Binary mode keeps newline bytes from being translated.
        FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
        if (!f) return 1;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return 0;
}
