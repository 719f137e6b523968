// Frames drawn quad by quad as the sprite drawer sends them: once by our rasteriser through
// the Direct3D stand-in, once by SDL2's software renderer (RenderCopy/RenderCopyEx with the
// same colour and alpha modulation for sprites, RenderFillRect for flat rectangles,
// RenderGeometry for gradients).
//
// The frames: real ones, captured at start from the game itself playing the recordings of
// several stages (every device call of the chosen frames written down, then replayed into
// both renderers); a full-screen vertical gradient as stage 5 draws behind everything; and
// two made-up ones, a busy frame (two backgrounds, 120 tiles, 80 sprites, 60 glyphs, two
// translucent full-screen overlays) and a frame shaped like one of stage 1. The headline is
// the real frames'.
//
// Before timing, the pictures are compared. Our replay of a captured frame must equal the
// picture the game presented, exactly. Against SDL's picture: a pixel that only opaque draws
// cover (untinted sprites of fully opaque or fully transparent texels, flat opaque
// rectangles) must be equal; elsewhere each colour channel of SDL's pixel may be up to 3
// levels darker or 1 lighter than ours (SDL truncates where Direct3D rounds; see below).
//
// Run: build/bench/draw_frame_bench  (prints the times and our lead over SDL)
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "draw_list.h"
#include "frame_capture.h"
#include "platform/direct3d9.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "support/files.h"

