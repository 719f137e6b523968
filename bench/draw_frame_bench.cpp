// One typical stage frame's draw list (two backgrounds, 120 tiles, 80 sprites, 60 glyphs, two
// translucent full-screen overlays), drawn quad by quad as the sprite drawer sends it: once by
// our rasteriser through the Direct3D stand-in, once by SDL2's software renderer.
//
// Run: build/bench/draw_frame_bench  (both results; compare their times)
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/direct3d9.h"
#include "platform/testing.h"
#include "platform/win32.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;

// One quad of the frame: a texture, a source rectangle in texels, a destination, a colour.
struct Quad {
    int sheet;  // index into the sheets below
    int x, y, w, h;
    int srcX, srcY, srcW, srcH;
    bool flip;
    std::uint32_t color;
};

struct Sheet {
    int size;
    std::vector<std::uint32_t> texels;
};

enum { kBackground, kTiles, kUnits, kFont, kMask, kSheetCount };

std::vector<Sheet> MakeSheets() {
    std::vector<Sheet> sheets(kSheetCount);
    auto make = [&](int index, int size, auto texel) {
        sheets[index].size = size;
        sheets[index].texels.resize(static_cast<size_t>(size) * size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) sheets[index].texels[y * size + x] = texel(x, y);
    };
    make(kBackground, 512, [](int x, int y) { return 0xFF000000u | (x * 7 + y * 3) * 0x010203u; });
    // Keyed sheets: about a third of their texels are transparent.
    auto keyed = [](int x, int y) {
        return (x * 5 + y * 3) % 3 == 0 ? 0u : 0xFF000000u | (x * 0x0301u + y * 0x050000u);
    };
    make(kTiles, 1024, keyed);
    make(kUnits, 512, keyed);
    make(kFont, 256, keyed);
    make(kMask, 512, [](int, int) { return 0xFFFFFFFFu; });
    return sheets;
}

std::vector<Quad> MakeDrawList() {
    std::vector<Quad> list;
    list.push_back({kBackground, 0, 0, 320, 240, 0, 0, 320, 240, false, 0xFFFFFFFF});
    list.push_back({kBackground, 0, 0, 320, 240, 0, 0, 320, 240, false, 0xFFFFFFFF});
    for (int i = 0; i < 120; ++i)
        list.push_back({kTiles, (i % 12) * 32 - 16, (i / 12) * 32 - 8, 32, 32, (i * 37 % 32) * 32,
                        (i * 11 % 32) * 32, 32, 32, false, 0xFFFFFFFF});
    for (int i = 0; i < 80; ++i)
        list.push_back({kUnits, (i * 53) % 300, (i * 29) % 220, 32, 32, (i % 16) * 32,
                        (i / 16) * 32, 32, 32, i % 2 == 1, 0xFFFFFFFF});
    for (int i = 0; i < 60; ++i)
        list.push_back({kFont, 8 + (i % 20) * 16, 200 + (i / 20) * 16 - 180 * (i % 2), 16, 16,
                        (i % 16) * 16, (i / 16) * 16, 16, 16, false, 0xFFFFFFFF});
    list.push_back({kMask, 0, 0, 320, 240, 0, 0, 320, 240, false, 0x60000000});
    list.push_back({kMask, 0, 0, 320, 240, 0, 0, 320, 240, false, 0x40204080});
    return list;
}

// ---- Our rasteriser through the Direct3D stand-in ------------------------------------------

struct SpriteVertex {
    float x, y, z, rhw;
    DWORD diffuse;
    float u, v;
};

LRESULT CALLBACK BenchWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    return DefWindowProcA(window, message, w, l);
}

