// What tests script and what the headless host records. Lives for the whole process and is
// never destroyed, so it works during static construction and destruction alike.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/testing.h"

namespace platform::testing_state {

struct ScriptedPadState {
    testing::ScriptedPad pad;
    std::array<std::int32_t, 8> axes{};
    std::array<bool, 32> buttons{};
    bool unplugged = false;
    int acquireCalls = 0;
};

struct State {
    std::mutex lock;
    std::array<bool, static_cast<int>(testing::Fault::Count)> faults{};
    std::array<HRESULT, static_cast<int>(testing::Fault::Count)> faultResults{};
    testing::Adapter adapter;
    std::deque<int> messageBoxAnswers;
    std::vector<testing::MessageBoxRecord> messageBoxes;
    std::function<void(int)> frameHook;
    int presentCount = 0;
    std::atomic<bool> drawing{true};
    std::atomic<bool> rasterFastPaths{true};
    // The picture of the last Present: `presented` while it is still the device's, or the
    // copy in `lastFrame` once it has been read or the device was about to change it.
    const std::uint32_t* presented = nullptr;
    std::vector<std::uint32_t> lastFrame;
    int lastFrameWidth = 0;
    int lastFrameHeight = 0;
    std::array<std::uint8_t, 256> keys{};
    int pendingCloses = 0;
    int focusLostPolls = 0;  // polls left until focus comes back; 0: focused
    bool focusLostDelivered = false;
    std::string mutexFolder;
    testing::WindowState window;
    bool cursorVisible = true;
    // Pads and mouse
    std::vector<ScriptedPadState> pads;
    int padFaultTarget = -1;
    int mouseDx = 0, mouseDy = 0, mouseDz = 0;
    std::array<bool, 8> mouseButtons{};

    State() { ResetScripts(); }
    void ResetScripts();
    // Copies the presented picture into `lastFrame`; called with `lock` held.
    void KeepPresented();
};

State& Get();

}  // namespace platform::testing_state
