// A game controller: DIJOYSTATE read from the host, axes scaled to the range set for them.
#include <cstdint>
#include <cstring>
#include <mutex>

#include "dinput8/device_base.h"
#include "host/faults.h"
#include "host/host.h"
#include "host/test_state.h"

namespace platform::dinput8 {

namespace {

using testing::Fault;

// PadInstanceGuid adds the host's id to Data1; the other fields mark a GUID as one of ours.
constexpr GUID kPadInstanceBase = {
    0x4C7A0000, 0x2B19, 0x4E6D, {0x9F, 0x03, 0x61, 0x5E, 0x2D, 0x7C, 0x40, 0x11}};
// Bounds the name table, ranges_ and the pointer table in GetDeviceState, so a PadInfo must not
// have more axes than this.
constexpr int kMaxAxes = 8;
[[maybe_unused]] constexpr int kMaxButtons = 32;
constexpr int kMaxPovs = 4;
constexpr DWORD kDevTypeGamepad = 0x15;
constexpr DWORD kAttached = 0x1;
constexpr LONG kDefaultMin = 0;
constexpr LONG kDefaultMax = 65535;

// Byte offsets of the objects in DIJOYSTATE.
constexpr DWORD AxisOffset(int axis) {
    // Six axes and two sliders, four bytes each: axis 6, the first slider, lies at 24.
    return static_cast<DWORD>(axis) * 4;
}
// The hats follow the eight axis values, 8 * 4 = 32 bytes in; hat 1 lies at 36.
constexpr DWORD PovOffset(int pov) {
    return 32 + static_cast<DWORD>(pov) * 4;
}
// The buttons follow four hats, 32 + 4 * 4 = 48; each takes one byte, so button 5 lies at 53.
constexpr DWORD ButtonOffset(int button) {
    return 48 + static_cast<DWORD>(button);
}
// The kind sits in the low byte and the instance above it: absolute axis 3 is 0x2 | 0x300 = 0x302,
// from which InstanceOf gets 3 back.
constexpr DWORD TypeId(DWORD kind, int instance) {
    return kind | (static_cast<DWORD>(instance) << 8);
}
constexpr int InstanceOf(DWORD typeId) {
    return static_cast<int>((typeId >> 8) & 0xFFFF);
}

const char* const kAxisNames[kMaxAxes] = {"X Axis",     "Y Axis",     "Z Axis", "X Rotation",
                                          "Y Rotation", "Z Rotation", "Slider", "Slider"};

// Tests count the Acquire calls; only the headless host keeps the count.
void CountAcquire(int id) {
    if (!host::IsHeadless()) return;
    auto& s = testing_state::Get();
    // The test state is shared, so both the bounds check and the count happen under its lock.
    std::lock_guard guard(s.lock);
    if (id >= 0 && id < static_cast<int>(s.pads.size())) ++s.pads[id].acquireCalls;
}

// Reads one controller by its host id. The read itself shows whether the pad is still attached, so
// Acquire, Poll and GetDeviceState each ask the host and report a loss.
class Pad final : public DeviceBase {
public:
    explicit Pad(const host::PadInfo& info)
        : DeviceBase(&c_dfDIJoystick,
                     {Fault::PadSetDataFormat, Fault::PadSetCooperativeLevel, Fault::PadAcquire}),
          info_(info) {
        for (auto& range : ranges_) range = {kDefaultMin, kDefaultMax};
    }

    HRESULT GetCapabilities(DIDEVCAPS* caps) override {
        if (caps == nullptr || caps->dwSize != sizeof(DIDEVCAPS)) return DIERR_INVALIDPARAM;
        if (FaultHits(Fault::PadGetCapabilities))
            return FaultResultFor(Fault::PadGetCapabilities);
        *caps = DIDEVCAPS{sizeof(DIDEVCAPS),
                          kAttached,
                          kDevTypeGamepad,
                          static_cast<DWORD>(info_.axes),
                          static_cast<DWORD>(info_.buttons),
                          static_cast<DWORD>(info_.povs),
                          0,
                          0,
                          0,
                          0,
                          0};
        return DI_OK;
    }

    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context,
                        DWORD flags) override {
        if (callback == nullptr) return DIERR_INVALIDPARAM;
        if (FaultHits(Fault::PadEnumObjects))
            return FaultResultFor(Fault::PadEnumObjects);
        // DIDFT_ALL is 0, so the bit tests below could not recognise it.
        bool all = flags == DIDFT_ALL;
        // Axes come first, then buttons, then hats. When Offer returns false the whole listing
        // ends, not just the current group, and the answer is still DI_OK.
        if (all || (flags & DIDFT_AXIS))
            for (int i = 0; i < info_.axes; ++i)
                if (!Offer(callback, context, AxisOffset(i), TypeId(DIDFT_ABSAXIS, i),
                           kAxisNames[i]))
                    return DI_OK;
        if (all || (flags & DIDFT_BUTTON))
            for (int i = 0; i < info_.buttons; ++i)
                if (!Offer(callback, context, ButtonOffset(i), TypeId(DIDFT_PSHBUTTON, i),
                           "Button"))
                    return DI_OK;
        if (all || (flags & DIDFT_POV))
            for (int i = 0; i < info_.povs; ++i)
                if (!Offer(callback, context, PovOffset(i), TypeId(DIDFT_POV, i), "Hat Switch"))
                    return DI_OK;
        return DI_OK;
    }