namespace drawbench {
namespace {

constexpr int kWidth = 320, kHeight = 240;
constexpr DWORD kSpriteFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// ---- Made-up frames -----------------------------------------------------------------------

enum { kBackground, kTiles, kUnits, kFont, kMask, kGround, kFigures, kSheetCount };

void AddMadeUpSheets(FrameSet& set) {
    auto make = [&](int size, auto texel) {
        Sheet sheet;
        sheet.width = sheet.height = size;
        sheet.texels.resize(static_cast<size_t>(size) * size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) sheet.texels[y * size + x] = texel(x, y);
        MarkTranslucent(sheet);
        set.sheets.push_back(std::move(sheet));
    };
    make(512, [](int x, int y) { return 0xFF000000u | (x * 7 + y * 3) * 0x010203u; });
    // Keyed sheets: about a third of their texels are transparent.
    auto keyed = [](int x, int y) {
        return (x * 5 + y * 3) % 3 == 0 ? 0u : 0xFF000000u | (x * 0x0301u + y * 0x050000u);
    };
    make(1024, keyed);
    make(512, keyed);
    make(256, keyed);
    make(512, [](int, int) { return 0xFFFFFFFFu; });
    // As the game's sheets are drawn: ground tiles opaque, figures keyed around their shape.
    make(1024, [](int x, int y) { return 0xFF000000u | (x * 0x0301u + y * 0x050000u); });
    make(512, [](int x, int y) {
        int dx = x % 32 - 16, dy = y % 32 - 16;
        return dx * dx + dy * dy > 13 * 13 ? 0u : 0xFF000000u | (x * 0x0503u + y * 0x030100u);
    });
}

// The quad the sprite drawer sends for a sprite of a sheet.
Quad Sprite(const FrameSet& set, int sheet, int x, int y, int w, int h, int srcX, int srcY,
            int srcW, int srcH, bool flip, std::uint32_t color) {
    float invW = 1.0f / static_cast<float>(set.sheets[sheet].width);
    float invH = 1.0f / static_cast<float>(set.sheets[sheet].height);
    float uL = srcX * invW, uR = (srcX + srcW) * invW;
    float vT = srcY * invH, vB = (srcY + srcH) * invH;
    if (flip) std::swap(uL, uR);
    float l = x - 0.5f, r = x + w - 0.5f, t = y - 0.5f, b = y + h - 0.5f;
    Quad q;
    q.sheet = sheet;
    q.v[0] = {l, t, 0.5f, 1, color, uL, vT};
    q.v[1] = {r, t, 0.5f, 1, color, uR, vT};
    q.v[2] = {l, b, 0.5f, 1, color, uL, vB};
    q.v[3] = {r, b, 0.5f, 1, color, uR, vB};
    return q;
}

DrawList BusyFrame(const FrameSet& set) {
    DrawList list{"busy (made up)", 0, {}};
    auto add = [&](int sheet, int x, int y, int w, int h, int sx, int sy, bool flip,
                   std::uint32_t color) {
        list.quads.push_back(Sprite(set, sheet, x, y, w, h, sx, sy, w, h, flip, color));
    };
    add(kBackground, 0, 0, 320, 240, 0, 0, false, 0xFFFFFFFF);
    add(kBackground, 0, 0, 320, 240, 0, 0, false, 0xFFFFFFFF);
    for (int i = 0; i < 120; ++i)
        add(kTiles, (i % 12) * 32 - 16, (i / 12) * 32 - 8, 32, 32, (i * 37 % 32) * 32,
            (i * 11 % 32) * 32, false, 0xFFFFFFFF);
    for (int i = 0; i < 80; ++i)
        add(kUnits, (i * 53) % 300, (i * 29) % 220, 32, 32, (i % 16) * 32, (i / 16) * 32,
            i % 2 == 1, 0xFFFFFFFF);
    for (int i = 0; i < 60; ++i)
        add(kFont, 8 + (i % 20) * 16, 200 + (i / 20) * 16 - 180 * (i % 2), 16, 16, (i % 16) * 16,
            (i / 16) * 16, false, 0xFFFFFFFF);
    add(kMask, 0, 0, 320, 240, 0, 0, false, 0x60000000);
    add(kMask, 0, 0, 320, 240, 0, 0, false, 0x40204080);
    return list;
}

// The stage background, three rows of ground and ten platform tiles from a handful of tile
// kinds, 40 keyed figures (some mirrored, some half-transparent), the status display.
DrawList PlayFrame(const FrameSet& set) {
    DrawList list{"play (made up)", 0, {}};
    auto add = [&](int sheet, int x, int y, int w, int h, int sx, int sy, bool flip,
                   std::uint32_t color) {
        list.quads.push_back(Sprite(set, sheet, x, y, w, h, sx, sy, w, h, flip, color));
    };
    add(kBackground, 0, 0, 320, 240, 64, 0, false, 0xFFFFFFFF);
    for (int i = 0; i < 33; ++i)
        add(kGround, (i % 11) * 32 - 12, 240 - (i / 11) * 32 - 20, 32, 32, (i % 3) * 32,
            (i / 11) * 32, false, 0xFFFFFFFF);
    for (int i = 0; i < 10; ++i)
        add(kGround, 40 + i * 24 % 240, 90 + (i % 3) * 30, 32, 32, 96, 0, false, 0xFFFFFFFF);
    for (int i = 0; i < 40; ++i)
        add(kFigures, (i * 71) % 300, 40 + (i * 37) % 170, 32, 32, (i % 16) * 32, (i / 16) * 32,
            i % 3 == 1, i % 5 == 4 ? 0x80FFFFFFu : 0xFFFFFFFFu);
    for (int i = 0; i < 16; ++i)
        add(kFont, 4 + (i % 8) * 16, 4 + (i / 8) * 16, 16, 16, (i % 16) * 16, 32, false,
            0xFFFFFFFF);
    return list;
}

// The sprite drawer's FillRect of the whole screen, one colour at the top, one at the bottom,
// as stage 5 draws its background.
DrawList GradientFrame() {
    DrawList list{"gradient", 0, {}};
    Quad q;
    const DWORD top = 0xFF0080FF, bottom = 0xFF000080;
    q.v[0] = {0, 0, 0.5f, 1, top, 0, 0};
    q.v[1] = {320, 0, 0.5f, 1, top, 0, 0};
    q.v[2] = {0, 240, 0.5f, 1, bottom, 0, 0};
    q.v[3] = {320, 240, 0.5f, 1, bottom, 0, 0};
    list.quads.push_back(q);
    return list;
}

// ---- Our rasteriser through the Direct3D stand-in ------------------------------------------

LRESULT CALLBACK BenchWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    return DefWindowProcA(window, message, w, l);
}

class D3DFrame {
public:
    explicit D3DFrame(const FrameSet& set) {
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
        for (const Sheet& sheet : set.sheets) {
            IDirect3DTexture9* texture = nullptr;
            if (FAILED(device_->CreateTexture(static_cast<UINT>(sheet.width),
                                              static_cast<UINT>(sheet.height), 1, 0,
                                              D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)))
                std::abort();
            D3DLOCKED_RECT locked{};
            texture->LockRect(0, &locked, nullptr, 0);
            std::copy(sheet.texels.begin(), sheet.texels.end(),
                      static_cast<std::uint32_t*>(locked.pBits));
            texture->UnlockRect(0);
            textures_.push_back(texture);
        }
    }
    ~D3DFrame() {
        for (auto* t : textures_) t->Release();
        device_->Release();
        d3d_->Release();
        DestroyWindow(window_);
        UnregisterClassA("Bench Class", nullptr);
    }

