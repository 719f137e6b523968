// The headless control API.
#include "platform/testing.h"

#include "host/faults.h"
#include "host/host.h"
#include "host/test_state.h"
#include "time/clock.h"

namespace platform::testing_state {

// Takes no lock itself: Reset holds it around the call, and the constructor runs before anyone
// else can reach the object. The mutex folder, the window state and the cursor visibility are left
// as they are, so they carry over from one reset to the next.
void State::ResetScripts() {
    faults.fill(false);
    // A fault that is switched on without a result of its own reports E_FAIL.
    faultResults.fill(E_FAIL);
    adapter = testing::Adapter{};
    messageBoxAnswers.clear();
    messageBoxes.clear();
    frameHook = nullptr;
    presentCount = 0;
    drawing = true;
    rasterFastPaths = true;
    presented = nullptr;
    lastFrame.clear();
    lastFrameWidth = lastFrameHeight = 0;
    keys.fill(0);
    pendingCloses = 0;
    focusLostPolls = 0;
    focusLostDelivered = false;
    // Pad indices handed out earlier become invalid here, and the next AttachPad returns 0 again.
    pads.clear();
    padFaultTarget = -1;
    mouseDx = mouseDy = mouseDz = 0;
    mouseButtons.fill(false);
}

// Copies width times height pixels in one run, so the presented picture must have no padding
// between rows. At 640 by 480 that is 307,200 values. The cast makes the multiplication run in
// size_t rather than int.
void State::KeepPresented() {
    if (presented == nullptr) return;
    lastFrame.assign(presented, presented + static_cast<size_t>(lastFrameWidth) * lastFrameHeight);
    // Clearing the pointer makes a second call return at once, so the copy stays as it is even
    // when the device draws over its own memory.
    presented = nullptr;
}

State& Get() {
    static State* state = new State;  // never destroyed: used during static destruction
    return *state;
}

}  // namespace platform::testing_state

namespace platform {

// Answers false under the real host before touching the test state. It takes the state lock
// itself, and that mutex is not recursive, so a caller must not already hold it.
bool Faulted(testing::Fault fault) {
    if (!host::IsHeadless()) return false;
    auto& s = testing_state::Get();
    std::lock_guard guard(s.lock);
    return s.faults[static_cast<int>(fault)];
}

// The real host always draws. The flag is atomic, so this check needs no lock.
bool DrawingOn() {
    return !host::IsHeadless() || testing_state::Get().drawing;
}

bool RasterFastPathsOn() {
    return !host::IsHeadless() || testing_state::Get().rasterFastPaths;
}

// Returns the stored result whether or not the fault is on; callers ask Faulted for that.
HRESULT FaultResultFor(testing::Fault fault) {
    auto& s = testing_state::Get();
    std::lock_guard guard(s.lock);
    return s.faultResults[static_cast<int>(fault)];
}

}  // namespace platform