class D3DFrame {
public:
    D3DFrame() {
        platform::testing::UseHeadless();
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = BenchWindowProc;
        wc.lpszClassName = "Bench Class";
        RegisterClassExA(&wc);
        window_ = CreateWindowExA(0, "Bench Class", "bench", WS_CAPTION, 0, 0, kWidth, kHeight,
                                  nullptr, nullptr, nullptr, nullptr);
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS params{};
        params.BackBufferWidth = kWidth;
        params.BackBufferHeight = kHeight;
        params.BackBufferFormat = D3DFMT_A8R8G8B8;
        params.Windowed = TRUE;
        params.SwapEffect = D3DSWAPEFFECT_DISCARD;
        if (d3d_ == nullptr ||
            FAILED(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_,
                                      D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &device_))) {
            std::abort();
        }
        // The graphics object's fixed states, and the game's point filtering.
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_BORDER);
        device_->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_BORDER);
        device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        for (const Sheet& sheet : MakeSheets()) {
            IDirect3DTexture9* texture = nullptr;
            device_->CreateTexture(sheet.size, sheet.size, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                   &texture, nullptr);
            D3DLOCKED_RECT locked{};
            texture->LockRect(0, &locked, nullptr, 0);
            std::copy(sheet.texels.begin(), sheet.texels.end(),
                      static_cast<std::uint32_t*>(locked.pBits));
            texture->UnlockRect(0);
            textures_.push_back(texture);
            sizes_.push_back(sheet.size);
        }
    }
    ~D3DFrame() {
        for (auto* t : textures_) t->Release();
        device_->Release();
        d3d_->Release();
        DestroyWindow(window_);
    }

    // What the sprite drawer sends for each quad.
    void Draw(const std::vector<Quad>& list) {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        device_->BeginScene();
        for (const Quad& q : list) {
            float inv = 1.0f / static_cast<float>(sizes_[q.sheet]);
            float uL = q.srcX * inv, uR = (q.srcX + q.srcW) * inv;
            float vT = q.srcY * inv, vB = (q.srcY + q.srcH) * inv;
            if (q.flip) std::swap(uL, uR);
            float l = q.x - 0.5f, r = q.x + q.w - 0.5f, t = q.y - 0.5f, b = q.y + q.h - 0.5f;
            SpriteVertex v[4] = {{l, t, 0.5f, 1, q.color, uL, vT},
                                 {r, t, 0.5f, 1, q.color, uR, vT},
                                 {l, b, 0.5f, 1, q.color, uL, vB},
                                 {r, b, 0.5f, 1, q.color, uR, vB}};
            device_->SetTexture(0, textures_[q.sheet]);
            device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
            device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(SpriteVertex));
            device_->SetTexture(0, nullptr);
        }
        device_->EndScene();
    }

private:
    HWND window_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    std::vector<IDirect3DTexture9*> textures_;
    std::vector<int> sizes_;
};

// ---- SDL2's software renderer ------------------------------------------------------------

class SdlFrame {
public:
    SdlFrame() {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        if (renderer_ == nullptr) std::abort();
        for (Sheet& sheet : sheets_) {
            SDL_Surface* surface =
                SDL_CreateRGBSurfaceWithFormatFrom(sheet.texels.data(), sheet.size, sheet.size, 32,
                                                   sheet.size * 4, SDL_PIXELFORMAT_ARGB8888);
            SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
            textures_.push_back(texture);
        }
    }
    ~SdlFrame() {
        for (auto* t : textures_) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
    }

    void Draw(const std::vector<Quad>& list) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        static const int indices[6] = {0, 1, 2, 1, 3, 2};
        for (const Quad& q : list) {
            float inv = 1.0f / static_cast<float>(sheets_[q.sheet].size);
            float uL = q.srcX * inv, uR = (q.srcX + q.srcW) * inv;
            float vT = q.srcY * inv, vB = (q.srcY + q.srcH) * inv;
            if (q.flip) std::swap(uL, uR);
            float l = static_cast<float>(q.x), r = static_cast<float>(q.x + q.w);
            float t = static_cast<float>(q.y), b = static_cast<float>(q.y + q.h);
            SDL_Color c{static_cast<Uint8>(q.color >> 16), static_cast<Uint8>(q.color >> 8),
                        static_cast<Uint8>(q.color), static_cast<Uint8>(q.color >> 24)};
            SDL_Vertex v[4] = {{{l, t}, c, {uL, vT}},
                               {{r, t}, c, {uR, vT}},
                               {{l, b}, c, {uL, vB}},
                               {{r, b}, c, {uR, vB}}};
            SDL_RenderGeometry(renderer_, textures_[q.sheet], v, 4, indices, 6);
        }
        SDL_RenderFlush(renderer_);
    }

private:
    std::vector<Sheet> sheets_ = MakeSheets();
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<SDL_Texture*> textures_;
};

void BM_OurRasteriser(benchmark::State& state) {
    D3DFrame frame;
    std::vector<Quad> list = MakeDrawList();
    for (auto _ : state) frame.Draw(list);
}
BENCHMARK(BM_OurRasteriser)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_Sdl2SoftwareRenderer(benchmark::State& state) {
    SdlFrame frame;
    std::vector<Quad> list = MakeDrawList();
    for (auto _ : state) frame.Draw(list);
}
BENCHMARK(BM_Sdl2SoftwareRenderer)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
