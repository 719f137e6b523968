// What the keyboard, the mouse and the pads share: a data format, a cooperative level and
// acquisition. A foreground device holds the input only while its window is in front.
#pragma once

#include "com/ref_counted.h"
#include "dinput8/devices.h"

namespace platform::dinput8 {

class DeviceBase : public com::RefCounted<IDirectInputDevice8A> {
public:
    HRESULT SetDataFormat(const DIDATAFORMAT* format) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT Acquire() override;
    HRESULT Unacquire() override;
    HRESULT Poll() override { return acquired_ ? DI_NOEFFECT : DIERR_NOTACQUIRED; }

protected:
    // The faults that make this device's set-up steps and Acquire fail in tests.
    struct SetUpFaults {
        testing::Fault dataFormat;
        testing::Fault cooperativeLevel;
        testing::Fault acquire;
    };
    DeviceBase(const DIDATAFORMAT* format, SetUpFaults faults) : format_(format), faults_(faults) {}

    virtual bool FaultHits(testing::Fault fault) const { return Faulted(fault); }
    // Asked by Acquire once set-up is complete: DI_OK to go on, or the failure to answer.
    virtual HRESULT CheckBeforeAcquire() { return DI_OK; }
    // Called when the device takes the input again.
    virtual void OnAcquired() {}
    // Whether the device holds the input now; it loses it when its window leaves the front.
    bool HoldsInput();

    bool acquired_ = false;

private:
    const DIDATAFORMAT* format_;
    SetUpFaults faults_;
    bool formatSet_ = false;
    bool levelSet_ = false;
    bool foreground_ = false;
    HWND window_ = nullptr;
};

}  // namespace platform::dinput8
