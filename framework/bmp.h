// The bitmap reader: the size and the top-left colour of a Windows bitmap, which the texture
// loader needs before it loads the picture; and the size of a PNG file.
#pragma once

#include <cstdint>

#include "framework/base.h"
#include "platform/direct3d9.h"
#include "platform/wingdi.h"

class CBmp : public CBase {
public:
    CBmp();
    ~CBmp() override;
    CBmp(const CBmp&) = delete;
    CBmp& operator=(const CBmp&) = delete;

    // 0 loaded, 1 the file cannot be opened, 2 not a bitmap.
    int LoadBmp(const char* file);
    // Pixel (x, y) from the top left as 0xFFRRGGBB; 0xFFFFFFFF where nothing is held.
    D3DCOLOR GetPixel(int x, int y) const;
    int GetWidth() const;
    int GetHeight() const;
    static int RowPadding(int n);

    BITMAPINFOHEADER infoHeader;
    RGBQUAD palette[256];
    BITMAPFILEHEADER fileHeader;
    int width;
    int stride;
    int height;
    int dataSize;
    std::uint8_t* pixels;
    int paletteCount;

private:
    void FreePixels();
    bool IsRunLength() const;
    int RunLengthIndex(int x, long long row) const;
    bool topDown;
    std::uint32_t masks[3] = {};  // red, green, blue of a bit-field bitmap
};

// 0 with the size written, 1 the file cannot be opened or is shorter than 25 bytes, 2 not PNG.
int ReadPngSize(const char* file, int* width, int* height);