    // What the sprite drawer sends for each quad, the blend states set as the game sets them.
    void Draw(const DrawList& list) {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, list.clearColor, 1.0f, 0);
        device_->BeginScene();
        for (const Quad& q : list.quads) {
            device_->SetRenderState(D3DRS_ALPHABLENDENABLE, q.blend ? TRUE : FALSE);
            device_->SetRenderState(D3DRS_SRCBLEND, q.srcBlend);
            device_->SetRenderState(D3DRS_DESTBLEND, q.destBlend);
            device_->SetTexture(0,
                                q.sheet >= 0 ? textures_[static_cast<size_t>(q.sheet)] : nullptr);
            device_->SetFVF(kSpriteFvf);
            device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q.v, sizeof(SpriteVertex));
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
};

// ---- SDL2's software renderer ------------------------------------------------------------

// One quad as SDL's calls say it, worked out before timing.
struct SdlQuad {
    enum Kind { kCopy, kFill, kGeometry } kind = kCopy;
    int sheet = -1;
    SDL_Rect source{}, dest{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    std::uint32_t color = 0xFFFFFFFF;
    SDL_Vertex corners[4]{};
};

SDL_Color ColorOf(std::uint32_t argb) {
    return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                     static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24)};
}

int Whole(float f) {
    return static_cast<int>(std::lround(f));
}

// The pixels a quad covers: those whose centres lie in [left, right) x [top, bottom).
SDL_Rect Covered(const SpriteVertex* v) {
    int left = static_cast<int>(std::ceil(std::min(v[0].x, v[1].x)));
    int right = static_cast<int>(std::ceil(std::max(v[0].x, v[1].x)));
    int top = static_cast<int>(std::ceil(std::min(v[0].y, v[2].y)));
    int bottom = static_cast<int>(std::ceil(std::max(v[0].y, v[2].y)));
    return SDL_Rect{left, top, right - left, bottom - top};
}

