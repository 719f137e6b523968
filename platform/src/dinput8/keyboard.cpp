// The system keyboard: 256 scan-code bytes read from the host.
#include "com/ref_counted.h"
#include "dinput8/devices.h"
#include "host/faults.h"
#include "host/host.h"

namespace platform::dinput8 {

bool WindowInFront(HWND window) {
    return window != nullptr && GetActiveWindow() == window;
}

namespace {

using testing::Fault;

class Keyboard final : public com::RefCounted<IDirectInputDevice8A> {
public:
    HRESULT GetCapabilities(DIDEVCAPS* caps) override {
        if (caps == nullptr || caps->dwSize != sizeof(DIDEVCAPS)) return DIERR_INVALIDPARAM;
        *caps = DIDEVCAPS{sizeof(DIDEVCAPS), 1, DI8DEVCLASS_KEYBOARD, 0, 256, 0, 0, 0, 0, 0, 0};
        return DI_OK;
    }
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA, LPVOID, DWORD) override { return DI_OK; }
    HRESULT SetProperty(const GUID*, const DIPROPHEADER*) override { return DIERR_UNSUPPORTED; }

    HRESULT Acquire() override {
        if (!formatSet_ || !levelSet_) return DIERR_INVALIDPARAM;
        if (Faulted(Fault::KeyboardAcquire)) return FaultResultFor(Fault::KeyboardAcquire);
        if (foreground_ && !WindowInFront(window_)) {
            acquired_ = false;
            return DIERR_OTHERAPPHASPRIO;
        }
        if (acquired_) return S_FALSE;
        acquired_ = true;
        return DI_OK;
    }

    HRESULT Unacquire() override {
        if (!acquired_) return DI_NOEFFECT;
        acquired_ = false;
        return DI_OK;
    }

    HRESULT GetDeviceState(DWORD size, LPVOID data) override {
        if (data == nullptr || size != 256) return DIERR_INVALIDPARAM;
        // A foreground device is lost as soon as its window leaves the front.
        if (foreground_ && !WindowInFront(window_)) acquired_ = false;
        if (!acquired_) return DIERR_NOTACQUIRED;
        if (Faulted(Fault::KeyboardGetDeviceState))
            return FaultResultFor(Fault::KeyboardGetDeviceState);
        host::Current().ReadKeyboard(static_cast<std::uint8_t*>(data));
        return DI_OK;
    }

    HRESULT SetDataFormat(const DIDATAFORMAT* format) override {
        if (format != &c_dfDIKeyboard) return DIERR_INVALIDPARAM;
        if (Faulted(Fault::KeyboardSetDataFormat))
            return FaultResultFor(Fault::KeyboardSetDataFormat);
        formatSet_ = true;
        return DI_OK;
    }

    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
        bool exclusive = (flags & DISCL_EXCLUSIVE) != 0, shared = (flags & DISCL_NONEXCLUSIVE) != 0;
        bool front = (flags & DISCL_FOREGROUND) != 0, back = (flags & DISCL_BACKGROUND) != 0;
        if (exclusive == shared || front == back) return DIERR_INVALIDPARAM;
        if (front && !IsWindow(window)) return DIERR_INVALIDPARAM;
        if (Faulted(Fault::KeyboardSetCooperativeLevel))
            return FaultResultFor(Fault::KeyboardSetCooperativeLevel);
        window_ = window;
        foreground_ = front;
        levelSet_ = true;
        return DI_OK;
    }

    HRESULT Poll() override { return acquired_ ? DI_NOEFFECT : DIERR_NOTACQUIRED; }

private:
    bool formatSet_ = false;
    bool levelSet_ = false;
    bool acquired_ = false;
    bool foreground_ = false;
    HWND window_ = nullptr;
};

}  // namespace

IDirectInputDevice8A* NewKeyboard() {
    return new Keyboard;
}

}  // namespace platform::dinput8
