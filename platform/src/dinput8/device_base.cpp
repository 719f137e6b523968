/*
 * Keeps the set-up and acquisition state that the devices share. SetDataFormat and
 * SetCooperativeLevel must both have succeeded before Acquire can, and HoldsInput rechecks the
 * window and drops acquired_ once a foreground device has lost the front. Derived classes hook in
 * through CheckBeforeAcquire and OnAcquired.
 */
#include "dinput8/device_base.h"

namespace platform::dinput8 {

bool WindowInFront(HWND window) {
    return window != nullptr && GetActiveWindow() == window;
}

HRESULT DeviceBase::SetDataFormat(const DIDATAFORMAT* format) {
    // Compares addresses, so a copy of the right format is refused too.
    if (format != format_) return DIERR_INVALIDPARAM;
    if (FaultHits(faults_.dataFormat)) return FaultResultFor(faults_.dataFormat);
    formatSet_ = true;
    return DI_OK;
}

HRESULT DeviceBase::SetCooperativeLevel(HWND window, DWORD flags) {
    bool foreground = false;
    HRESULT checked = CheckCooperativeLevel(window, flags, foreground);
    if (FAILED(checked)) return checked;
    if (FaultHits(faults_.cooperativeLevel)) return FaultResultFor(faults_.cooperativeLevel);
    window_ = window;
    foreground_ = foreground;
    levelSet_ = true;
    return DI_OK;
}

HRESULT DeviceBase::Acquire() {
    if (!formatSet_ || !levelSet_) return DIERR_INVALIDPARAM;
    if (FaultHits(faults_.acquire)) return FaultResultFor(faults_.acquire);
    HRESULT before = CheckBeforeAcquire();
    if (FAILED(before)) {
        acquired_ = false;
        return before;
    }
    if (foreground_ && !WindowInFront(window_)) {
        acquired_ = false;
        return DIERR_OTHERAPPHASPRIO;
    }
    // Repeated calls stop here, so OnAcquired runs only on the change to acquired and a mouse
    // loses no motion to them.
    if (acquired_) return S_FALSE;
    OnAcquired();
    acquired_ = true;
    return DI_OK;
}

HRESULT DeviceBase::Unacquire() {
    if (!acquired_) return DI_NOEFFECT;
    acquired_ = false;
    return DI_OK;
}

bool DeviceBase::HoldsInput() {
    if (foreground_ && !WindowInFront(window_)) acquired_ = false;
    return acquired_;
}

}  // namespace platform::dinput8
