/*
 * Holds a texture as a list of levels, each with its own block of 32-bit texels, and hands out
 * pointers into them through locks, level surfaces and direct access. Create builds the whole list
 * up front with zeroed memory, and its length does not change afterwards. Averaging the lower
 * levels is put off: GenerateMipmaps sets a flag, and WorkOutMipmaps does the work at the next
 * lock or the next access to a level below the first. Locking and unlocking the first level also
 * drop what drawing has learnt of its texels.
 */
#include "d3d9/texture.h"

#include <algorithm>
#include <new>

namespace platform::d3d9 {
namespace {

// A surface that shows one level of a texture; it keeps the texture alive.
class LevelSurface final : public com::RefCounted<IDirect3DSurface9> {
public:
    // Takes a reference that the destructor gives back, so a surface still works after the caller
    // has released the texture.
    LevelSurface(Texture* texture, UINT level) : texture_(texture), level_(level) {
        texture_->AddRef();
    }
    ~LevelSurface() override { texture_->Release(); }
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override { return texture_->GetLevelDesc(level_, desc); }
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override {
        return texture_->LockRect(level_, locked, rect, flags);
    }
    HRESULT UnlockRect() override { return texture_->UnlockRect(level_); }

private:
    Texture* texture_;
    UINT level_;
};

// Counts the levels down to 1x1, halving both sides and holding a side at 1 once it gets there:
// 8x2 gives 8x2, 4x1, 2x1 and 1x1, so 4.
int FullChainLength(int width, int height) {
    int levels = 1;
    while (width > 1 || height > 1) {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        ++levels;
    }
    return levels;
}

}  // namespace

HRESULT Texture::Create(UINT width, UINT height, UINT levels, D3DPOOL pool, Texture** out) {
    if (out == nullptr) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (width == 0 || height == 0 || width > kMaxTextureSize || height > kMaxTextureSize)
        return D3DERR_INVALIDCALL;
    int w = static_cast<int>(width), h = static_cast<int>(height);
    int full = FullChainLength(w, h);
    int count = levels == 0 ? full : std::min(static_cast<int>(levels), full);
    auto* texture = new (std::nothrow) Texture;
    if (texture == nullptr) return E_OUTOFMEMORY;
    texture->pool_ = pool;
    try {
        texture->levels_.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            texture->levels_.push_back(
                Level{w, h, memory::ZeroPages(static_cast<size_t>(w) * h * 4)});
            // Halves as FullChainLength does, so a full chain ends in a 1x1 level.
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
        }
    } catch (const std::bad_alloc&) {
        texture->Release();
        return E_OUTOFMEMORY;
    }
    *out = texture;
    return D3D_OK;
}

DWORD Texture::GetLevelCount() {
    return static_cast<DWORD>(levels_.size());
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (desc == nullptr || level >= levels_.size()) return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{D3DFMT_A8R8G8B8,
                            D3DRTYPE_SURFACE,
                            0,
                            pool_,
                            D3DMULTISAMPLE_NONE,
                            0,
                            static_cast<UINT>(levels_[level].width),
                            static_cast<UINT>(levels_[level].height)};
    return D3D_OK;
}

// The level is not checked here, so callers must pass one that exists. Asking for level 0 leaves
// pending averages pending.
std::uint32_t* Texture::LevelTexels(int level) const {
    if (level > 0) WorkOutMipmaps();
    return reinterpret_cast<std::uint32_t*>(levels_[static_cast<size_t>(level)].texels.Data());
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD) {
    if (locked == nullptr || level >= levels_.size()) return D3DERR_INVALIDCALL;
    // The lower levels stay what the first level held when they were asked for.
    WorkOutMipmaps();
    Level& l = levels_[level];
    int left = 0, top = 0;
    if (rect != nullptr) {
        // The right and bottom edges are exclusive, so 0,0,4,4 covers a whole 4x4 level; an empty
        // or inverted rectangle is refused.
        if (rect->left < 0 || rect->top < 0 || rect->right > l.width || rect->bottom > l.height ||
            rect->left >= rect->right || rect->top >= rect->bottom)
            return D3DERR_INVALIDCALL;
        left = rect->left;
        top = rect->top;
    }
    if (level == 0) blocks_.Forget();
    // The pitch is in bytes but the offset in texels: in a level 64 wide, left 3 and top 2 start 2
    // * 64 + 3 = 131 texels in, with a pitch of 256.
    locked->Pitch = l.width * 4;
    locked->pBits =
        LevelTexels(static_cast<int>(level)) + static_cast<size_t>(top) * l.width + left;
    return D3D_OK;
}

HRESULT Texture::UnlockRect(UINT level) {
    if (level >= levels_.size()) return D3DERR_INVALIDCALL;
    // What was written under the lock is known only now.
    if (level == 0) blocks_.Forget();
    return D3D_OK;
}

HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
    if (surface == nullptr) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (level >= levels_.size()) return D3DERR_INVALIDCALL;
    *surface = new LevelSurface(this, level);
    return D3D_OK;
}

void Texture::GenerateMipmaps() {
    mipmapsPending_ = levels_.size() > 1;
}

void Texture::WorkOutMipmaps() const {
    if (!mipmapsPending_) return;
    mipmapsPending_ = false;
    // The order matters, as each level averages the one filled just before it.
    for (size_t i = 1; i < levels_.size(); ++i) {
        const Level& above = levels_[i - 1];
        Level& level = levels_[i];
        const auto* t = reinterpret_cast<const std::uint32_t*>(above.texels.Data());
        auto* out = reinterpret_cast<std::uint32_t*>(level.texels.Data());
        for (int y = 0; y < level.height; ++y) {
            // The clamp matters when a side of the level above is 1: both samples then come from
            // the same row or column.
            int y0 = std::min(2 * y, above.height - 1), y1 = std::min(2 * y + 1, above.height - 1);
            for (int x = 0; x < level.width; ++x) {
                int x0 = std::min(2 * x, above.width - 1),
                    x1 = std::min(2 * x + 1, above.width - 1);
                std::uint32_t four[4] = {t[y0 * above.width + x0], t[y0 * above.width + x1],
                                         t[y1 * above.width + x0], t[y1 * above.width + x1]};
                std::uint32_t result = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    // Starting at 2 rounds to nearest: 0, 0, 1 and 1 sum to 4 with it and give 1,
                    // where plain division would give 0.
                    std::uint32_t sum = 2;
                    for (std::uint32_t texel : four) sum += (texel >> shift) & 0xFF;
                    result |= (sum / 4) << shift;
                }
                out[static_cast<size_t>(y) * level.width + x] = result;
            }
        }
    }
}

}  // namespace platform::d3d9
