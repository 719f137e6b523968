// No window, no devices: everything the program shows is recorded, everything it reads is
// scripted through platform/testing.h.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "host/end_request.h"
#include "host/host.h"
#include "host/test_state.h"

namespace platform::host {
namespace {

// Keeps nothing of its own: calls record into, or are answered from, the one state that
// testing_state::Get() returns, which the tests' side shares.
class HeadlessHost final : public Host {
public:
    bool CreateWindow(const std::string& title, int x, int y, int clientWidth,
                      int clientHeight) override {
        auto& s = testing_state::Get();
        std::lock_guard guard(s.lock);
        // The whole record is replaced, so the visible and full-screen marks of an earlier window
        // go back to their defaults. The present count lies outside it and runs on.
        s.window = testing::WindowState{};
        s.window.exists = true;
        s.window.title = title;
        s.window.x = x;
        s.window.y = y;
        s.window.clientWidth = clientWidth;
        s.window.clientHeight = clientHeight;
        return true;
    }

    void DestroyWindow() override {
        auto& s = testing_state::Get();
        std::lock_guard guard(s.lock);
        // Only the two flags change; title, position and size can still be read after the window
        // has gone.
        s.window.exists = false;
        s.window.visible = false;
    }

    void ShowWindow() override {
        auto& s = testing_state::Get();
        std::lock_guard guard(s.lock);
        s.window.visible = true;
    }

    void SetTitle(const std::string& title) override {
        auto& s = testing_state::Get();
        std::lock_guard guard(s.lock);
        s.window.title = title;
    }

    void SetFullScreen(bool fullScreen) override {
        auto& s = testing_state::Get();
        std::lock_guard guard(s.lock);
        s.window.fullScreen = fullScreen;
    }

    void Present(const std::uint32_t* argb, int width, int height) override {
        auto& s = testing_state::Get();
        // The hook is copied under the lock and called after it is released, so a hook that needs
        // the same state does not run with the lock held.
        std::function<void(int)> hook;
        int frame;
        {
            // Copied only when a test reads it back, or before the device changes it.
            std::lock_guard guard(s.lock);
            s.presented = argb;
            s.lastFrameWidth = width;
            s.lastFrameHeight = height;
            // Counted before use: the first picture gives the hook 1, not 0.
            frame = ++s.presentCount;
            hook = s.frameHook;
        }
        if (hook) hook(frame);
    }

    void ForgetPicture(const std::uint32_t* argb) override {
        auto& s = testing_state::Get();
        std::lock_guard guard(s.lock);
        // Only the picture last presented is held by pointer, so a change to another one needs no
        // copy.
        if (s.presented == argb) s.KeepPresented();
    }

    void PollEvents(std::vector<EventType>& events) override {
        auto& s = testing_state::Get();
        std::lock_guard guard(s.lock);
        for (; s.pendingCloses > 0; --s.pendingCloses) events.push_back(EventType::Close);
        // Focus comes back after as many further polls as were asked for. With 2, the first poll
        // reports FocusLost and leaves the count, the second brings it to 1, and the third to 0
        // and reports FocusGained.
        if (s.focusLostPolls > 0) {
            if (!s.focusLostDelivered) {
                s.focusLostDelivered = true;
                events.push_back(EventType::FocusLost);
            } else if (--s.focusLostPolls == 0) {
                events.push_back(EventType::FocusGained);
            }
        }
    }

    void Idle() override {}

    void ReadKeyboard(std::uint8_t keys[256]) override {
        auto& s = testing_state::Get();
        std::lock_guard guard(s.lock);
        for (int i = 0; i < 256; ++i) keys[i] = s.keys[i];
    }