// False when the quad is not one SDL's calls can draw (a turned quad, a blend SDL lacks).
bool ToSdl(const FrameSet& set, const Quad& q, SdlQuad& out) {
    const SpriteVertex* v = q.v;
    if (v[0].x != v[2].x || v[1].x != v[3].x || v[0].y != v[1].y || v[2].y != v[3].y) return false;
    if (!q.blend)
        out.blend = SDL_BLENDMODE_NONE;
    else if (q.srcBlend == D3DBLEND_SRCALPHA && q.destBlend == D3DBLEND_INVSRCALPHA)
        out.blend = SDL_BLENDMODE_BLEND;
    else if (q.srcBlend == D3DBLEND_SRCALPHA && q.destBlend == D3DBLEND_ONE)
        out.blend = SDL_BLENDMODE_ADD;
    else
        return false;
    bool flat = v[1].diffuse == v[0].diffuse && v[2].diffuse == v[0].diffuse &&
                v[3].diffuse == v[0].diffuse;
    out.color = v[0].diffuse;
    out.sheet = q.sheet;
    out.dest = Covered(v);
    if (q.sheet < 0) {
        out.kind = flat ? SdlQuad::kFill : SdlQuad::kGeometry;
        for (int i = 0; i < 4; ++i)
            out.corners[i] = SDL_Vertex{{v[i].x, v[i].y}, ColorOf(v[i].diffuse), {0, 0}};
        return true;
    }
    if (!flat) return false;
    const Sheet& sheet = set.sheets[static_cast<size_t>(q.sheet)];
    out.kind = SdlQuad::kCopy;
    out.source = {Whole(std::min(v[0].u, v[1].u) * sheet.width),
                  Whole(std::min(v[0].v, v[2].v) * sheet.height),
                  Whole(std::fabs(v[1].u - v[0].u) * sheet.width),
                  Whole(std::fabs(v[2].v - v[0].v) * sheet.height)};
    int flip = SDL_FLIP_NONE;
    if ((v[0].u > v[1].u) != (v[0].x > v[1].x)) flip |= SDL_FLIP_HORIZONTAL;
    if ((v[0].v > v[2].v) != (v[0].y > v[2].y)) flip |= SDL_FLIP_VERTICAL;
    out.flip = static_cast<SDL_RendererFlip>(flip);
    return true;
}

class SdlFrame {
public:
    explicit SdlFrame(const FrameSet& set) {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        if (renderer_ == nullptr) std::abort();
        for (const Sheet& sheet : set.sheets) {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<std::uint32_t*>(sheet.texels.data()), sheet.width, sheet.height, 32,
                sheet.width * 4, SDL_PIXELFORMAT_ARGB8888);
            SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
            textures_.push_back(texture);
        }
    }
    ~SdlFrame() {
        for (auto* t : textures_) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
    }

    void Draw(std::uint32_t clearColor, const std::vector<SdlQuad>& quads) {
        SDL_Color clear = ColorOf(clearColor);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(renderer_);
        static const int kStrip[6] = {0, 1, 2, 1, 3, 2};
        for (const SdlQuad& q : quads) {
            SDL_Color c = ColorOf(q.color);
            switch (q.kind) {
                case SdlQuad::kCopy: {
                    SDL_Texture* texture = textures_[static_cast<size_t>(q.sheet)];
                    SDL_SetTextureBlendMode(texture, q.blend);
                    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
                    SDL_SetTextureAlphaMod(texture, c.a);
                    if (q.flip != SDL_FLIP_NONE)
                        SDL_RenderCopyEx(renderer_, texture, &q.source, &q.dest, 0.0, nullptr,
                                         q.flip);
                    else
                        SDL_RenderCopy(renderer_, texture, &q.source, &q.dest);
                    break;
                }
                case SdlQuad::kFill:
                    SDL_SetRenderDrawBlendMode(renderer_, q.blend);
                    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
                    SDL_RenderFillRect(renderer_, &q.dest);
                    break;
                case SdlQuad::kGeometry:
                    SDL_SetRenderDrawBlendMode(renderer_, q.blend);
                    SDL_RenderGeometry(renderer_, nullptr, q.corners, 4, kStrip, 6);
                    break;
            }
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
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<SDL_Texture*> textures_;
    std::vector<std::uint32_t> presented_;
};

// ---- The frames and their pictures ----------------------------------------------------------

struct Group {
    const char* name;
    std::vector<int> lists;  // indices into the frame set
};

FrameSet g_set;
std::vector<std::vector<SdlQuad>> g_sdlLists;  // per list
std::vector<Group> g_groups;

// SDL truncates where Direct3D rounds: its modulation, its premultiplication by alpha and its
// share of the target each lose up to one level, so a translucent or tinted layer may come
// out up to two levels darker, and two stacked layers up to three (the second scales the
// first's loss down); its gradients step at slightly different places, up to one level either
// way. Pixels that only opaque, untinted draws cover must agree exactly.
constexpr int kDarkerSlack = 3, kLighterSlack = 1;

// True for the pixels where SDL may differ: some draw there is tinted, translucent or shaded.
std::vector<bool> InexactPixels(const DrawList& list) {
    std::vector<bool> inexact(static_cast<size_t>(kWidth) * kHeight, false);
    for (const Quad& q : list.quads) {
        const SpriteVertex* v = q.v;
        bool flat = v[1].diffuse == v[0].diffuse && v[2].diffuse == v[0].diffuse &&
                    v[3].diffuse == v[0].diffuse;
        bool exact = q.sheet >= 0 ? flat && v[0].diffuse == 0xFFFFFFFFu &&
                                        !g_set.sheets[static_cast<size_t>(q.sheet)].translucent
                                  : flat && v[0].diffuse >> 24 == 0xFF;
        exact = exact && (!q.blend || q.destBlend == D3DBLEND_INVSRCALPHA);
        if (exact) continue;
        SDL_Rect r = Covered(v);
        int x0 = std::max(0, r.x), x1 = std::min(kWidth, r.x + r.w);
        int y0 = std::max(0, r.y), y1 = std::min(kHeight, r.y + r.h);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) inexact[static_cast<size_t>(y) * kWidth + x] = true;
    }
    return inexact;
}

