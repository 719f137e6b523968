// The real desktop through SDL2: one window whose client area shows the 320x240 picture
// stretched, full screen as a letterboxed desktop-sized window. The picture is made on the
// CPU, so it goes straight into the window's own surface: no GPU renderer, no GL threads.
#include <SDL.h>

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "host/end_request.h"
#include "host/host.h"
#include "host/picture_scaler.h"
#include "host/sdl_keys.h"
#include "text/cp932.h"

namespace platform::host {
namespace {

// One message box shown on a thread of its own, so that the program can stop waiting for it
// when it is told to end.
struct BoxCall {
    std::string title, message;
    // Three is the most a style needs: Yes, No and Cancel.
    SDL_MessageBoxButtonData buttons[3];
    int count = 0;
    Uint32 flags = 0;
    SDL_Window* owner = nullptr;
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    // Stays -1 when the box is closed without a button.
    int pressed = -1;
    int status = 0;
    std::string error;  // SDL's error text is per thread: the failing box's, carried back
    // 0 until the box's thread has started; then its kernel thread id, by which its helper
    // processes are found.
    pid_t thread = 0;
};

// Holds its own reference to the call, since ShowMessageBox may give up and return while the box
// is still open. The strings and buttons SDL is pointed at live in the call for the same reason.
void ShowBoxOnThisThread(const std::shared_ptr<BoxCall>& call) {
    {
        std::lock_guard guard(call->lock);
        call->thread = gettid();
    }
    SDL_MessageBoxData data{
        call->flags,   call->owner, call->title.c_str(), call->message.c_str(), call->count,
        call->buttons, nullptr};
    int pressed = -1;
    // Blocks until the box closes, so the lock must not be held here: the waiting thread needs it
    // to look at `done`.
    int status = SDL_ShowMessageBox(&data, &pressed);
    // Taken before the clean-up below, which frees the text SDL_GetError points to.
    std::string error = status != 0 ? SDL_GetError() : "";
    // SDL did not make this thread, so its thread-local data (the error text) is ours to free.
    SDL_TLSCleanup();
    // The results and `done` are set under one lock, so a waiter that sees `done` also sees the
    // rest.
    std::lock_guard guard(call->lock);
    call->pressed = pressed;
    call->status = status;
    call->error = std::move(error);
    call->done = true;
    call->finished.notify_all();
}

// SDL shows a box through a helper process forked by the showing thread: end those.
void EndBoxHelpers(pid_t thread) {
    // Linux lists the ids of the children forked by this one thread here, separated by spaces. If
    // the file cannot be opened, the loop ends at once and nothing is signalled.
    std::ifstream children("/proc/self/task/" + std::to_string(thread) + "/children");
    long pid = 0;
    while (children >> pid)
        if (pid > 0) kill(static_cast<pid_t>(pid), SIGTERM);
}

// SDL's parts are started on first need: video by CreateWindow or Desktop, controllers by
// AttachedPads. Until then, or after a failed start, the other methods do nothing or give empty
// answers. PollEvents also gathers the mouse motion that ReadMouse hands out, so motion arrives
// only while events are polled.
class SdlHost final : public Host {
public:
    bool CreateWindow(const std::string& title, int x, int y, int clientWidth,
                      int clientHeight) override {
        if (!InitVideo()) return false;
        // There is at most one window; a new one takes the place of the old.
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
        if (window_) SDL_DestroyWindow(window_);
        // Null marks that there is no window, which the other methods test; it also makes a second
        // call harmless.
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
        // The desktop keeps its own mode and the window grows to cover it; PictureScaler adds the
        // bars on the next Present.
        SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }

