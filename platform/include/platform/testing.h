// Control of the headless host for tests and benchmarks: scripted input, answers and faults,
// a virtual clock, and what the program showed read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/direct3d9.h"
#include "platform/win32.h"

namespace platform::testing {

// Selects the headless host with a virtual clock. Call before the program's code runs
// (tests do it from a static initialiser that runs first).
void UseHeadless();
bool IsHeadless();

// Puts every script, fault, answer and record back to its default.
void Reset();

// ---- Virtual clock -------------------------------------------------------------------------
// Each counter read moves the clock one tick; Sleep moves it by the time asked.
void SetCounterFrequency(std::int64_t ticksPerSecond);
std::int64_t CounterFrequency();
void AdvanceClock(std::int64_t ticks);
std::int64_t ClockTicks();
// Milliseconds asked of Sleep so far.
std::int64_t SleptMilliseconds();

// ---- Faults: each makes the named platform call fail while set. ----------------------------
enum class Fault {
    RegisterClassEx,
    CreateWindowEx,
    Direct3DCreate9,
    GetDeviceCaps,
    GetAdapterDisplayMode,
    CheckDeviceMultiSampleType,
    CreateDeviceHalHardware,
    CreateDeviceHalSoftware,
    CreateDeviceRef,
    CheckDeviceFormat,
    BeginScene,
    Present,
    Reset,
    DirectInput8Create,
    KeyboardCreateDevice,
    KeyboardSetDataFormat,
    KeyboardSetCooperativeLevel,
    KeyboardAcquire,
    KeyboardGetDeviceState,
    PadCreateDevice,
    PadPoll,
    PadAcquire,
    PadGetDeviceState,
    MouseCreateDevice,
    MouseGetDeviceState,
    TextureLoad,
    FontCreate,
    DirectSoundCreate,
    MidiOutOpen,
    TimerCreate,
    // Pads and mouse
    PadEnumDevices,
    PadSetDataFormat,
    PadSetCooperativeLevel,
    PadGetCapabilities,
    PadEnumObjects,
    PadSetRange,
    PadSetAxisMode,
    MouseSetDataFormat,
    MouseSetCooperativeLevel,
    MouseSetAxisMode,
    MouseAcquire,
    Count
};
void SetFault(Fault fault, bool on = true);
bool FaultSet(Fault fault);
// The result a failing call returns where the caller tells failures apart (default E_FAIL).
void SetFaultResult(Fault fault, HRESULT result);
HRESULT FaultResult(Fault fault);

// ---- Display adapter and screen -----------------------------------------------------------
struct Adapter {
    UINT width = 1024;
    UINT height = 768;
    UINT refreshRate = 60;
    D3DFORMAT format = D3DFMT_X8R8G8B8;
    DWORD vertexShaderVersion = D3DVS_VERSION(3, 0);
    DWORD pixelShaderVersion = D3DPS_VERSION(3, 0);
    bool multiSample2 = true;    // 2-sample antialiasing for the back buffer format
    bool multiSampleD16 = true;  // ... and for the D16 depth format
    bool renderTargetTextures = true;
};
void SetAdapter(const Adapter& adapter);
const Adapter& CurrentAdapter();

// ---- Message boxes --------------------------------------------------------------------------
struct MessageBoxRecord {
    HWND owner;
    std::string text;  // the bytes the program passed (code page 932)
    std::string caption;
    UINT style;
};
// Answers are used in order; with none queued a box answers IDOK, or IDNO when it has a No.
// A box given kNoAnswer waits until SIGTERM or SIGINT ends the program.
constexpr int kNoAnswer = -1;
void QueueMessageBoxAnswer(int answer);
const std::vector<MessageBoxRecord>& MessageBoxes();
// How many boxes the program has shown so far; unlike MessageBoxes(), safe from any thread.
std::size_t MessageBoxCount();

// ---- Window -------------------------------------------------------------------------------
struct WindowState {
    bool exists = false;
    bool visible = false;
    bool fullScreen = false;
    std::string title;
    int x = 0, y = 0;  // outer position
    int clientWidth = 0, clientHeight = 0;
};
WindowState Window();
int CursorShowCount();
// The close box: the window receives WM_CLOSE through its queue.
void PressCloseBox();
// Focus moves to another program and comes back after the message queue has been polled
// this many times.
void LoseFocus(int pollsUntilBack);
bool HasFocus();
// Folder that holds the named mutexes of this process and its children.
void SetMutexFolder(const std::string& folder);

// ---- Frames -------------------------------------------------------------------------------
// Called after each Present with its 1-based number; scripts input for the next frame.
void SetFrameHook(std::function<void(int frame)> hook);
int PresentCount();
// Drawing off: draws and clears are checked and accepted, but nothing reaches the picture (for
// runs that need only the program's state, many times faster). On by default and after Reset.
void SetDrawing(bool on);
// Fast paths off: the rasteriser draws every quad as its two triangles and blends pixel by
// pixel (for tests that compare a fast path's picture with the general one). On by default and
// after Reset.
void SetRasterFastPaths(bool on);
// The picture of the last Present, 0xAARRGGBB, row by row.
const std::vector<std::uint32_t>& LastFrame();
int LastFrameWidth();
int LastFrameHeight();

// ---- Keyboard -------------------------------------------------------------------------------
void SetKey(int scanCode, bool down);
void ReleaseAllKeys();

// ---- Pads and mouse -----------------------------------------------------------------------
// No controller is attached until a test attaches one; the program finds those attached when
// its pads are set up.
struct ScriptedPad {
    std::string name = "Test Pad";
    int axes = 2;      // 0..8
    int buttons = 12;  // 0..32
    int povs = 0;      // 0..4
};
// Returns the pad's number for the calls below: 0 for the first attached, and so on.
int AttachPad(const ScriptedPad& pad = {});
// An axis value from -32768 to 32767, 0 centred, before the device scales it to its range.
void SetPadAxis(int pad, int axis, int value);
// Buttons count from 0.
void SetPadButton(int pad, int button, bool down);
// An unplugged controller is not listed and its reads fail; plugged in again it reads again.
void UnplugPad(int pad, bool unplugged = true);
// The pad faults hit only this pad's device; -1 (the default): every pad.
void SetPadFaultTarget(int pad);
// How often the program asked to acquire this pad's device.
int PadAcquireCalls(int pad);

// Motion and wheel reach the program at its next read of the mouse.
void MoveMouse(int dx, int dy);
// 120 a notch, positive away from the user.
void TurnMouseWheel(int delta);
// 0 left, 1 right, 2 middle, 3..7 the extra buttons.
void SetMouseButton(int button, bool down);

}  // namespace platform::testing