struct Agreement {
    int differing = 0;  // pixels not exactly equal
    int wrong = 0;      // pixels that break the rule above
    int largest = 0;    // largest difference in a channel
};

Agreement Compare(const std::vector<std::uint32_t>& ours, const std::vector<std::uint32_t>& sdl,
                  const std::vector<bool>& inexact) {
    Agreement result;
    if (ours.size() != sdl.size() || ours.size() != inexact.size()) {
        result.wrong = -1;
        return result;
    }
    for (size_t i = 0; i < ours.size(); ++i) {
        bool differs = false, wrong = false;
        for (int shift = 0; shift < 24; shift += 8) {  // the target's alpha is not shown
            int d = static_cast<int>((ours[i] >> shift) & 0xFF) -
                    static_cast<int>((sdl[i] >> shift) & 0xFF);
            differs |= d != 0;
            wrong |= inexact[i] ? d > kDarkerSlack || d < -kLighterSlack : d != 0;
            result.largest = std::max(result.largest, d < 0 ? -d : d);
        }
        result.differing += differs;
        result.wrong += wrong;
    }
    return result;
}

bool PicturesAgree(const std::vector<std::vector<std::uint32_t>>& gamePictures,
                   size_t firstCaptured) {
    D3DFrame ours(g_set);
    SdlFrame sdl(g_set);
    bool agree = true;
    for (size_t i = 0; i < g_set.lists.size(); ++i) {
        const DrawList& list = g_set.lists[i];
        ours.Draw(list);
        sdl.Draw(list.clearColor, g_sdlLists[i]);
        std::vector<std::uint32_t> picture = ours.Picture();
        if (i >= firstCaptured && picture != gamePictures[i - firstCaptured]) {
            std::printf("%s: our replay differs from the game's own picture\n", list.name.c_str());
            agree = false;
        }
        Agreement a = Compare(picture, sdl.Picture(), InexactPixels(list));
        std::printf(
            "%-22s %4zu quads: %5d of %d pixels differ from SDL's (largest by %d), %d "
            "beyond rounding\n",
            list.name.c_str(), list.quads.size(), a.differing, kWidth * kHeight, a.largest,
            a.wrong);
        if (a.wrong != 0) agree = false;
    }
    return agree;
}

