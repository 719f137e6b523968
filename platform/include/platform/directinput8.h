// DirectInput 8: keyboard, mouse and game controllers with the standard data formats.
#pragma once

#include "platform/direct3d9.h"
#include "platform/win32.h"

#define DIRECTINPUT_VERSION 0x0800

// Wraps a Win32 error code as a failing HRESULT: 30 is 0x1E, so DIERR_INPUTLOST is 0x8007001E.
#define MAKE_DIHRESULT(code) ((HRESULT)(0x80070000u | (code)))
#define DI_OK S_OK
// S_FALSE counts as success, so SUCCEEDED accepts it; telling it from DI_OK takes a direct
// comparison. DI_PROPNOEFFECT has the same value.
#define DI_NOEFFECT S_FALSE
#define DI_PROPNOEFFECT S_FALSE
// The device was taken away, for example when the window lost focus. It must be acquired again
// before it can be read.
#define DIERR_INPUTLOST MAKE_DIHRESULT(30)          // ERROR_READ_FAULT
#define DIERR_NOTACQUIRED MAKE_DIHRESULT(12)        // ERROR_INVALID_ACCESS
#define DIERR_OTHERAPPHASPRIO ((HRESULT)0x80070005)  // E_ACCESSDENIED
#define DIERR_INVALIDPARAM E_INVALIDARG
#define DIERR_DEVICENOTREG ((HRESULT)0x80040154)
#define DIERR_NOTINITIALIZED MAKE_DIHRESULT(21)
#define DIERR_UNSUPPORTED E_NOTIMPL

// An enumeration callback returns this to end early, or DIENUM_CONTINUE to get the next item.
#define DIENUM_STOP 0
#define DIENUM_CONTINUE 1

#define DI8DEVCLASS_ALL 0
#define DI8DEVCLASS_DEVICE 1
#define DI8DEVCLASS_POINTER 2
#define DI8DEVCLASS_KEYBOARD 3
#define DI8DEVCLASS_GAMECTRL 4

#define DIEDFL_ALLDEVICES 0x00000000
#define DIEDFL_ATTACHEDONLY 0x00000001

// A cooperative level joins one of the first two flags with one of the last two: NONEXCLUSIVE with
// FOREGROUND is 6.
#define DISCL_EXCLUSIVE 0x00000001
#define DISCL_NONEXCLUSIVE 0x00000002
#define DISCL_FOREGROUND 0x00000004
#define DISCL_BACKGROUND 0x00000008

#define DIDFT_ALL 0x00000000
#define DIDFT_RELAXIS 0x00000001
#define DIDFT_ABSAXIS 0x00000002
// Covers both axis kinds, 1 | 2, just as DIDFT_BUTTON is 4 | 8.
#define DIDFT_AXIS 0x00000003
#define DIDFT_PSHBUTTON 0x00000004
#define DIDFT_TGLBUTTON 0x00000008
#define DIDFT_BUTTON 0x0000000C
#define DIDFT_POV 0x00000010

// Says how dwObj is read: DIPH_DEVICE addresses the whole device with dwObj 0, the others a single
// object by data offset or by identifier.
#define DIPH_DEVICE 0
#define DIPH_BYOFFSET 1
#define DIPH_BYID 2

#define DIPROPAXISMODE_ABS 0
#define DIPROPAXISMODE_REL 1

// Property identifiers are small integers cast to GUID pointers.
#define MAKEDIPROP(prop) ((const GUID*)(prop))
// Such a pointer must be compared by value and never dereferenced, as no GUID lies at address 2.
#define DIPROP_AXISMODE MAKEDIPROP(2)
#define DIPROP_RANGE MAKEDIPROP(4)

extern const GUID IID_IDirectInput8A;
extern const GUID GUID_SysKeyboard;
extern const GUID GUID_SysMouse;
extern const GUID GUID_Joystick;

struct DIOBJECTDATAFORMAT;
struct DIDATAFORMAT {
    DWORD dwSize;
    DWORD dwObjSize;
    DWORD dwFlags;
    DWORD dwDataSize;
    DWORD dwNumObjs;
    const DIOBJECTDATAFORMAT* rgodf;
};
// The format fixes what GetDeviceState fills: this one 256 key bytes, c_dfDIMouse2 a DIMOUSESTATE2
// and c_dfDIJoystick a DIJOYSTATE.
extern const DIDATAFORMAT c_dfDIKeyboard;
extern const DIDATAFORMAT c_dfDIMouse2;
extern const DIDATAFORMAT c_dfDIJoystick;