    HRESULT SetProperty(const GUID* property, const DIPROPHEADER* header) override {
        if (header == nullptr || header->dwHeaderSize != sizeof(DIPROPHEADER))
            return DIERR_INVALIDPARAM;
        // The property is an identifier in pointer form, so it is compared and not read through.
        if (property == DIPROP_RANGE) return SetRange(header);
        if (property == DIPROP_AXISMODE) {
            if (header->dwSize != sizeof(DIPROPDWORD) || header->dwHow != DIPH_DEVICE ||
                header->dwObj != 0)
                return DIERR_INVALIDPARAM;
            if (FaultHits(Fault::PadSetAxisMode))
                return FaultResultFor(Fault::PadSetAxisMode);
            // Controllers report where the stick is; that is the only mode they offer here.
            DWORD mode = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
            return mode == DIPROPAXISMODE_ABS ? DI_OK : DIERR_UNSUPPORTED;
        }
        return DIERR_UNSUPPORTED;
    }

    HRESULT Acquire() override {
        // Counted before the checks, so attempts that fail are counted too.
        CountAcquire(info_.id);
        return DeviceBase::Acquire();
    }

    HRESULT Poll() override {
        if (!HoldsInput()) return DIERR_NOTACQUIRED;
        if (FaultHits(Fault::PadPoll)) return FaultResultFor(Fault::PadPoll);
        // Only the success of the read matters here; the state is dropped, and GetDeviceState
        // reads afresh.
        host::PadState state;
        if (!host::Current().ReadPad(info_.id, state)) {
            // Later reads now answer DIERR_NOTACQUIRED until an Acquire succeeds again.
            acquired_ = false;
            return DIERR_INPUTLOST;
        }
        return DI_OK;
    }

    HRESULT GetDeviceState(DWORD size, LPVOID data) override {
        if (data == nullptr || size != sizeof(DIJOYSTATE)) return DIERR_INVALIDPARAM;
        if (!HoldsInput()) return DIERR_NOTACQUIRED;
        if (FaultHits(Fault::PadGetDeviceState))
            return FaultResultFor(Fault::PadGetDeviceState);
        host::PadState state;
        if (!host::Current().ReadPad(info_.id, state)) {
            acquired_ = false;
            return DIERR_INPUTLOST;
        }
        DIJOYSTATE out;
        std::memset(&out, 0, sizeof out);
        // The order must match AxisOffset and kAxisNames, because index i means the same axis in
        // all three.
        LONG* axes[kMaxAxes] = {&out.lX,  &out.lY,  &out.lZ,           &out.lRx,
                                &out.lRy, &out.lRz, &out.rglSlider[0], &out.rglSlider[1]};
        // Axes the pad lacks keep the 0 from the memset, whatever range is set.
        for (int i = 0; i < info_.axes; ++i) *axes[i] = Scale(state.axes[i], ranges_[i]);
        // DirectInput reads 0xFFFFFFFF as a centred hat, while 0 would mean pushed up, so missing
        // hats must be filled in as well.
        for (int i = 0; i < kMaxPovs; ++i)
            out.rgdwPOV[i] = i < info_.povs ? state.povs[i] : 0xFFFFFFFFu;
        for (int i = 0; i < info_.buttons; ++i) out.rgbButtons[i] = state.buttons[i] ? 0x80 : 0;
        std::memcpy(data, &out, sizeof out);
        return DI_OK;
    }

private:
    bool FaultHits(testing::Fault fault) const override { return FaultHitsPad(fault, info_.id); }

    // Acquire calls this before it looks at the window. With the pad gone, the first call gives
    // DIERR_INPUTLOST and later ones DIERR_DEVICENOTREG, until a successful read clears lossTold_.
    // A loss reported by Poll or GetDeviceState does not set the flag, so the next Acquire still
    // says DIERR_INPUTLOST.
    HRESULT CheckBeforeAcquire() override {
        host::PadState state;
        if (!host::Current().ReadPad(info_.id, state)) {
            // The loss is told once; after that the controller is simply not there.
            if (lossTold_) return DIERR_DEVICENOTREG;
            lossTold_ = true;
            return DIERR_INPUTLOST;
        }
        lossTold_ = false;
        return DI_OK;
    }

    struct Range {
        LONG min, max;
    };

