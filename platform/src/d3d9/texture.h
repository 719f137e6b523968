// A texture of A8R8G8B8 texels with its mipmap chain, held in system memory (every pool is
// the same memory here, so nothing is lost on a device reset).
#pragma once

#include <cstdint>
#include <vector>

#include "com/ref_counted.h"
#include "d3d9/raster.h"
#include "memory/zero_pages.h"
#include "platform/direct3d9.h"

namespace platform::d3d9 {

// The largest width or height a texture may have.
constexpr int kMaxTextureSize = 8192;

class Texture final : public com::RefCounted<IDirect3DTexture9> {
public:
    // levels 0 asks for the full chain down to 1x1. Sizes must be 1..kMaxTextureSize; use
    // Create, which checks them and reports a failed allocation.
    static HRESULT Create(UINT width, UINT height, UINT levels, D3DPOOL pool, Texture** out);

    DWORD GetLevelCount() override;
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;

    int Width(int level = 0) const { return levels_[level].width; }
    int Height(int level = 0) const { return levels_[level].height; }
    // For writing: what is known of the first level's texels is forgotten.
    std::uint32_t* Texels(int level = 0) {
        if (level == 0) blocks_.Forget();
        return LevelTexels(level);
    }
    const std::uint32_t* Texels(int level = 0) const { return LevelTexels(level); }
    // What drawing has learnt of the first level's texels so far.
    raster::TexelBlocks* Blocks() const { return &blocks_; }
    int Levels() const { return static_cast<int>(levels_.size()); }

    // Fills every level below the first with the 2x2 average of the level above. The levels
    // are worked out when first asked for (drawing reads only the first), from the first
    // level as it is now: locking the first level for writing works them out before.
    void GenerateMipmaps();

private:
    struct Level {
        int width;
        int height;
        memory::ZeroPages texels;  // transparent black until written
    };
    Texture() = default;
    ~Texture() override = default;

    std::uint32_t* LevelTexels(int level) const;
    void WorkOutMipmaps() const;

    // Mutable: the lower levels are filled on first access, also through a const texture.
    mutable std::vector<Level> levels_;
    mutable bool mipmapsPending_ = false;
    mutable raster::TexelBlocks blocks_;
    D3DPOOL pool_ = D3DPOOL_MANAGED;
};

}  // namespace platform::d3d9
