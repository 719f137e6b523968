// libFuzzer target: the bitmap reader and PNG probe on a file holding the input, and the
// texture loader's decoders (BMP, PNG, JPEG) on the bytes, up to the loader's own size limit,
// into a writer that checks every run it is handed lies inside the image.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

#include "d3dx9/image_decoder.h"
#include "framework/bmp.h"
#include "support/fuzz_input_file.h"

// The bitmap reader's base writes a log; the fuzzer keeps none.
CBase::CBase() : logFile("") {}
CBase::~CBase() {}
void CBase::Destroy() {}
void CBase::Log(const char*, ...) {}
int CBase::Message(const char*, ...) {
    return 0;
}
void CBase::DeleteLog() {}

namespace {

class CheckingWriter final : public platform::d3dx9::ImageWriter {
public:
    bool Begin(int width, int height) override {
        if (width <= 0 || height <= 0 || width > kMax || height > kMax) __builtin_trap();
        width_ = width;
        height_ = height;
        return true;
    }
    void Put(int x, int y, const std::uint32_t* argb, int count) override {
        if (x < 0 || y < 0 || count <= 0 || y >= height_ || x + count > width_) __builtin_trap();
        // A 64x64 texture takes the top-left corner, as the loader crops.
        for (int i = 0; i < count && x + i < 64; ++i)
            if (y < 64) texels_[y * 64 + x + i] = argb[i] == 0xFFFF00FFu ? 0 : argb[i];
    }
    static constexpr int kMax = platform::d3dx9::kMaxImageSize;  // the loader's own limit

private:
    int width_ = 0, height_ = 0;
    std::uint32_t texels_[64 * 64] = {};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckingWriter writer;
    platform::d3dx9::DecodeImage(data, size, writer, CheckingWriter::kMax);

    const std::string path = testsupport::WriteFuzzInput("corvalt-fuzz-image", data, size);
    CBmp bmp;
    if (bmp.LoadBmp(path.c_str()) == 0) {
        long long width = bmp.GetWidth(), height = bmp.GetHeight();
        auto clamp = [](long long v) {
            return static_cast<int>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
        };
        volatile std::uint32_t sink = 0;
        for (long long y : {-1LL, 0LL, 1LL, height / 2, height - 1, height})
            for (long long x : {-1LL, 0LL, 1LL, 7LL, width / 2, width - 1, width})
                sink = sink + bmp.GetPixel(clamp(x), clamp(y));
        if (bmp.dataSize < 0 || static_cast<std::size_t>(bmp.dataSize) > size) __builtin_trap();
    }
    int w = 0, h = 0;
    ReadPngSize(path.c_str(), &w, &h);
    return 0;
}
