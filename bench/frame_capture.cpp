/*
 * Plays recorded stage runs in the game itself and turns chosen frames into draw lists, each
 * paired with the picture the game presented. For such a frame the global device pointer is
 * swapped for a recorder that forwards the calls and notes quads, textures and blend states; the
 * pointer goes back as soon as the frame has been stepped. The textures are then copied into the
 * caller's set, where equal sheets are stored once, and the quads are renumbered to match. The
 * first failure ends the capture with a message in `error`.
 */
#include "frame_capture.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "framework/d3d.h"
#include "framework/graphics.h"
#include "framework/hooks.h"
#include "in_process_game.h"
#include "platform/testing.h"
#include "recording.h"
#include "stage_run.h"

namespace drawbench {
namespace {

// Stands in for the game's device during a captured frame: every call goes on to the real
// device, and the draws are written down with the states they were drawn with.
class RecordingDevice final : public IDirect3DDevice9 {
public:
    // Device states outlive a frame, so the game may draw without setting them again. The recorder
    // therefore starts from what the device holds now; otherwise the first quads could be noted
    // with the wrong blend or texture.
    explicit RecordingDevice(IDirect3DDevice9* inner) : inner_(inner) {
        DWORD value = 0;
        inner_->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
        blend_ = value != FALSE;
        inner_->GetRenderState(D3DRS_SRCBLEND, &srcBlend_);
        inner_->GetRenderState(D3DRS_DESTBLEND, &destBlend_);
        inner_->GetTexture(0, &texture_);
        if (texture_ != nullptr) texture_->Release();  // the device keeps it bound
    }

    DrawList list;
    // Numbers textures by pointer in order of first use, and quads carry these numbers until
    // CaptureStage swaps them for indices into the shared set.
    std::map<IDirect3DBaseTexture9*, int> textureIndex;  // into `textures`
    std::vector<IDirect3DBaseTexture9*> textures;
    std::string unsupported;  // the first call a draw list cannot say

    // Reference counts belong to the real device. The recorder is a local of CaptureStage and is
    // never freed through Release.
    ULONG AddRef() override { return inner_->AddRef(); }
    ULONG Release() override { return inner_->Release(); }
    HRESULT GetDeviceCaps(D3DCAPS9* caps) override { return inner_->GetDeviceCaps(caps); }
    HRESULT Clear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override {
        // A draw list has one clear colour, applied before its quads. A clear limited to
        // rectangles, or one that comes after a quad, has no place in it.
        if (count != 0 || list.quads.size() != 0) Unsupported("a clear of part of the frame");
        if (flags & D3DCLEAR_TARGET) list.clearColor = color;
        return inner_->Clear(count, rects, flags, color, z, stencil);
    }
    HRESULT BeginScene() override { return inner_->BeginScene(); }
    HRESULT EndScene() override { return inner_->EndScene(); }
    HRESULT Present(const RECT* s, const RECT* d, HWND w, const void* r) override {
        return inner_->Present(s, d, w, r);
    }
    HRESULT Reset(D3DPRESENT_PARAMETERS* params) override { return inner_->Reset(params); }
    HRESULT TestCooperativeLevel() override { return inner_->TestCooperativeLevel(); }
    HRESULT GetBackBuffer(UINT chain, UINT index, D3DBACKBUFFER_TYPE type,
                          IDirect3DSurface9** surface) override {
        return inner_->GetBackBuffer(chain, index, type, surface);
    }
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override {
        return inner_->GetDepthStencilSurface(surface);
    }
    HRESULT CreateTexture(UINT w, UINT h, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* shared) override {
        return inner_->CreateTexture(w, h, levels, usage, format, pool, texture, shared);
    }
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override {
        if (state == D3DRS_ALPHABLENDENABLE) blend_ = value != FALSE;
        if (state == D3DRS_SRCBLEND) srcBlend_ = value;
        if (state == D3DRS_DESTBLEND) destBlend_ = value;
        // A quad stores two blend factors but no operation, so replay can only mean addition.
        if (state == D3DRS_BLENDOP && value != D3DBLENDOP_ADD) Unsupported("a blend operation");
        return inner_->SetRenderState(state, value);
    }
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override {
        return inner_->GetRenderState(state, value);
    }
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override {
        // Replay sets the stage and sampler states once for all frames, so a change within a frame
        // cannot be kept. Even a call that repeats the current value counts.
        Unsupported("a texture stage state");
        return inner_->SetTextureStageState(stage, type, value);
    }
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override {
        Unsupported("a sampler state");
        return inner_->SetSamplerState(sampler, type, value);
    }
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override {
        if (stage == 0) texture_ = texture;
        return inner_->SetTexture(stage, texture);
    }
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override {
        return inner_->GetTexture(stage, texture);
    }
    HRESULT SetFVF(DWORD fvf) override { return inner_->SetFVF(fvf); }
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* vertices,
                            UINT stride) override {
        // Two triangles in a strip share an edge and so use four vertices, which is what Quad
        // holds. The stride must match too, as the copy below takes 4 x 28 = 112 bytes straight
        // from the caller's memory.
        if (type != D3DPT_TRIANGLESTRIP || count != 2 || stride != sizeof(SpriteVertex)) {
            Unsupported("a draw other than a quad");
        } else {
            Quad quad;
            quad.blend = blend_;
            quad.srcBlend = srcBlend_;
            quad.destBlend = destBlend_;
            std::memcpy(quad.v, vertices, sizeof quad.v);
            if (texture_ != nullptr) {
                // emplace keeps an existing entry, so draws with textures A, B, A get the numbers
                // 0, 1, 0 and `textures` holds A, B. An untextured quad keeps sheet -1.
                auto [at, added] =
                    textureIndex.emplace(texture_, static_cast<int>(textures.size()));
                if (added) textures.push_back(texture_);
                quad.sheet = at->second;
            }
            list.quads.push_back(quad);
        }
        return inner_->DrawPrimitiveUP(type, count, vertices, stride);
    }
    HRESULT GetViewport(D3DVIEWPORT9* viewport) override { return inner_->GetViewport(viewport); }
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override {
        return inner_->SetViewport(viewport);
    }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override {
        return inner_->SetTransform(state, matrix);
    }
    HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override {
        return inner_->SetLight(index, light);
    }
    HRESULT LightEnable(DWORD index, BOOL enable) override {
        return inner_->LightEnable(index, enable);
    }

private:
    // Keeps the first reason only and lets the frame run on, since the call is still forwarded.
    // CaptureStage looks at the reason once the frame is over.
    void Unsupported(const char* what) {
        if (unsupported.empty()) unsupported = what;
    }

