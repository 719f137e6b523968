// D3DXCreateTextureFromFileExA: decodes the file, makes a texture of the size asked for, puts
// the image unscaled at texel (0, 0) (cropped where the texture is smaller, transparent where
// it is larger), turns colour-key pixels transparent and fills the mipmap chain.
#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "d3d9/texture.h"
#include "d3dx9/image_decoder.h"
#include "host/faults.h"
#include "platform/d3dx9.h"
#include "platform/regular_file.h"

namespace platform::d3dx9 {
namespace {

// No picture file of any supported kind gets near this; bigger files are not read.
constexpr long kMaxFileBytes = 512L * 1024 * 1024;

enum class ReadResult { Ok, Unreadable, OutOfMemory };

// Reads the file into bytes and closes it on every path, also when the allocation throws. An empty
// file counts as Ok with no bytes; DecodeImage then refuses it as InvalidData.
ReadResult ReadWholeFile(const char* name, std::vector<std::uint8_t>& bytes) {
    std::FILE* file = platform::OpenRegularFileForRead(name);
    if (file == nullptr) return ReadResult::Unreadable;
    ReadResult result = ReadResult::Unreadable;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        long size = std::ftell(file);
        if (size >= 0 && size <= kMaxFileBytes && std::fseek(file, 0, SEEK_SET) == 0) {
            try {
                bytes.resize(static_cast<std::size_t>(size));
                std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
                // A short read keeps just the bytes that arrived, so the decoder does not see the
                // zero filling behind them.
                bytes.resize(got);
                result = ReadResult::Ok;
            } catch (const std::bad_alloc&) {
                result = ReadResult::OutOfMemory;
            }
        }
    }
    std::fclose(file);
    return result;
}

// A requested size: the image's own for the defaults, rounded up to a power of two unless
// asked not to.
UINT TextureSize(UINT requested, int image) {
    if (requested == D3DX_DEFAULT_NONPOW2) return static_cast<UINT>(image);
    if (requested == 0 || requested == D3DX_DEFAULT) {
        // An image side of 300 gives 512, while 256 stays 256.
        UINT size = 1;
        while (size < static_cast<UINT>(image)) size *= 2;
        return size;
    }
    return requested;
}

// Receives the decoder's pixels and puts them into a new texture. Begin creates it once the image
// size is known, Put copies runs into the top level, and Take passes it on. Put and Take rely on a
// Begin that returned true.
class TextureWriter final : public ImageWriter {
public:
    TextureWriter(IDirect3DDevice9* device, UINT width, UINT height, UINT levels, DWORD usage,
                  D3DPOOL pool, D3DCOLOR colorKey)
        : device_(device),
          width_(width),
          height_(height),
          levels_(levels),
          usage_(usage),
          pool_(pool),
          colorKey_(colorKey) {}
    ~TextureWriter() override {
        // Covers a decoding that fails after Begin; Take clears texture_, so a delivered texture
        // is not released here.
        if (texture_) texture_->Release();
    }

    bool Begin(int width, int height) override {
        UINT w = TextureSize(width_, width), h = TextureSize(height_, height);
        // The caller's fixed sizes were checked before the file was read, but a size derived from
        // the image is known only now.
        if (w > d3d9::kMaxTextureSize || h > d3d9::kMaxTextureSize) {
            result_ = D3DERR_INVALIDCALL;
            return false;
        }
        result_ = device_->CreateTexture(w, h, levels_, usage_, D3DFMT_A8R8G8B8, pool_, &created_,
                                         nullptr);
        if (FAILED(result_) || created_ == nullptr) return false;
        // Put writes straight into the texel memory, which the public interface does not offer
        // here, so the concrete class is needed.
        texture_ = dynamic_cast<d3d9::Texture*>(created_);
        if (texture_ == nullptr) {
            // The destructor looks at texture_ alone, so this reference must be given back here.
            created_->Release();
            created_ = nullptr;
            result_ = D3DERR_NOTAVAILABLE;
            return false;
        }
        return true;
    }