    void Present(const std::uint32_t* argb, int width, int height) override {
        if (!window_) return;
        // The window's surface follows its size (full screen, a resize); SDL keeps it until then.
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        // A surface that cannot be had or locked costs this one picture; the next Present asks
        // again.
        if (surface == nullptr || SDL_LockSurface(surface) != 0) return;
        const SDL_PixelFormat* format = surface->format;
        // With red, green and blue where the picture has them, the scaler can write straight into
        // the surface. Its pitch is in bytes, so it is divided by 4 to give pixels: 2560 becomes
        // 640.
        if (format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000u &&
            format->Gmask == 0x0000FF00u && format->Bmask == 0x000000FFu) {
            scaler_.Scale(argb, width, height, static_cast<std::uint32_t*>(surface->pixels),
                          surface->pitch / 4, surface->w, surface->h);
            SDL_UnlockSurface(surface);
        } else {
            // Another layout: scale in ours, then let SDL convert.
            SDL_UnlockSurface(surface);
            // Kept between pictures, so memory is allocated only when the window needs more than
            // before.
            converted_.resize(static_cast<size_t>(surface->w) * surface->h);
            scaler_.Scale(argb, width, height, converted_.data(), surface->w, surface->w,
                          surface->h);
            SDL_LockSurface(surface);
            // Rows in our buffer follow each other without a gap, hence `w * 4` bytes; the surface
            // has a pitch of its own.
            SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_ARGB8888, converted_.data(),
                              surface->w * 4, format->format, surface->pixels, surface->pitch);
            SDL_UnlockSurface(surface);
        }
        // What was written to the surface reaches the screen only with this call.
        SDL_UpdateWindowSurface(window_);
    }

    // The window holds its own scaled copy.
    void ForgetPicture(const std::uint32_t*) override {}