struct DIDEVICEINSTANCEA {
    DWORD dwSize;
    GUID guidInstance;
    GUID guidProduct;
    DWORD dwDevType;
    CHAR tszInstanceName[260];
    CHAR tszProductName[260];
    GUID guidFFDriver;
    WORD wUsagePage;
    WORD wUsage;
};

struct DIDEVICEOBJECTINSTANCEA {
    DWORD dwSize;
    GUID guidType;
    DWORD dwOfs;
    // Joins the DIDFT_ kind bits with an instance number; the whole value serves as dwObj with
    // DIPH_BYID.
    DWORD dwType;
    DWORD dwFlags;
    CHAR tszName[260];
};

struct DIDEVCAPS {
    // The caller sets this to the structure's size before GetCapabilities, which otherwise fails.
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwDevType;
    DWORD dwAxes;
    DWORD dwButtons;
    DWORD dwPOVs;
    DWORD dwFFSamplePeriod;
    DWORD dwFFMinTimeResolution;
    DWORD dwFirmwareRevision;
    DWORD dwHardwareRevision;
    DWORD dwFFDriverVersion;
};

struct DIPROPHEADER {
    // The size of the whole property structure, while dwHeaderSize covers only this header: 24 and
    // 16 for a DIPROPRANGE.
    DWORD dwSize;
    DWORD dwHeaderSize;
    DWORD dwObj;
    DWORD dwHow;
};

struct DIPROPDWORD {
    DIPROPHEADER diph;
    DWORD dwData;
};

struct DIPROPRANGE {
    // The header comes first, so its address is also that of the whole property, which is how
    // SetProperty reaches the range.
    DIPROPHEADER diph;
    LONG lMin;
    LONG lMax;
};

struct DIJOYSTATE {
    LONG lX;
    LONG lY;
    LONG lZ;
    LONG lRx;
    LONG lRy;
    LONG lRz;
    LONG rglSlider[2];
    // Hundredths of a degree clockwise from up, so 9000 is right; a centred hat reads as all bits
    // set in the low word.
    DWORD rgdwPOV[4];
    // A pressed button has its high bit, 0x80, set.
    BYTE rgbButtons[32];
};

struct DIMOUSESTATE2 {
    LONG lX;
    LONG lY;
    LONG lZ;
    BYTE rgbButtons[8];
};

// The sizes go into dwSize fields and GetDeviceState, so a changed member or a LONG that isn't 4
// bytes stops the build. DIJOYSTATE is 24 + 8 + 16 + 32 = 80.
static_assert(sizeof(DIDEVCAPS) == 44);
static_assert(sizeof(DIPROPRANGE) == 24);
static_assert(sizeof(DIPROPDWORD) == 20);
static_assert(sizeof(DIJOYSTATE) == 80);
static_assert(sizeof(DIMOUSESTATE2) == 20);

using LPDIENUMDEVICESCALLBACKA = BOOL (*)(const DIDEVICEINSTANCEA* instance, LPVOID context);
using LPDIENUMDEVICEOBJECTSCALLBACKA = BOOL (*)(const DIDEVICEOBJECTINSTANCEA* object,
                                                LPVOID context);

struct IDirectInputDevice8A : IUnknown {
    virtual HRESULT GetCapabilities(DIDEVCAPS* caps) = 0;
    virtual HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context,
                                DWORD flags) = 0;
    virtual HRESULT SetProperty(const GUID* property, const DIPROPHEADER* header) = 0;
    // Needs the data format set beforehand. Format and cooperative level can't be changed while
    // the device is acquired.
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    // The size must match the chosen data format.
    virtual HRESULT GetDeviceState(DWORD size, LPVOID data) = 0;
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    // Some controllers update their state only when polled, so this goes before GetDeviceState;
    // for other devices it returns DI_NOEFFECT.
    virtual HRESULT Poll() = 0;
};

struct IDirectInput8A : IUnknown {
    virtual HRESULT CreateDevice(REFGUID guid, IDirectInputDevice8A** device,
                                 IUnknown* outer) = 0;
    virtual HRESULT EnumDevices(DWORD deviceType, LPDIENUMDEVICESCALLBACKA callback,
                                LPVOID context, DWORD flags) = 0;
};

using IDirectInput8 = IDirectInput8A;
using IDirectInputDevice8 = IDirectInputDevice8A;

HRESULT DirectInput8Create(HINSTANCE instance, DWORD version, REFIID iid, LPVOID* out,
                           IUnknown* outer);

