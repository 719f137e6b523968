// The system mouse: DIMOUSESTATE2 from the host's motion, wheel and buttons.
#include <cstring>

#include "dinput8/device_base.h"
#include "host/faults.h"
#include "host/host.h"

namespace platform::dinput8 {
namespace {

using testing::Fault;

constexpr DWORD kDevTypeMouse = 0x12;
constexpr DWORD kAttached = 0x1;

// Turns the host's motion counts into either relative or running absolute positions. Both
// SetProperty and the reads work on absolute_, so a change of mode takes effect at the next
// GetDeviceState.
class Mouse final : public DeviceBase {
public:
    Mouse()
        : DeviceBase(&c_dfDIMouse2, {Fault::MouseSetDataFormat, Fault::MouseSetCooperativeLevel,
                                     Fault::MouseAcquire}) {}

    HRESULT GetCapabilities(DIDEVCAPS* caps) override {
        if (caps == nullptr || caps->dwSize != sizeof(DIDEVCAPS)) return DIERR_INVALIDPARAM;
        *caps = DIDEVCAPS{sizeof(DIDEVCAPS), kAttached, kDevTypeMouse, 3, 8, 0, 0, 0, 0, 0, 0};
        return DI_OK;
    }
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID, DWORD) override {
        // Reports no objects, but unlike the keyboard it insists on a callback.
        return callback ? DI_OK : DIERR_INVALIDPARAM;
    }

    HRESULT SetProperty(const GUID* property, const DIPROPHEADER* header) override {
        if (header == nullptr || header->dwHeaderSize != sizeof(DIPROPHEADER))
            return DIERR_INVALIDPARAM;
        // The DIPROP_ names are small numbers cast to GUID pointers, so they are compared as
        // pointers and must not be dereferenced.
        if (property != DIPROP_AXISMODE) return DIERR_UNSUPPORTED;
        if (header->dwSize != sizeof(DIPROPDWORD) || header->dwHow != DIPH_DEVICE ||
            header->dwObj != 0)
            return DIERR_INVALIDPARAM;
        // The cast relies on the dwSize check above, which shows that the caller passed a
        // DIPROPDWORD.
        DWORD mode = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
        if (mode != DIPROPAXISMODE_ABS && mode != DIPROPAXISMODE_REL) return DIERR_INVALIDPARAM;
        if (Faulted(Fault::MouseSetAxisMode)) return FaultResultFor(Fault::MouseSetAxisMode);
        absolute_ = mode == DIPROPAXISMODE_ABS;
        return DI_OK;
    }

    HRESULT GetDeviceState(DWORD size, LPVOID data) override {
        if (data == nullptr || size != sizeof(DIMOUSESTATE2)) return DIERR_INVALIDPARAM;
        if (!HoldsInput()) return DIERR_NOTACQUIRED;
        if (Faulted(Fault::MouseGetDeviceState)) return FaultResultFor(Fault::MouseGetDeviceState);
        host::MouseState m;
        // Reading takes up the motion gathered since the last read, so it comes after the checks;
        // a refused call leaves that motion for later.
        host::Current().ReadMouse(m);
        DIMOUSESTATE2 out;
        std::memset(&out, 0, sizeof out);
        if (absolute_) {
            // The sums start at 0: moves of 5 and then -2 read as 5 and 3 here, and as 5 and -2 in
            // relative mode. Relative reads do not add to the sums.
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
        // DirectInput marks a pressed button by the high bit of its byte.
        for (int i = 0; i < 8; ++i) out.rgbButtons[i] = m.buttons[i] ? 0x80 : 0;
        std::memcpy(data, &out, sizeof out);
        return DI_OK;
    }

private:
    // Motion while the device was not ours does not count.
    void OnAcquired() override {
        // A read whose result is dropped; it uses up the waiting motion so that the first real
        // read starts from now.
        host::MouseState discarded;
        host::Current().ReadMouse(discarded);
    }

    bool absolute_ = false;  // a mouse reports motion until told otherwise
    // Acquire does not reset these, so absolute positions go on from where they stood.
    LONG x_ = 0, y_ = 0, z_ = 0;
};

}  // namespace

IDirectInputDevice8A* NewMouse() {
    return new Mouse;
}

}  // namespace platform::dinput8