    void PollEvents(std::vector<EventType>& events) override {
        if (!videoReady_) return;
        SDL_Event e;
        // Empties the queue in one call. Window events are taken only for our own window, while
        // SDL_QUIT counts wherever it comes from.
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                events.push_back(EventType::Close);
            } else if (e.type == SDL_WINDOWEVENT && window_ &&
                       e.window.windowID == SDL_GetWindowID(window_)) {
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        events.push_back(EventType::Close);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focusLost_ = false;
                        events.push_back(EventType::FocusGained);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focusLost_ = true;
                        events.push_back(EventType::FocusLost);
                        break;
                    default:
                        break;
                }
            } else if (e.type == SDL_MOUSEMOTION) {
                // Added up, not replaced: several motions may arrive between two reads of the
                // mouse.
                mouseDx_ += e.motion.xrel;
                mouseDy_ += e.motion.yrel;
            } else if (e.type == SDL_MOUSEWHEEL) {
                // A flipped wheel reports the opposite sign, so it is turned back: -1 flipped
                // becomes one notch away from the user, or 120.
                int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                mouseDz_ += notches * 120;
            }
        }
    }

    void Idle() override { SDL_Delay(1); }

    void ReadKeyboard(std::uint8_t keys[256]) override {
        // Keys that are up are not visited below, so the array must start as all up.
        std::memset(keys, 0, 256);
        if (!videoReady_) return;
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        for (int sc = 0; sc < count; ++sc) {
            if (!state[sc]) continue;
            // 0 means that the key has no DirectInput code; such a key is left out.
            std::uint8_t code = DirectInputCodeOf(static_cast<SDL_Scancode>(sc));
            if (code != 0) keys[code] = 0x80;
        }
    }

    int ShowMessageBox(HWND, const char* text, const char* caption, UINT style) override {
        std::string message = text::Cp932ToUtf8(text);
        std::string title = text::Cp932ToUtf8(caption);
        SDL_MessageBoxButtonData buttons[3];
        int count = 0;
        // The low four bits choose the set of buttons. Each button's id is the Windows answer
        // itself, so the pressed id can be returned as it is. A style not listed gets a lone OK
        // that both Return and Escape press.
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
        // Once the program is told to end, no further box opens, so a message during shut-down
        // cannot hold it up.
        if (EndRequested()) return EscapeAnswer(style);
        auto call = std::make_shared<BoxCall>();
        call->title = title;
        call->message = message;
        std::copy(buttons, buttons + count, call->buttons);
        call->count = count;
        call->flags = (style & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
        call->owner = window_;
        // Detached, because the box may outlast this call; the thread's copy of the pointer keeps
        // `call` alive.
        std::thread(ShowBoxOnThisThread, call).detach();

        std::unique_lock guard(call->lock);
        // The signal handler only sets a flag and cannot wake this wait, so the flag is looked at
        // every 20 ms. The wait releases the lock, which lets the box's thread store its result.
        while (!call->done && !EndRequested())
            call->finished.wait_for(guard, std::chrono::milliseconds(20));
        // `done` is tested before the end request, so an answer given at the same moment still
        // counts.
        if (!call->done) {
            // Told to end: the box goes away and counts as closed without a button.
            if (call->thread != 0) EndBoxHelpers(call->thread);
            // Gives the box up to a second to close. After that the answer is returned anyway and
            // the thread is left to finish by itself.
            call->finished.wait_for(guard, std::chrono::seconds(1), [&] { return call->done; });
            return EscapeAnswer(style);
        }
        if (call->status != 0) {
            SDL_Log("%s: %s (%s)", title.c_str(), message.c_str(), call->error.c_str());
            return 0;  // as a box that could not be shown
        }
        // Closing the box without a button counts as its escape button.
        return call->pressed < 0 ? EscapeAnswer(style) : call->pressed;
    }

    DesktopMode Desktop() override {
        // The answer when video cannot start or SDL cannot tell the mode.
        DesktopMode mode{1024, 768, 60, 32};
        if (!InitVideo()) return mode;
        SDL_DisplayMode dm;
        if (SDL_GetDesktopDisplayMode(0, &dm) == 0) {
            mode.width = dm.w;
            mode.height = dm.h;
            mode.refreshRate = dm.refresh_rate;
            // Only 16 and 32 are reported: a 15-bit desktop counts as 16, a 24-bit one as 32.
            mode.bitsPerPixel = SDL_BITSPERPIXEL(dm.format) <= 16 ? 16 : 32;
        }
        return mode;
    }

    void SetCursorVisible(bool visible) override {
        if (videoReady_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }

    // ---- Pads and mouse
    std::vector<PadInfo> AttachedPads() override {
        std::vector<PadInfo> attached;
        if (!InitPads()) return attached;
        SDL_JoystickUpdate();
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            // SDL's device number is only a place in its present list and shifts as controllers
            // come and go; the id from OpenPad does not.
            int id = OpenPad(device);
            if (id < 0) continue;
            // Taken only after OpenPad, which may add to the vector and move its entries.
            const OpenedPad& pad = pads_[id];
            attached.push_back({id, pad.name, pad.axes, pad.buttons, pad.povs});
        }
        return attached;
    }

    bool ReadPad(int id, PadState& state) override {
        if (id < 0 || id >= static_cast<int>(pads_.size())) return false;
        const OpenedPad& pad = pads_[id];
        // Without a window nothing pumps the events that bring the controllers' news.
        if (!videoReady_) SDL_JoystickUpdate();
        // A pad that has gone leaves `state` untouched.
        if (!SDL_JoystickGetAttached(pad.joystick)) return false;
        std::memset(&state, 0, sizeof state);
        // Zero is right for axes and buttons the pad lacks, but for a hat it would mean up.
        for (auto& pov : state.povs) pov = 0xFFFFFFFFu;
        if (pad.controller) {
            ReadController(pad.controller, state);
        } else {
            for (int i = 0; i < pad.axes; ++i) state.axes[i] = SDL_JoystickGetAxis(pad.joystick, i);
            for (int i = 0; i < pad.buttons; ++i)
                state.buttons[i] = SDL_JoystickGetButton(pad.joystick, i) ? 0x80 : 0;
            for (int i = 0; i < pad.povs; ++i)
                state.povs[i] = PovOfHat(SDL_JoystickGetHat(pad.joystick, i));
        }
        return true;
    }

    void ReadMouse(MouseState& state) override {
        state.dx = mouseDx_;
        state.dy = mouseDy_;
        state.dz = mouseDz_;
        // The next read starts from zero, so no motion is reported twice.
        mouseDx_ = mouseDy_ = mouseDz_ = 0;
        Uint32 buttons = videoReady_ ? SDL_GetMouseState(nullptr, nullptr) : 0;
        // SDL numbers the middle button before the right one, while MouseState wants left, right,
        // middle; the table puts them in that order. Places 5 to 7 stay up.
        const int order[5] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1,
                              SDL_BUTTON_X2};
        std::memset(state.buttons, 0, sizeof state.buttons);
        for (int i = 0; i < 5; ++i)
            if (buttons & SDL_BUTTON(order[i])) state.buttons[i] = 0x80;
    }