// Keyboard scan codes.
#define DIK_ESCAPE 0x01
// The codes follow key positions: digits 1 to 9 are the digit plus 1, and 0 comes after 9 at 0x0B.
#define DIK_1 0x02
#define DIK_2 0x03
#define DIK_3 0x04
#define DIK_4 0x05
#define DIK_5 0x06
#define DIK_6 0x07
#define DIK_7 0x08
#define DIK_8 0x09
#define DIK_9 0x0A
#define DIK_0 0x0B
#define DIK_MINUS 0x0C
#define DIK_EQUALS 0x0D
#define DIK_BACK 0x0E
#define DIK_TAB 0x0F
// Letters run along the keyboard rows, so a code can't be computed from a letter's place in the
// alphabet.
#define DIK_Q 0x10
#define DIK_W 0x11
#define DIK_E 0x12
#define DIK_R 0x13
#define DIK_T 0x14
#define DIK_Y 0x15
#define DIK_U 0x16
#define DIK_I 0x17
#define DIK_O 0x18
#define DIK_P 0x19
#define DIK_LBRACKET 0x1A
#define DIK_RBRACKET 0x1B
#define DIK_RETURN 0x1C
#define DIK_LCONTROL 0x1D
#define DIK_A 0x1E
#define DIK_S 0x1F
#define DIK_D 0x20
#define DIK_F 0x21
#define DIK_G 0x22
#define DIK_H 0x23
#define DIK_J 0x24
#define DIK_K 0x25
#define DIK_L 0x26
#define DIK_SEMICOLON 0x27
#define DIK_APOSTROPHE 0x28
#define DIK_GRAVE 0x29
#define DIK_LSHIFT 0x2A
#define DIK_BACKSLASH 0x2B
#define DIK_Z 0x2C
#define DIK_X 0x2D
#define DIK_C 0x2E
#define DIK_V 0x2F
#define DIK_B 0x30
#define DIK_N 0x31
#define DIK_M 0x32
#define DIK_COMMA 0x33
#define DIK_PERIOD 0x34
#define DIK_SLASH 0x35
#define DIK_RSHIFT 0x36
#define DIK_MULTIPLY 0x37
#define DIK_LMENU 0x38
#define DIK_SPACE 0x39
#define DIK_CAPITAL 0x3A
#define DIK_F1 0x3B
#define DIK_F2 0x3C
#define DIK_F3 0x3D
#define DIK_F4 0x3E
#define DIK_F5 0x3F
#define DIK_F6 0x40
#define DIK_F7 0x41
#define DIK_F8 0x42
#define DIK_F9 0x43
#define DIK_F10 0x44
#define DIK_NUMLOCK 0x45
#define DIK_SCROLL 0x46
// Keypad codes also go row by row, with minus and plus between the rows, so they don't follow the
// digits.
#define DIK_NUMPAD7 0x47
#define DIK_NUMPAD8 0x48
#define DIK_NUMPAD9 0x49
#define DIK_SUBTRACT 0x4A
#define DIK_NUMPAD4 0x4B
#define DIK_NUMPAD5 0x4C
#define DIK_NUMPAD6 0x4D
#define DIK_ADD 0x4E
#define DIK_NUMPAD1 0x4F
#define DIK_NUMPAD2 0x50
#define DIK_NUMPAD3 0x51
#define DIK_NUMPAD0 0x52
#define DIK_DECIMAL 0x53
#define DIK_F11 0x57
#define DIK_F12 0x58
// From here on, the codes are a base scan code plus 0x80: 0x1C for Return gives 0x9C. They stay
// below 256 and so index the key state array directly.
#define DIK_NUMPADENTER 0x9C
#define DIK_RCONTROL 0x9D
#define DIK_DIVIDE 0xB5
#define DIK_RMENU 0xB8
#define DIK_PAUSE 0xC5
#define DIK_HOME 0xC7
// 0x48 + 0x80: the arrow shares its base code with keypad 8 but has its own entry.
#define DIK_UP 0xC8
#define DIK_PRIOR 0xC9
#define DIK_LEFT 0xCB
#define DIK_RIGHT 0xCD
#define DIK_END 0xCF
#define DIK_DOWN 0xD0
#define DIK_NEXT 0xD1
#define DIK_INSERT 0xD2
#define DIK_DELETE 0xD3
#define DIK_LWIN 0xDB
#define DIK_RWIN 0xDC
#define DIK_APPS 0xDD
