// DirectInput 8: the interface, the device GUIDs and the standard data formats.
#include <cstring>

#include "com/ref_counted.h"
#include "dinput8/devices.h"
#include "host/faults.h"
#include "platform/directinput8.h"

const GUID IID_IDirectInput8A = {
    0xBF798030, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};
const GUID GUID_SysKeyboard = {
    0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID GUID_SysMouse = {
    0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID GUID_Joystick = {
    0x6F1D2B70, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// The formats are told apart by identity; their sizes are those of the states they read.
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 16, 2, 256, 0, nullptr};
const DIDATAFORMAT c_dfDIMouse2 = {sizeof(DIDATAFORMAT), 16, 2, sizeof(DIMOUSESTATE2), 0, nullptr};
const DIDATAFORMAT c_dfDIJoystick = {sizeof(DIDATAFORMAT), 16, 1, sizeof(DIJOYSTATE), 0, nullptr};

namespace platform::dinput8 {
namespace {

class DirectInput final : public com::RefCounted<IDirectInput8A> {
public:
    HRESULT CreateDevice(REFGUID guid, IDirectInputDevice8A** device, IUnknown* outer) override {
        // The pointer must be checked before it is cleared below. Aggregation is not supported, so
        // a non-null outer is refused.
        if (device == nullptr || outer != nullptr) return DIERR_INVALIDPARAM;
        *device = nullptr;
        if (guid == GUID_SysKeyboard) {
            if (Faulted(testing::Fault::KeyboardCreateDevice))
                return FaultResultFor(testing::Fault::KeyboardCreateDevice);
            *device = NewKeyboard();
            return DI_OK;
        }
        if (guid == GUID_SysMouse) {
            if (Faulted(testing::Fault::MouseCreateDevice))
                return FaultResultFor(testing::Fault::MouseCreateDevice);
            *device = NewMouse();
            return DI_OK;
        }
        // Gives -1 for a GUID that is not built on the pad base, which then ends as
        // DIERR_DEVICENOTREG.
        int id = PadIdOf(guid);
        if (id >= 0) {
            if (FaultHitsPad(testing::Fault::PadCreateDevice, id))
                return FaultResultFor(testing::Fault::PadCreateDevice);
            // The id in the GUID proves nothing about the present: a pad unplugged since it was
            // listed is not found here and falls through to the error below.
            for (const host::PadInfo& pad : host::Current().AttachedPads()) {
                if (pad.id != id) continue;
                *device = NewPad(pad);
                return DI_OK;
            }
        }
        return DIERR_DEVICENOTREG;
    }

    // Only game controllers are listed: nothing asks for the other classes.
    HRESULT EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKA callback, LPVOID context,
                        DWORD) override {
        if (callback == nullptr) return DIERR_INVALIDPARAM;
        // Another device class is no error; the call succeeds without a callback.
        if (deviceClass != DI8DEVCLASS_GAMECTRL && deviceClass != DI8DEVCLASS_ALL) return DI_OK;
        if (Faulted(testing::Fault::PadEnumDevices))
            return FaultResultFor(testing::Fault::PadEnumDevices);
        for (const host::PadInfo& pad : host::Current().AttachedPads()) {
            // Lives for one turn of the loop, so the callback must copy whatever it wants to keep.
            DIDEVICEINSTANCEA instance;
            // Clearing the whole structure also ends the names: the copies below stop one byte
            // short of each array, so a name that is too long is cut and still has its final zero.
            std::memset(&instance, 0, sizeof instance);
            instance.dwSize = sizeof instance;
            // This is the GUID to pass to CreateDevice, where PadIdOf turns it back into the
            // host's id.
            instance.guidInstance = PadInstanceGuid(pad.id);
            // Shared by the listed pads, so it cannot tell them apart. CreateDevice does not
            // accept it, because it differs from the pad base outside Data1.
            instance.guidProduct = GUID_Joystick;
            instance.dwDevType = kDevTypeGamepad;
            std::strncpy(instance.tszInstanceName, pad.name.c_str(),
                         sizeof instance.tszInstanceName - 1);
            std::strncpy(instance.tszProductName, pad.name.c_str(),
                         sizeof instance.tszProductName - 1);
            // Stopping early is a normal end, and the answer is still DI_OK.
            if (callback(&instance, context) == DIENUM_STOP) break;
        }
        return DI_OK;
    }

private:
    static constexpr DWORD kDevTypeGamepad = 0x15;
};

}  // namespace
}  // namespace platform::dinput8

HRESULT DirectInput8Create(HINSTANCE instance, DWORD version, REFIID iid, LPVOID* out,
                           IUnknown* outer) {
    // Checked apart from the other arguments because those failures, and the test fault below,
    // must leave the caller with a cleared pointer.
    if (out == nullptr) return DIERR_INVALIDPARAM;
    *out = nullptr;
    // The version has to match exactly, and the only interface handed out is IID_IDirectInput8A.
    if (instance == nullptr || version != DIRECTINPUT_VERSION || !(iid == IID_IDirectInput8A) ||
        outer != nullptr)
        return DIERR_INVALIDPARAM;
    if (platform::Faulted(platform::testing::Fault::DirectInput8Create))
        return platform::FaultResultFor(platform::testing::Fault::DirectInput8Create);
    *out = static_cast<IDirectInput8A*>(new platform::dinput8::DirectInput);
    return DI_OK;
}
