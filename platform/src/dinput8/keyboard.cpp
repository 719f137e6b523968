// The system keyboard: 256 scan-code bytes read from the host.
#include "dinput8/device_base.h"
#include "host/faults.h"
#include "host/host.h"

namespace platform::dinput8 {

namespace {

using testing::Fault;

// Adds the host's key state to the shared device logic. It has no acquisition hooks of its own, so
// Acquire depends on set-up and the window alone.
class Keyboard final : public DeviceBase {
public:
    Keyboard()
        : DeviceBase(&c_dfDIKeyboard,
                     {Fault::KeyboardSetDataFormat, Fault::KeyboardSetCooperativeLevel,
                      Fault::KeyboardAcquire}) {}

    HRESULT GetCapabilities(DIDEVCAPS* caps) override {
        // The caller fills in dwSize beforehand; a different size means another structure layout,
        // and nothing is written.
        if (caps == nullptr || caps->dwSize != sizeof(DIDEVCAPS)) return DIERR_INVALIDPARAM;
        *caps = DIDEVCAPS{sizeof(DIDEVCAPS), 1, DI8DEVCLASS_KEYBOARD, 0, 256, 0, 0, 0, 0, 0, 0};
        return DI_OK;
    }
    // Lists no objects, and accepts a null callback because it does not call it.
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA, LPVOID, DWORD) override { return DI_OK; }
    HRESULT SetProperty(const GUID*, const DIPROPHEADER*) override { return DIERR_UNSUPPORTED; }

    HRESULT GetDeviceState(DWORD size, LPVOID data) override {
        if (data == nullptr || size != 256) return DIERR_INVALIDPARAM;
        if (!HoldsInput()) return DIERR_NOTACQUIRED;
        if (Faulted(Fault::KeyboardGetDeviceState))
            return FaultResultFor(Fault::KeyboardGetDeviceState);
        // The host writes straight into the caller's buffer, so the size and the hold on the input
        // must be checked first.
        host::Current().ReadKeyboard(static_cast<std::uint8_t*>(data));
        return DI_OK;
    }
};

}  // namespace

IDirectInputDevice8A* NewKeyboard() {
    return new Keyboard;
}

}  // namespace platform::dinput8