private:
    struct OpenedPad {
        // SDL gives a new instance id at each connection, so a controller plugged in again gets a
        // new entry and a new id.
        SDL_JoystickID instance;
        SDL_GameController* controller;  // null for a plain joystick
        // For a game controller this is the handle inside `controller`, not one opened separately.
        SDL_Joystick* joystick;
        std::string name;
        int axes, buttons, povs;
    };

    bool InitPads() {
        // The outcome is remembered either way: a failed start is logged once and not tried again
        // at each look for pads.
        if (padsReady_) return true;
        if (padsFailed_) return false;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) != 0) {
            SDL_Log("SDL game controllers: %s", SDL_GetError());
            padsFailed_ = true;
            return false;
        }
        padsReady_ = true;
        return true;
    }

    // The pad's id, opening the device the first time it is seen; -1 if it cannot be opened.
    int OpenPad(int device) {
        SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(device);
        // Entries are never removed, so an index stays good as the pad's id. A known pad that has
        // gone gives -1, and its place is not used again.
        for (int id = 0; id < static_cast<int>(pads_.size()); ++id)
            if (pads_[id].instance == instance)
                return SDL_JoystickGetAttached(pads_[id].joystick) ? id : -1;
        OpenedPad pad{instance, nullptr, nullptr, {}, 0, 0, 0};
        if (SDL_IsGameController(device)) {
            pad.controller = SDL_GameControllerOpen(device);
            // Nothing has been stored yet, so the next AttachedPads tries this device again.
            if (!pad.controller) return -1;
            pad.joystick = SDL_GameControllerGetJoystick(pad.controller);
            const char* name = SDL_GameControllerName(pad.controller);
            pad.name = name ? name : "Game Controller";
            // These counts must agree with what ReadController fills in: six axes, the button
            // table and one hat made from the D-pad.
            pad.axes = 6;
            pad.buttons = kControllerButtonCount;
            pad.povs = 1;
        } else {
            pad.joystick = SDL_JoystickOpen(device);
            if (!pad.joystick) return -1;
            const char* name = SDL_JoystickName(pad.joystick);
            pad.name = name ? name : "Joystick";
            // PadState has room for 8 axes, 32 buttons and 4 hats, and ReadPad loops up to these
            // counts. A joystick with 40 buttons is taken as having 32.
            pad.axes = Clamp(SDL_JoystickNumAxes(pad.joystick), 8);
            pad.buttons = Clamp(SDL_JoystickNumButtons(pad.joystick), 32);
            pad.povs = Clamp(SDL_JoystickNumHats(pad.joystick), 4);
        }
        pads_.push_back(pad);
        return static_cast<int>(pads_.size()) - 1;
    }

    static int Clamp(int value, int most) { return value < 0 ? 0 : (value > most ? most : value); }

    // A game controller in the layout DirectInput gives such pads: sticks and triggers as
    // the six axes, the face buttons first, the D-pad as the point-of-view hat.
    static constexpr SDL_GameControllerButton kControllerButtons[] = {
        SDL_CONTROLLER_BUTTON_A,
        SDL_CONTROLLER_BUTTON_B,
        SDL_CONTROLLER_BUTTON_X,
        SDL_CONTROLLER_BUTTON_Y,
        SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
        SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
        SDL_CONTROLLER_BUTTON_BACK,
        SDL_CONTROLLER_BUTTON_START,
        SDL_CONTROLLER_BUTTON_LEFTSTICK,
        SDL_CONTROLLER_BUTTON_RIGHTSTICK,
        SDL_CONTROLLER_BUTTON_GUIDE,
    };
    // Follows the table, so a button added there is counted and read too; PadState holds at most
    // 32.
    static constexpr int kControllerButtonCount =
        static_cast<int>(sizeof kControllerButtons / sizeof kControllerButtons[0]);

    static void ReadController(SDL_GameController* controller, PadState& state) {
        // In PadState's order the left stick is X and Y, the left trigger Z, the right stick X and
        // Y rotation, and the right trigger Z rotation. SDL gives a trigger as 0 to 32767, so one
        // at rest reads as centred. The two sliders keep the zero set by ReadPad.
        const SDL_GameControllerAxis axes[6] = {
            SDL_CONTROLLER_AXIS_LEFTX,       SDL_CONTROLLER_AXIS_LEFTY,
            SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_RIGHTX,
            SDL_CONTROLLER_AXIS_RIGHTY,      SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
        for (int i = 0; i < 6; ++i) state.axes[i] = SDL_GameControllerGetAxis(controller, axes[i]);
        for (int i = 0; i < kControllerButtonCount; ++i)
            state.buttons[i] =
                SDL_GameControllerGetButton(controller, kControllerButtons[i]) ? 0x80 : 0;
        // The four D-pad buttons become the bits of an SDL hat, so both kinds of pad share
        // PovOfHat. Up with right gives 4500; up with down matches no direction and counts as
        // centred.
        Uint8 hat = SDL_HAT_CENTERED;
        if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_UP))
            hat |= SDL_HAT_UP;
        if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_DOWN))
            hat |= SDL_HAT_DOWN;
        if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT))
            hat |= SDL_HAT_LEFT;
        if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT))
            hat |= SDL_HAT_RIGHT;
        state.povs[0] = PovOfHat(hat);
    }

    // Clockwise from up in hundredths of a degree, 4500 for each eighth of a turn. A combination
    // that is no direction gives the centred value.
    static std::uint32_t PovOfHat(Uint8 hat) {
        switch (hat) {
            case SDL_HAT_UP:
                return 0;
            case SDL_HAT_RIGHTUP:
                return 4500;
            case SDL_HAT_RIGHT:
                return 9000;
            case SDL_HAT_RIGHTDOWN:
                return 13500;
            case SDL_HAT_DOWN:
                return 18000;
            case SDL_HAT_LEFTDOWN:
                return 22500;
            case SDL_HAT_LEFT:
                return 27000;
            case SDL_HAT_LEFTUP:
                return 31500;
            default:
                return 0xFFFFFFFFu;
        }
    }

    bool InitVideo() {
        // Either outcome is kept: later calls return at once, and a failure is logged only once.
        if (videoReady_) return true;
        if (videoFailed_) return false;
        // Keeps a full-screen window in place when another window takes the focus.
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            SDL_Log("Corvalt needs a desktop session (X11 or Wayland): %s", SDL_GetError());
            videoFailed_ = true;
            return false;
        }
        // Without a display SDL falls back to drivers that show nothing; a player would see a
        // program running with no window. Only a test or a user who asks for one gets them.
        const char* driver = SDL_GetCurrentVideoDriver();
        // The variable may hold a list, so the driver's name is looked for anywhere in it:
        // "x11,dummy" allows the dummy driver.
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if (driver != nullptr && IsInvisibleDriver(driver) &&
            (asked == nullptr || std::strstr(asked, driver) == nullptr)) {
            SDL_Log(
                "Corvalt needs a desktop session (X11 or Wayland): no display was found "
                "(only the '%s' video driver started)",
                driver);
            // Undoes the start above, as `videoReady_` stays false and the other methods then
            // leave video alone.
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            videoFailed_ = true;
            return false;
        }
        // X11 takes the picture as it is (shared memory); SDL would otherwise put an OpenGL
        // renderer, with its threads, between the two only to copy it.
        if (driver != nullptr && std::strcmp(driver, "x11") == 0)
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Set only after the driver has been accepted, because other methods take it as leave to
        // use SDL's video and events.
        videoReady_ = true;
        return true;
    }

    static bool IsInvisibleDriver(const char* driver) {
        return std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
    }

    bool videoReady_ = false;
    bool videoFailed_ = false;
    bool focusLost_ = false;
    SDL_Window* window_ = nullptr;
    PictureScaler scaler_;
    // Used only for a window surface whose pixel layout differs from the picture's.
    std::vector<std::uint32_t> converted_;
    // Pads and mouse
    bool padsReady_ = false;
    bool padsFailed_ = false;
    // The index is the id given to callers, so entries are only added, never removed or reordered.
    std::vector<OpenedPad> pads_;
    int mouseDx_ = 0, mouseDy_ = 0, mouseDz_ = 0;
};

}  // namespace

// Making the host does not start SDL; a missing display shows up only when a window or the desktop
// mode is asked for.
Host* NewSdlHost() {
    return new SdlHost;
}

}  // namespace platform::host