    // Describes one object to the callback and returns false when the callback wants to stop. The
    // description lives only for that call.
    static bool Offer(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context, DWORD offset,
                      DWORD type, const char* name) {
        DIDEVICEOBJECTINSTANCEA object;
        std::memset(&object, 0, sizeof object);
        object.dwSize = sizeof object;
        object.dwOfs = offset;
        object.dwType = type;
        std::strncpy(object.tszName, name, sizeof object.tszName - 1);
        return callback(&object, context) != DIENUM_STOP;
    }

    // The host's -32768..32767 spread evenly over the range, rounded to the nearest step.
    static LONG Scale(std::int32_t raw, Range range) {
        // 64 bits are needed: the span of two LONGs can reach 4294967295, and it is multiplied by
        // up to 131070 below.
        std::int64_t span = static_cast<std::int64_t>(range.max) - range.min;
        std::int64_t from = static_cast<std::int64_t>(raw) + 32768;
        // Adding half the divisor rounds to nearest. For -1000..1000 the span is 2000: raw 0 gives
        // from = 32768 and (131072000 + 65535) / 131070 = 1000, so the result is 0; raw 32767
        // gives 2000 and so 1000.
        return static_cast<LONG>(range.min + (2 * from * span + 65535) / (2 * 65535));
    }

    HRESULT SetRange(const DIPROPHEADER* header) {
        if (header->dwSize != sizeof(DIPROPRANGE)) return DIERR_INVALIDPARAM;
        const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
        // An empty or reversed range is refused, which keeps the span in Scale positive, as its
        // rounding needs.
        if (range->lMin >= range->lMax) return DIERR_INVALIDPARAM;
        // Starts as the whole device; the two addressing forms below narrow it to one axis.
        int first = 0, last = info_.axes - 1;
        if (header->dwHow == DIPH_BYID) {
            if ((header->dwObj & DIDFT_AXIS) == 0) return DIERR_INVALIDPARAM;
            first = last = InstanceOf(header->dwObj);
        } else if (header->dwHow == DIPH_BYOFFSET) {
            // Offset 8 is axis 2. Offset 10 falls inside an axis and becomes -1, which the bounds
            // check below refuses; so is 32, the first hat, as it would be axis 8.
            first = last = header->dwObj % 4 == 0 ? static_cast<int>(header->dwObj / 4) : -1;
        } else if (header->dwHow != DIPH_DEVICE || header->dwObj != 0) {
            return DIERR_INVALIDPARAM;
        }
        // A pad without axes passes for the whole device with last = -1, and the loop below then
        // changes nothing.
        if (first < 0 || last >= info_.axes) return DIERR_INVALIDPARAM;
        if (FaultHits(Fault::PadSetRange)) return FaultResultFor(Fault::PadSetRange);
        for (int i = first; i <= last; ++i) ranges_[i] = {range->lMin, range->lMax};
        return DI_OK;
    }

    // A copy, so the device does not depend on the list of pads it was created from.
    host::PadInfo info_;
    Range ranges_[kMaxAxes];
    bool lossTold_ = false;
};

}  // namespace

IDirectInputDevice8A* NewPad(const host::PadInfo& pad) {
    return new Pad(pad);
}

bool FaultHitsPad(testing::Fault fault, int id) {
    // Asked first, so without a fault the lock is not taken.
    if (!Faulted(fault)) return false;
    auto& s = testing_state::Get();
    std::lock_guard guard(s.lock);
    // A negative target means every pad.
    return s.padFaultTarget < 0 || s.padFaultTarget == id;
}

GUID PadInstanceGuid(int id) {
    GUID guid = kPadInstanceBase;
    // Id 3 gives Data1 = 0x4C7A0003.
    guid.Data1 += static_cast<DWORD>(id);
    return guid;
}

int PadIdOf(REFGUID guid) {
    GUID base = guid;
    // With Data1 levelled, the comparison tests only the remaining fields.
    base.Data1 = kPadInstanceBase.Data1;
    if (!(base == kPadInstanceBase)) return -1;
    // The subtraction is unsigned, so a Data1 below the base wraps to a huge value and fails the
    // limit in the next line.
    DWORD id = guid.Data1 - kPadInstanceBase.Data1;
    return id < 0x10000 ? static_cast<int>(id) : -1;
}

HRESULT CheckCooperativeLevel(HWND window, DWORD flags, bool& foreground) {
    bool exclusive = (flags & DISCL_EXCLUSIVE) != 0, shared = (flags & DISCL_NONEXCLUSIVE) != 0;
    bool front = (flags & DISCL_FOREGROUND) != 0, back = (flags & DISCL_BACKGROUND) != 0;
    // Equal flags mean that both or neither of a pair were given; either is refused.
    if (exclusive == shared || front == back) return DIERR_INVALIDPARAM;
    // Background use does not look at the window, so a null one is accepted there.
    if (front && !IsWindow(window)) return DIERR_INVALIDPARAM;
    // Written only on success, so a refused call leaves the caller's value as it was.
    foreground = front;
    return DI_OK;
}

}  // namespace platform::dinput8