namespace platform::testing {

using testing_state::Get;

// The clock keeps its own state outside this object, so the virtual time, its frequency and the
// slept total survive a reset.
void Reset() {
    auto& s = Get();
    std::lock_guard guard(s.lock);
    s.ResetScripts();
}

void SetCounterFrequency(std::int64_t ticksPerSecond) {
    clock::SetVirtualFrequency(ticksPerSecond);
}
std::int64_t CounterFrequency() {
    return clock::Frequency();
}
void AdvanceClock(std::int64_t ticks) {
    clock::AdvanceVirtual(ticks);
}
std::int64_t ClockTicks() {
    return clock::PeekTicks();
}
std::int64_t SleptMilliseconds() {
    return clock::SleptMilliseconds();
}

void SetFault(Fault fault, bool on) {
    auto& s = Get();
    std::lock_guard guard(s.lock);
    s.faults[static_cast<int>(fault)] = on;
}

// Goes through Faulted, so it is false outside the headless host even after SetFault has switched
// the fault on.
bool FaultSet(Fault fault) {
    return Faulted(fault);
}

// Only stores the code; SetFault must still switch the fault on.
void SetFaultResult(Fault fault, HRESULT result) {
    auto& s = Get();
    std::lock_guard guard(s.lock);
    s.faultResults[static_cast<int>(fault)] = result;
}

HRESULT FaultResult(Fault fault) {
    return FaultResultFor(fault);
}

void SetAdapter(const Adapter& adapter) {
    auto& s = Get();
    std::lock_guard guard(s.lock);
    s.adapter = adapter;
}

const Adapter& CurrentAdapter() {
    return Get().adapter;
}

void QueueMessageBoxAnswer(int answer) {
    auto& s = Get();
    std::lock_guard guard(s.lock);
    s.messageBoxAnswers.push_back(answer);
}

const std::vector<MessageBoxRecord>& MessageBoxes() {
    return Get().messageBoxes;
}

std::size_t MessageBoxCount() {
    auto& s = Get();
    std::lock_guard guard(s.lock);
    return s.messageBoxes.size();
}

WindowState Window() {
    auto& s = Get();
    std::lock_guard guard(s.lock);
    return s.window;
}

int CursorShowCount();  // defined with the cursor counter

void PressCloseBox() {
    auto& s = Get();
    std::lock_guard guard(s.lock);
    ++s.pendingCloses;
}

void LoseFocus(int pollsUntilBack) {
    auto& s = Get();
    std::lock_guard guard(s.lock);
    // A count of 0 means focused, so anything below 1 is raised to 1: LoseFocus(0) still loses
    // focus for one poll.
    s.focusLostPolls = pollsUntilBack < 1 ? 1 : pollsUntilBack;
    s.focusLostDelivered = false;
}

bool HasFocus() {
    auto& s = Get();
    std::lock_guard guard(s.lock);
    return s.focusLostPolls == 0;
}

void SetMutexFolder(const std::string& folder) {
    auto& s = Get();
    std::lock_guard guard(s.lock);
    s.mutexFolder = folder;
}

void SetFrameHook(std::function<void(int frame)> hook) {
    auto& s = Get();
    std::lock_guard guard(s.lock);
    s.frameHook = std::move(hook);
}

void SetDrawing(bool on) {
    Get().drawing = on;
}

void SetRasterFastPaths(bool on) {
    Get().rasterFastPaths = on;
}

int PresentCount() {
    return Get().presentCount;
}
// Fetches the picture only when it is asked for: KeepPresented copies it under the lock if the
// device still holds it, and otherwise the earlier copy is returned unchanged.
const std::vector<std::uint32_t>& LastFrame() {
    auto& s = Get();
    std::lock_guard guard(s.lock);
    s.KeepPresented();
    return s.lastFrame;
}
int LastFrameWidth() {
    return Get().lastFrameWidth;
}
int LastFrameHeight() {
    return Get().lastFrameHeight;
}

void SetKey(int scanCode, bool down) {
    if (scanCode < 0 || scanCode > 255) return;
    auto& s = Get();
    std::lock_guard guard(s.lock);
    // DirectInput marks a held key by the high bit of its byte, hence 0x80 rather than 1.
    s.keys[scanCode] = down ? 0x80 : 0;
}

void ReleaseAllKeys() {
    auto& s = Get();
    std::lock_guard guard(s.lock);
    s.keys.fill(0);
}

// ---- Pads and mouse -----------------------------------------------------------------------

namespace {
// Reads the pad list, so the caller must hold the lock. With two pads attached, 0 and 1 pass while
// -1 and 2 fail.
bool ValidPad(const testing_state::State& s, int pad) {
    return pad >= 0 && pad < static_cast<int>(s.pads.size());
}
}  // namespace

// The returned index is what the other pad functions take. Pads are only ever appended until a
// reset, so an index keeps naming the same pad. A new pad starts with centred axes and no button
// down.
int AttachPad(const ScriptedPad& pad) {
    auto& s = Get();
    std::lock_guard guard(s.lock);
    testing_state::ScriptedPadState scripted;
    scripted.pad = pad;
    s.pads.push_back(scripted);
    return static_cast<int>(s.pads.size()) - 1;
}

void SetPadAxis(int pad, int axis, int value) {
    auto& s = Get();
    std::lock_guard guard(s.lock);
    if (!ValidPad(s, pad) || axis < 0 || axis >= 8) return;
    // Clamps to the signed 16-bit range: 40000 is stored as 32767 and -40000 as -32768.
    s.pads[pad].axes[axis] = value < -32768 ? -32768 : (value > 32767 ? 32767 : value);
}

void SetPadButton(int pad, int button, bool down) {
    auto& s = Get();
    std::lock_guard guard(s.lock);
    if (!ValidPad(s, pad) || button < 0 || button >= 32) return;
    s.pads[pad].buttons[button] = down;
}

// Only marks the pad. Its slot stays in the list, so the indices of the other pads do not shift,
// and passing false plugs it back in with its axes and buttons kept.
void UnplugPad(int pad, bool unplugged) {
    auto& s = Get();
    std::lock_guard guard(s.lock);
    if (ValidPad(s, pad)) s.pads[pad].unplugged = unplugged;
}

void SetPadFaultTarget(int pad) {
    auto& s = Get();
    std::lock_guard guard(s.lock);
    s.padFaultTarget = pad;
}

// An unknown pad gives 0, the same answer as a pad that has not been acquired yet.
int PadAcquireCalls(int pad) {
    auto& s = Get();
    std::lock_guard guard(s.lock);
    return ValidPad(s, pad) ? s.pads[pad].acquireCalls : 0;
}

// Movements add up: moving by 3 and then by 4 leaves 7 pending.
void MoveMouse(int dx, int dy) {
    auto& s = Get();
    std::lock_guard guard(s.lock);
    s.mouseDx += dx;
    s.mouseDy += dy;
}

void TurnMouseWheel(int delta) {
    auto& s = Get();
    std::lock_guard guard(s.lock);
    s.mouseDz += delta;
}

void SetMouseButton(int button, bool down) {
    auto& s = Get();
    std::lock_guard guard(s.lock);
    if (button >= 0 && button < 8) s.mouseButtons[button] = down;
}

}  // namespace platform::testing
