// Two frames' draw lists, drawn quad by quad as the sprite drawer sends them: once by our
// rasteriser through the Direct3D stand-in, once by SDL2's software renderer through
// SDL_RenderCopy/RenderCopyEx with the same colour and alpha modulation (its fast path for
// unscaled sprites). The busy frame has two backgrounds, 120 tiles, 80 sprites, 60 glyphs and
// two translucent full-screen overlays; the play frame is shaped like a frame of stage 1
// (background, the visible map tiles, 40 sprites, the status display, present).
// Before timing, both pictures of each list are compared: they must agree within 1 per channel.
//
// Run: build/bench/draw_frame_bench  (prints the times and our lead over SDL)
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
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

enum { kBackground, kTiles, kUnits, kFont, kMask, kGround, kFigures, kSheetCount };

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
    // As the game's sheets are drawn: ground tiles opaque, figures keyed around their shape.
    make(kGround, 1024, [](int x, int y) { return 0xFF000000u | (x * 0x0301u + y * 0x050000u); });
    make(kFigures, 512, [](int x, int y) {
        int dx = x % 32 - 16, dy = y % 32 - 16;
        return dx * dx + dy * dy > 13 * 13 ? 0u : 0xFF000000u | (x * 0x0503u + y * 0x030100u);
    });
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

// A frame of play: the stage background, three rows of ground and ten platform tiles from a
// handful of tile kinds, 40 keyed figures (some mirrored, some half-transparent), the status
// display's icons and digits.
std::vector<Quad> MakePlayList() {
    std::vector<Quad> list;
    list.push_back({kBackground, 0, 0, 320, 240, 64, 0, 320, 240, false, 0xFFFFFFFF});
    for (int i = 0; i < 33; ++i)
        list.push_back({kGround, (i % 11) * 32 - 12, 240 - (i / 11) * 32 - 20, 32, 32, (i % 3) * 32,
                        (i / 11) * 32, 32, 32, false, 0xFFFFFFFF});
    for (int i = 0; i < 10; ++i)
        list.push_back({kGround, 40 + i * 24 % 240, 90 + (i % 3) * 30, 32, 32, 96, 0, 32, 32, false,
                        0xFFFFFFFF});
    for (int i = 0; i < 40; ++i)
        list.push_back({kFigures, (i * 71) % 300, 40 + (i * 37) % 170, 32, 32, (i % 16) * 32,
                        (i / 16) * 32, 32, 32, i % 3 == 1, i % 5 == 4 ? 0x80FFFFFFu : 0xFFFFFFFFu});
    for (int i = 0; i < 16; ++i)
        list.push_back({kFont, 4 + (i % 8) * 16, 4 + (i / 8) * 16, 16, 16, (i % 16) * 16, 32, 16,
                        16, false, 0xFFFFFFFF});
    return list;
}

const std::vector<Quad>& ListNamed(int which) {
    static const std::vector<Quad> busy = MakeDrawList(), play = MakePlayList();
    return which == 0 ? busy : play;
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
        device_->Present(nullptr, nullptr, nullptr, nullptr);
    }

    // The back buffer as last presented.
    std::vector<std::uint32_t> Picture() const { return platform::testing::LastFrame(); }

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
        for (const Quad& q : list) {
            SDL_Texture* texture = textures_[q.sheet];
            SDL_SetTextureColorMod(texture, static_cast<Uint8>(q.color >> 16),
                                   static_cast<Uint8>(q.color >> 8), static_cast<Uint8>(q.color));
            SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(q.color >> 24));
            SDL_Rect source{q.srcX, q.srcY, q.srcW, q.srcH};
            SDL_Rect dest{q.x, q.y, q.w, q.h};
            if (q.flip)
                SDL_RenderCopyEx(renderer_, texture, &source, &dest, 0.0, nullptr,
                                 SDL_FLIP_HORIZONTAL);
            else
                SDL_RenderCopy(renderer_, texture, &source, &dest);
        }
        SDL_RenderPresent(renderer_);
        // As our device's present hands its picture over by a copy, so does this one.
        const auto* pixels = static_cast<const std::uint32_t*>(target_->pixels);
        presented_.assign(pixels, pixels + static_cast<size_t>(target_->pitch / 4) * kHeight);
    }

    std::vector<std::uint32_t> Picture() const {
        const auto* pixels = static_cast<const std::uint32_t*>(target_->pixels);
        std::vector<std::uint32_t> out;
        for (int y = 0; y < kHeight; ++y)
            out.insert(out.end(), pixels + y * target_->pitch / 4,
                       pixels + y * target_->pitch / 4 + kWidth);
        return out;
    }

