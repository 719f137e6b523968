// The system mouse: DIMOUSESTATE2 from the host's motion, wheel and buttons.
#include <cstring>

#include "com/ref_counted.h"
#include "dinput8/devices.h"
#include "host/faults.h"
#include "host/host.h"

namespace platform::dinput8 {
namespace {

using testing::Fault;

constexpr DWORD kDevTypeMouse = 0x12;
constexpr DWORD kAttached = 0x1;

class Mouse final : public com::RefCounted<IDirectInputDevice8A> {
public:
    HRESULT GetCapabilities(DIDEVCAPS* caps) override {
        if (caps == nullptr || caps->dwSize != sizeof(DIDEVCAPS)) return DIERR_INVALIDPARAM;
        *caps = DIDEVCAPS{sizeof(DIDEVCAPS), kAttached, kDevTypeMouse, 3, 8, 0, 0, 0, 0, 0, 0};
        return DI_OK;
    }
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID, DWORD) override {
        return callback ? DI_OK : DIERR_INVALIDPARAM;
    }

    HRESULT SetProperty(const GUID* property, const DIPROPHEADER* header) override {
        if (header == nullptr || header->dwHeaderSize != sizeof(DIPROPHEADER))
            return DIERR_INVALIDPARAM;
        if (property != DIPROP_AXISMODE) return DIERR_UNSUPPORTED;
        if (header->dwSize != sizeof(DIPROPDWORD) || header->dwHow != DIPH_DEVICE ||
            header->dwObj != 0)
            return DIERR_INVALIDPARAM;
        DWORD mode = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
        if (mode != DIPROPAXISMODE_ABS && mode != DIPROPAXISMODE_REL) return DIERR_INVALIDPARAM;
        if (Faulted(Fault::MouseSetAxisMode)) return FaultResultFor(Fault::MouseSetAxisMode);
        absolute_ = mode == DIPROPAXISMODE_ABS;
        return DI_OK;
    }

    HRESULT Acquire() override {
        if (!formatSet_ || !levelSet_) return DIERR_INVALIDPARAM;
        if (Faulted(Fault::MouseAcquire)) return FaultResultFor(Fault::MouseAcquire);
        if (foreground_ && !WindowInFront(window_)) {
            acquired_ = false;
            return DIERR_OTHERAPPHASPRIO;
        }
        if (acquired_) return S_FALSE;
        // Motion while the device was not ours does not count.
        host::MouseState discarded;
        host::Current().ReadMouse(discarded);
        acquired_ = true;
        return DI_OK;
    }

    HRESULT Unacquire() override {
        if (!acquired_) return DI_NOEFFECT;
        acquired_ = false;
        return DI_OK;
    }

    HRESULT GetDeviceState(DWORD size, LPVOID data) override {
        if (data == nullptr || size != sizeof(DIMOUSESTATE2)) return DIERR_INVALIDPARAM;
        if (foreground_ && !WindowInFront(window_)) acquired_ = false;
        if (!acquired_) return DIERR_NOTACQUIRED;
        if (Faulted(Fault::MouseGetDeviceState)) return FaultResultFor(Fault::MouseGetDeviceState);
        host::MouseState m;
        host::Current().ReadMouse(m);
        DIMOUSESTATE2 out;
        std::memset(&out, 0, sizeof out);
        if (absolute_) {
            x_ += m.dx;
            y_ += m.dy;
            z_ += m.dz;
            out.lX = x_;
            out.lY = y_;
            out.lZ = z_;
        } else {
            out.lX = m.dx;
            out.lY = m.dy;
            out.lZ = m.dz;
        }
        for (int i = 0; i < 8; ++i) out.rgbButtons[i] = m.buttons[i] ? 0x80 : 0;
        std::memcpy(data, &out, sizeof out);
        return DI_OK;
    }

    HRESULT SetDataFormat(const DIDATAFORMAT* format) override {
        if (format != &c_dfDIMouse2) return DIERR_INVALIDPARAM;
        if (Faulted(Fault::MouseSetDataFormat)) return FaultResultFor(Fault::MouseSetDataFormat);
        formatSet_ = true;
        return DI_OK;
    }

    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
        bool foreground = false;
        HRESULT checked = CheckCooperativeLevel(window, flags, foreground);
        if (FAILED(checked)) return checked;
        if (Faulted(Fault::MouseSetCooperativeLevel))
            return FaultResultFor(Fault::MouseSetCooperativeLevel);
        window_ = window;
        foreground_ = foreground;
        levelSet_ = true;
        return DI_OK;
    }

    HRESULT Poll() override { return acquired_ ? DI_NOEFFECT : DIERR_NOTACQUIRED; }

private:
    bool formatSet_ = false;
    bool levelSet_ = false;
    bool acquired_ = false;
    bool foreground_ = false;
    bool absolute_ = false;  // a mouse reports motion until told otherwise
    LONG x_ = 0, y_ = 0, z_ = 0;
    HWND window_ = nullptr;
};

}  // namespace

IDirectInputDevice8A* NewMouse() {
    return new Mouse;
}

}  // namespace platform::dinput8