    IDirect3DDevice9* inner_;
    bool blend_ = false;
    DWORD srcBlend_ = D3DBLEND_ONE, destBlend_ = D3DBLEND_ZERO;
    IDirect3DBaseTexture9* texture_ = nullptr;
};

// Copies the top mip level, four bytes a texel, and returns false if it cannot be described or
// locked. `base` must be a plain 2D texture, because the cast is unchecked.
bool CopyLevelZero(IDirect3DBaseTexture9* base, Sheet& sheet) {
    auto* texture = static_cast<IDirect3DTexture9*>(base);
    D3DSURFACE_DESC desc{};
    D3DLOCKED_RECT locked{};
    if (FAILED(texture->GetLevelDesc(0, &desc)) ||
        FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
        return false;
    sheet.width = static_cast<int>(desc.Width);
    sheet.height = static_cast<int>(desc.Height);
    sheet.texels.resize(static_cast<size_t>(sheet.width) * sheet.height);
    // Rows go one at a time because the locked pitch may be wider than the row: 100 texels fill
    // 400 bytes, yet the next row may start at 512.
    for (int y = 0; y < sheet.height; ++y)
        std::memcpy(&sheet.texels[static_cast<size_t>(y) * sheet.width],
                    static_cast<const char*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                    static_cast<size_t>(sheet.width) * 4);
    texture->UnlockRect(0);
    MarkTranslucent(sheet);
    return true;
}

// The index of a sheet equal to `sheet` in the set, added when there is none.
int SheetIndex(FrameSet& set, Sheet&& sheet) {
    // Size is compared along with the texels, since a 2x8 and a 4x4 sheet can hold the same 16
    // values. Sheets are only ever appended, so indices handed out earlier stay valid.
    for (size_t i = 0; i < set.sheets.size(); ++i) {
        const Sheet& s = set.sheets[i];
        if (s.width == sheet.width && s.height == sheet.height && s.texels == sheet.texels)
            return static_cast<int>(i);
    }
    set.sheets.push_back(std::move(sheet));
    return static_cast<int>(set.sheets.size() - 1);
}

bool ReadRecording(const std::string& path, stagerun::Recording& recording, std::string& error) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened, as the failed state set by the constructor is still
    // there after the read.
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    if (!stagerun::ParseRecording(text.str(), recording, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool CaptureStage(const std::string& folder, const CaptureRequest& request, FrameSet& set,
                  std::vector<std::vector<std::uint32_t>>& pictures, std::string& error) {
    char name[32];
    // Stage 1 gives stage01.rec and stage 10 gives stage10.rec.
    std::snprintf(name, sizeof name, "stage%02d.rec", request.stage);
    stagerun::Recording recording;
    if (!ReadRecording(folder + "/" + name, recording, error)) return false;
    namespace host = platform::testing;
    stagerun::InProcessGame game;
    if (!game.Ready()) {
        error = "the program does not come up";
        return false;
    }
    // The textures, the point filtering and the fonts, as the program's start-up loads them.
    PostStartUp();
    std::vector<int> frames;
    // Spreads the captures evenly inside the run, rounding down: four from 1000 frames are 200,
    // 400, 600 and 800. The divisor count + 1 keeps the last one short of the end.
    for (int k = 0; k < request.count; ++k)
        frames.push_back(static_cast<int>(recording.frames.size() * static_cast<size_t>(k + 1) /
                                          static_cast<size_t>(request.count + 1)));
    stagerun::RecordingPlayer player(recording);
    // Index of the next wanted frame, and so also the number captured so far.
    size_t next = 0;
    // The title and the stage start come before the recorded frames.
    const size_t limit = recording.frames.size() + 2000;
    // The step limit ends a run that never reaches the wanted frames; the check after the loop
    // then reports it.
    for (size_t step = 0; step < limit && next < frames.size() && !player.Done(); ++step) {
        const bool capture = player.phase() == stagerun::RecordingPlayer::Phase::Playing &&
                             static_cast<int>(player.frame()) == frames[next];
        // Frames on the way are stepped without pictures, many times faster.
        host::SetDrawing(capture);
        if (!capture) {
            game.Frame();
            player.AfterFrame();
            continue;
        }
        // The recorder must sit in the global pointer for this one step only. It dies at the end
        // of this pass, and a pointer left to it would dangle.
        IDirect3DDevice9* real = CXD3D::g_pDevice;
        RecordingDevice recorder(real);
        CXD3D::g_pDevice = &recorder;
        game.Frame();
        CXD3D::g_pDevice = real;
        player.AfterFrame();
        if (!recorder.unsupported.empty()) {
            error = std::string(name) + ": a frame holds " + recorder.unsupported;
            host::SetDrawing(true);
            g_Graphics.Destroy();
            return false;
        }
        std::vector<int> sheets;
        // The recorder holds no references to the textures, so they are read now, before another
        // step lets the game release or repaint them.
        for (IDirect3DBaseTexture9* texture : recorder.textures) {
            Sheet sheet;
            if (!CopyLevelZero(texture, sheet)) {
                error = std::string(name) + ": a texture cannot be read";
                host::SetDrawing(true);
                g_Graphics.Destroy();
                return false;
            }
            sheets.push_back(SheetIndex(set, std::move(sheet)));
        }
        // Turns the recorder's own numbers into set indices. With `sheets` = {2, 7}, a quad on
        // texture 1 moves to sheet 7; untextured quads stay at -1.
        for (Quad& quad : recorder.list.quads)
            if (quad.sheet >= 0) quad.sheet = sheets[static_cast<size_t>(quad.sheet)];
        recorder.list.name =
            "stage " + std::to_string(request.stage) + " frame " + std::to_string(frames[next]);
        set.lists.push_back(std::move(recorder.list));
        // Pushed together with its list, so the n-th picture belongs to the n-th captured list,
        // which the comparison relies on. It must be taken before the next step.
        pictures.push_back(host::LastFrame());
        ++next;
    }
    // Drawing is a global switch, left off by the skipped frames. Each way out after the loop
    // starts turns it on again and destroys the graphics object.
    host::SetDrawing(true);
    g_Graphics.Destroy();
    if (next < frames.size()) {
        error = std::string(name) + ": the run ends before frame " + std::to_string(frames[next]);
        return false;
    }
    return true;
}

}  // namespace

// Captures the requests in order and appends to `set` and `pictures`. On false, lists from earlier
// stages or frames stay in both, so the caller should not treat the set as complete.
bool CaptureFrames(const std::string& recordingsFolder, const std::vector<CaptureRequest>& requests,
                   FrameSet& set, std::vector<std::vector<std::uint32_t>>& pictures,
                   std::string& error) {
    for (const CaptureRequest& request : requests)
        if (!CaptureStage(recordingsFolder, request, set, pictures, error)) return false;
    return true;
}

}  // namespace drawbench