// The real frames: several of each of these stages' recordings (stage 5 has the gradient).
const std::vector<CaptureRequest> kCaptures = {{1, 4}, {3, 3}, {5, 3}, {7, 3}, {10, 3}};

bool BuildFrames() {
    AddMadeUpSheets(g_set);
    g_set.lists.push_back(BusyFrame(g_set));
    g_set.lists.push_back(PlayFrame(g_set));
    g_set.lists.push_back(GradientFrame());
    const size_t firstCaptured = g_set.lists.size();

    std::vector<std::vector<std::uint32_t>> gamePictures;
    {
        testsupport::TempFolder folder;
        if (!testsupport::LinkAssetFolders(CORVALT_RUN_DIR, folder)) {
            std::fprintf(stderr, "no generated assets in %s\n", CORVALT_RUN_DIR);
            return false;
        }
        std::string error;
        char previous[4096];
        if (getcwd(previous, sizeof previous) == nullptr || chdir(folder.Path().c_str()) != 0)
            return false;
        bool captured = CaptureFrames(CORVALT_SOURCE_DIR "/game/stages/recordings", kCaptures,
                                      g_set, gamePictures, error);
        if (chdir(previous) != 0) return false;
        if (!captured) {
            std::fprintf(stderr, "capturing the real frames: %s\n", error.c_str());
            return false;
        }
    }
    g_groups = {{"busy (made up)", {0}}, {"play (made up)", {1}}, {"gradient", {2}}, {"real", {}}};
    for (size_t i = firstCaptured; i < g_set.lists.size(); ++i)
        g_groups[3].lists.push_back(static_cast<int>(i));

    for (const DrawList& list : g_set.lists) {
        std::vector<SdlQuad> quads;
        for (const Quad& q : list.quads) {
            SdlQuad s;
            if (!ToSdl(g_set, q, s)) {
                std::fprintf(stderr, "%s: a quad SDL's calls cannot draw\n", list.name.c_str());
                return false;
            }
            quads.push_back(s);
        }
        g_sdlLists.push_back(std::move(quads));
    }
    return PicturesAgree(gamePictures, firstCaptured);
}

// ---- Timing ---------------------------------------------------------------------------------

void BM_Ours(benchmark::State& state) {
    D3DFrame frame(g_set);
    const Group& group = g_groups[static_cast<size_t>(state.range(0))];
    for (auto _ : state)
        for (int i : group.lists) frame.Draw(g_set.lists[static_cast<size_t>(i)]);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(group.lists.size()));
}
BENCHMARK(BM_Ours)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_Sdl(benchmark::State& state) {
    SdlFrame frame(g_set);
    const Group& group = g_groups[static_cast<size_t>(state.range(0))];
    for (auto _ : state)
        for (int i : group.lists) {
            const auto index = static_cast<size_t>(i);
            frame.Draw(g_set.lists[index].clearColor, g_sdlLists[index]);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(group.lists.size()));
}
BENCHMARK(BM_Sdl)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Keeps each run's time so the lead can be printed at the end.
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
}  // namespace drawbench

int main(int argc, char** argv) {
    using namespace drawbench;
    if (!BuildFrames()) {
        std::fprintf(stderr, "the frames are not ready or the renderers disagree: nothing timed\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    LeadReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The real frames last: they are the headline.
    for (size_t g = 0; g < g_groups.size(); ++g) {
        const std::string arg = std::to_string(g);
        double ours = reporter.times["BM_Ours/" + arg];
        double sdl = reporter.times["BM_Sdl/" + arg];
        double frames = static_cast<double>(g_groups[g].lists.size());
        if (ours > 0 && sdl > 0)
            std::printf(
                "%-15s %2.0f frame(s): ours %7.1f us a frame, SDL %7.1f us, our lead %.2fx\n",
                g_groups[g].name, frames, ours / frames, sdl / frames, sdl / ours);
    }
    benchmark::Shutdown();
    return 0;
}