    void Put(int x, int y, const std::uint32_t* argb, int count) override {
        // Crops to the texture: a 300-pixel run at x = 0 in a 256-wide texture is cut to 256. The
        // column test comes first so that the count below stays positive.
        if (y >= texture_->Height() || x >= texture_->Width()) return;
        count = std::min(count, texture_->Width() - x);
        // Rows lie Width() texels apart, with no padding between them.
        std::uint32_t* row = texture_->Texels() + static_cast<std::size_t>(y) * texture_->Width();
        // The key is compared with the whole ARGB word, so 0xFF000000 matches opaque black but not
        // a half-transparent black. A key of 0 turns the matching off.
        for (int i = 0; i < count; ++i)
            row[x + i] = colorKey_ != 0 && argb[i] == colorKey_ ? 0u : argb[i];
    }

    HRESULT Result() const { return result_; }
    // Hands the finished texture to the caller.
    IDirect3DTexture9* Take() {
        // Waits until the decoder has delivered its rows, because the smaller levels are built
        // from the top one.
        texture_->GenerateMipmaps();
        IDirect3DTexture9* texture = texture_;
        texture_ = nullptr;
        return texture;
    }

private:
    IDirect3DDevice9* device_;
    UINT width_, height_, levels_;
    DWORD usage_;
    D3DPOOL pool_;
    D3DCOLOR colorKey_;
    HRESULT result_ = D3D_OK;
    // Names the same object as texture_ after a successful Begin and holds no second reference.
    IDirect3DTexture9* created_ = nullptr;
    d3d9::Texture* texture_ = nullptr;
};

}  // namespace
}  // namespace platform::d3dx9

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, LPCSTR file, UINT width, UINT height,
                                     UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                     DWORD, DWORD, D3DCOLOR colorKey, D3DXIMAGE_INFO*,
                                     PALETTEENTRY*, IDirect3DTexture9** texture) {
    using namespace platform::d3dx9;
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (device == nullptr || file == nullptr) return D3DERR_INVALIDCALL;
    if (platform::Faulted(platform::testing::Fault::TextureLoad))
        return platform::FaultResultFor(platform::testing::Fault::TextureLoad);
    // These values pass the check, but Begin creates the texture as A8R8G8B8 for all of them.
    if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8 && format != D3DFMT_UNKNOWN &&
        static_cast<UINT>(format) != D3DX_DEFAULT)
        return D3DERR_NOTAVAILABLE;
    // The default markers are very large as UINT, so without this test the limit below would
    // refuse them.
    auto fixed = [](UINT size) {
        return size != 0 && size != D3DX_DEFAULT && size != D3DX_DEFAULT_NONPOW2;
    };
    if ((fixed(width) && width > platform::d3d9::kMaxTextureSize) ||
        (fixed(height) && height > platform::d3d9::kMaxTextureSize))
        return D3DERR_INVALIDCALL;

    std::vector<std::uint8_t> bytes;
    switch (ReadWholeFile(file, bytes)) {
        case ReadResult::Unreadable:
            return D3DXERR_INVALIDDATA;
        case ReadResult::OutOfMemory:
            return E_OUTOFMEMORY;
        case ReadResult::Ok:
            break;
    }
    // Direct3D takes 0 levels as a request for the full chain down to 1x1.
    UINT levels = mipLevels == D3DX_DEFAULT ? 0 : mipLevels;
    TextureWriter writer(device, width, height, levels, usage, pool, colorKey);
    switch (DecodeImage(bytes.data(), bytes.size(), writer)) {
        case DecodeResult::Ok:
            *texture = writer.Take();
            return D3D_OK;
        case DecodeResult::OutOfMemory:
            return E_OUTOFMEMORY;
        case DecodeResult::Stopped:
            // The decoders answer Stopped when Begin returns false, so the reason is in the
            // writer.
            return writer.Result();
        case DecodeResult::InvalidData:
            break;
    }
    return D3DXERR_INVALIDDATA;
}