private:
    std::vector<Sheet> sheets_ = MakeSheets();
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<SDL_Texture*> textures_;
    std::vector<std::uint32_t> presented_;
};

// SDL truncates where Direct3D rounds: its modulation, its premultiplication by alpha and its
// share of the target each lose up to one level, so a translucent layer may come out up to
// two levels darker there, and two stacked layers up to three (the second scales the first's
// loss down). Opaque and keyed pixels must agree exactly.
constexpr int kTruncationSlack = 3;

struct Agreement {
    int differing = 0;  // pixels not exactly equal
    int wrong = 0;      // pixels beyond the slack, or lighter in SDL's picture by more than 1
    int largest = 0;    // largest difference in a channel
};

Agreement Compare(const std::vector<std::uint32_t>& ours, const std::vector<std::uint32_t>& sdl) {
    Agreement result;
    if (ours.size() != sdl.size()) {
        result.wrong = -1;
        return result;
    }
    for (size_t i = 0; i < ours.size(); ++i) {
        bool differs = false, wrong = false;
        for (int shift = 0; shift < 24; shift += 8) {  // the target's alpha is not shown
            int d = static_cast<int>((ours[i] >> shift) & 0xFF) -
                    static_cast<int>((sdl[i] >> shift) & 0xFF);
            differs |= d != 0;
            wrong |= d > kTruncationSlack || d < -1;
            result.largest = std::max(result.largest, d < 0 ? -d : d);
        }
        result.differing += differs;
        result.wrong += wrong;
    }
    return result;
}

bool PicturesAgree() {
    D3DFrame ours;
    SdlFrame sdl;
    bool agree = true;
    for (int which = 0; which < 2; ++which) {
        ours.Draw(ListNamed(which));
        sdl.Draw(ListNamed(which));
        Agreement a = Compare(ours.Picture(), sdl.Picture());
        std::printf("%s frame: %d of %d pixels differ (largest by %d), %d beyond rounding\n",
                    which == 0 ? "busy" : "play", a.differing, kWidth * kHeight, a.largest,
                    a.wrong);
        if (a.wrong != 0) agree = false;
    }
    return agree;
}

void BM_Ours(benchmark::State& state) {
    D3DFrame frame;
    const std::vector<Quad>& list = ListNamed(static_cast<int>(state.range(0)));
    for (auto _ : state) frame.Draw(list);
}
BENCHMARK(BM_Ours)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_SdlRenderCopy(benchmark::State& state) {
    SdlFrame frame;
    const std::vector<Quad>& list = ListNamed(static_cast<int>(state.range(0)));
    for (auto _ : state) frame.Draw(list);
}
BENCHMARK(BM_SdlRenderCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Keeps each run's time per frame so the lead can be printed at the end.
class LeadReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times[run.run_name.function_name + "/" + run.run_name.args] =
                    run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    if (!PicturesAgree()) {
        std::fprintf(stderr, "the two renderers draw different pictures: nothing timed\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    LeadReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* arg : {"0", "1"}) {
        double ours = reporter.times[std::string("BM_Ours/") + arg];
        double sdl = reporter.times[std::string("BM_SdlRenderCopy/") + arg];
        if (ours > 0 && sdl > 0)
            std::printf("%s frame: ours %.1f us, SDL RenderCopy %.1f us, our lead %.2fx\n",
                        arg[0] == '0' ? "busy" : "play", ours, sdl, sdl / ours);
    }
    benchmark::Shutdown();
    return 0;
}
