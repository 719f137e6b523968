// The real desktop through SDL2: one window whose client area shows the 320x240 picture
// stretched, full screen as a letterboxed desktop-sized window.
#include <SDL.h>

#include <cstring>

#include "host/host.h"
#include "host/sdl_keys.h"
#include "text/cp932.h"

namespace platform::host {
namespace {

class SdlHost final : public Host {
public:
    bool CreateWindow(const std::string& title, int x, int y, int clientWidth,
                      int clientHeight) override {
        if (!InitVideo()) return false;
        DestroyWindow();
        window_ = SDL_CreateWindow(title.c_str(), x, y, clientWidth > 0 ? clientWidth : 1,
                                   clientHeight > 0 ? clientHeight : 1, SDL_WINDOW_HIDDEN);
        if (window_ == nullptr) {
            SDL_Log("SDL_CreateWindow: %s", SDL_GetError());
            return false;
        }
        focusLost_ = false;
        return true;
    }

    void DestroyWindow() override {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        texture_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
    }

    void ShowWindow() override {
        if (!window_) return;
        SDL_ShowWindow(window_);
        // Ask for focus: some window managers do not give it to a new window by themselves.
        SDL_RaiseWindow(window_);
    }

    void SetTitle(const std::string& title) override {
        if (window_) SDL_SetWindowTitle(window_, title.c_str());
    }

    void SetFullScreen(bool fullScreen) override {
        if (!window_) return;
        SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }

    void Present(const std::uint32_t* argb, int width, int height) override {
        if (!window_ || !EnsureRenderer(width, height)) return;
        SDL_UpdateTexture(texture_, nullptr, argb, width * 4);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    void PollEvents(std::vector<EventType>& events) override {
        if (!videoReady_) return;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                events.push_back(EventType::Close);
            } else if (e.type == SDL_WINDOWEVENT && window_ &&
                       e.window.windowID == SDL_GetWindowID(window_)) {
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: events.push_back(EventType::Close); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focusLost_ = false;
                        events.push_back(EventType::FocusGained);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focusLost_ = true;
                        events.push_back(EventType::FocusLost);
                        break;
                    default: break;
                }
            }
        }
    }

    void Idle() override { SDL_Delay(1); }

    void ReadKeyboard(std::uint8_t keys[256]) override {
        std::memset(keys, 0, 256);
        if (!videoReady_) return;
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        for (int sc = 0; sc < count; ++sc) {
            if (!state[sc]) continue;
            std::uint8_t code = DirectInputCodeOf(static_cast<SDL_Scancode>(sc));
            if (code != 0) keys[code] = 0x80;
        }
    }

    int ShowMessageBox(HWND, const char* text, const char* caption, UINT style) override {
        std::string message = text::Cp932ToUtf8(text);
        std::string title = text::Cp932ToUtf8(caption);
        SDL_MessageBoxButtonData buttons[3];
        int count = 0;
        switch (style & 0xF) {
            case MB_YESNOCANCEL:
                buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
                buttons[count++] = {0, IDNO, "No"};
                buttons[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"};
                break;
            case MB_YESNO:
                buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
                buttons[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
                break;
            case MB_OKCANCEL:
                buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
                buttons[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"};
                break;
            default:
                buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT |
                                        SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                                    IDOK, "OK"};
                break;
        }
        Uint32 flags = (style & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
        SDL_MessageBoxData data{flags,         window_, title.c_str(), message.c_str(),
                                count,         buttons, nullptr};
        int pressed = 0;
        if (SDL_ShowMessageBox(&data, &pressed) != 0) {
            SDL_Log("%s: %s (%s)", title.c_str(), message.c_str(), SDL_GetError());
            return 0;  // as a box that could not be shown
        }
        // Closing the box without a button counts as its escape button.
        if (pressed < 0) return (style & 0xF) == MB_OK ? IDOK : ((style & 0xF) == MB_YESNO ? IDNO : IDCANCEL);
        return pressed;
    }

    DesktopMode Desktop() override {
        DesktopMode mode{1024, 768, 60, 32};
        if (!InitVideo()) return mode;
        SDL_DisplayMode dm;
        if (SDL_GetDesktopDisplayMode(0, &dm) == 0) {
            mode.width = dm.w;
            mode.height = dm.h;
            mode.refreshRate = dm.refresh_rate;
            mode.bitsPerPixel = SDL_BITSPERPIXEL(dm.format) <= 16 ? 16 : 32;
        }
        return mode;
    }

    void SetCursorVisible(bool visible) override {
        if (videoReady_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }

private:
    bool InitVideo() {
        if (videoReady_) return true;
        if (videoFailed_) return false;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            SDL_Log("SDL video: %s", SDL_GetError());
            videoFailed_ = true;
            return false;
        }
        videoReady_ = true;
        return true;
    }

    bool EnsureRenderer(int width, int height) {
        if (!renderer_) {
            // The frame pacer keeps the rate; waiting for the vertical blank as well would
            // make the two beat against each other.
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
            if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            if (!renderer_) return false;
        }
        if (!texture_ || width != textureWidth_ || height != textureHeight_) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, width, height);
            if (!texture_) return false;
            textureWidth_ = width;
            textureHeight_ = height;
            SDL_RenderSetLogicalSize(renderer_, width, height);
        }
        return true;
    }

    bool videoReady_ = false;
    bool videoFailed_ = false;
    bool focusLost_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
};

}  // namespace

Host* NewSdlHost() { return new SdlHost; }

}  // namespace platform::host