    int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT style) override {
        auto& s = testing_state::Get();
        std::unique_lock guard(s.lock);
        // Null text or caption is recorded as an empty string, because a std::string cannot be
        // made from a null pointer.
        s.messageBoxes.push_back({owner, text ? text : "", caption ? caption : "", style});
        // Scripted answers are used up in order, one a box. With none left, the box answers itself
        // at once: No where the style has Yes and No buttons, otherwise OK, also for OK/Cancel.
        if (!s.messageBoxAnswers.empty()) {
            int answer = s.messageBoxAnswers.front();
            s.messageBoxAnswers.pop_front();
            if (answer != testing::kNoAnswer) return answer;
            // Left unanswered, like a user gone away: only an end request closes it.
            guard.unlock();
            while (!EndRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return EscapeAnswer(style);
        }
        UINT buttons = style & 0xF;
        return (buttons == MB_YESNOCANCEL || buttons == MB_YESNO) ? IDNO : IDOK;
    }

    DesktopMode Desktop() override {
        auto& a = testing_state::Get().adapter;
        int bits = a.format == D3DFMT_R5G6B5 || a.format == D3DFMT_X1R5G5B5 ? 16 : 32;
        return {static_cast<int>(a.width), static_cast<int>(a.height),
                static_cast<int>(a.refreshRate), bits};
    }

    void SetCursorVisible(bool visible) override {
        auto& s = testing_state::Get();
        std::lock_guard guard(s.lock);
        s.cursorVisible = visible;
    }

    // ---- Pads and mouse
    std::vector<PadInfo> AttachedPads() override {
        auto& s = testing_state::Get();
        std::lock_guard guard(s.lock);
        std::vector<PadInfo> pads;
        // The id is the index in the scripted list. An unplugged pad is passed over but keeps its
        // place, so with pad 0 unplugged pad 1 is still reported as id 1.
        for (int id = 0; id < static_cast<int>(s.pads.size()); ++id) {
            const auto& p = s.pads[id];
            if (p.unplugged) continue;
            pads.push_back({id, p.pad.name, Clamp(p.pad.axes, 8), Clamp(p.pad.buttons, 32),
                            Clamp(p.pad.povs, 4)});
        }
        return pads;
    }

    bool ReadPad(int id, PadState& state) override {
        auto& s = testing_state::Get();
        std::lock_guard guard(s.lock);
        if (id < 0 || id >= static_cast<int>(s.pads.size()) || s.pads[id].unplugged) return false;
        const auto& p = s.pads[id];
        for (int i = 0; i < 8; ++i) state.axes[i] = p.axes[i];
        // Hats are reported as centred in every reading; 0 would mean up.
        for (auto& pov : state.povs) pov = 0xFFFFFFFFu;
        for (int i = 0; i < 32; ++i) state.buttons[i] = p.buttons[i] ? 0x80 : 0;
        return true;
    }

    void ReadMouse(MouseState& state) override {
        auto& s = testing_state::Get();
        std::lock_guard guard(s.lock);
        state.dx = s.mouseDx;
        state.dy = s.mouseDy;
        state.dz = s.mouseDz;
        // Motion is handed over once: a second read with no motion between gives zeros. Buttons
        // are a state, not a sum, and stay as they are.
        s.mouseDx = s.mouseDy = s.mouseDz = 0;
        for (int i = 0; i < 8; ++i) state.buttons[i] = s.mouseButtons[i] ? 0x80 : 0;
    }

private:
    static int Clamp(int value, int most) { return value < 0 ? 0 : (value > most ? most : value); }
};

std::mutex g_mutexFolderLock;
std::string g_mutexFolder;
// 0 stands for no folder named yet, as no process sees 0 as its own id.
pid_t g_mutexFolderOwner = 0;

// Only the process that named the folder removes it: a child forked from it inherits this
// handler and shares the folder, which its parent may still use.
void RemoveMutexFolder() {
    std::lock_guard guard(g_mutexFolderLock);
    if (g_mutexFolderOwner != getpid()) return;
    std::error_code error;
    // A folder that was never made gives an error code instead of an exception, and the loop then
    // has nothing to visit.
    for (const auto& entry : std::filesystem::directory_iterator(g_mutexFolder, error)) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test: "mutex-a" goes, "my-mutex-a" stays.
        if (name.rfind("mutex-", 0) == 0) std::filesystem::remove(entry.path(), error);
    }
    std::filesystem::remove(g_mutexFolder, error);  // only when nothing else is in it
}

}  // namespace

std::string HeadlessMutexFolder() {
    std::lock_guard guard(g_mutexFolderLock);
    // A forked child differs from the recorded owner and so names a folder of its own on its first
    // call. It then has the exit handler twice, the inherited one and its own; the second run
    // finds the folder already emptied. The folder is only named here, not made.
    if (g_mutexFolderOwner != getpid()) {
        g_mutexFolderOwner = getpid();
        g_mutexFolder = "/tmp/corvalt-headless-" + std::to_string(g_mutexFolderOwner);
        std::atexit(RemoveMutexFolder);
    }
    return g_mutexFolder;
}

Host* NewHeadlessHost() {
    return new HeadlessHost;
}

}  // namespace platform::host
