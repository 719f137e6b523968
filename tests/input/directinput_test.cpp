// The DirectInput stand-in's game controllers and mouse on the headless host.
#include <string>
#include <vector>

#include "input_fixture.h"
#include "platform/directinput8.h"

namespace {

using platform::testing::AttachPad;
using platform::testing::SetPadAxis;

// Gives each test its own DirectInput object and releases whatever was opened through it. Devices
// go into `devices` with the one reference CreateDevice gave, so a test never releases them
// itself.
class DirectInputTest : public inputtest::ReaderTest {
protected:
    void SetUp() override {
        inputtest::ReaderTest::SetUp();
        // A fatal failure here makes gtest skip the test body but still run TearDown, which is why
        // TearDown checks `input` for null.
        ASSERT_EQ(
            DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                               reinterpret_cast<LPVOID*>(&input), nullptr),
            DI_OK);
    }
    void TearDown() override {
        // The devices go before the interface that created them.
        for (auto* device : devices) device->Release();
        if (input) input->Release();
    }

    std::vector<DIDEVICEINSTANCEA> Enumerate() {
        std::vector<DIDEVICEINSTANCEA> found;
        EXPECT_EQ(
            input->EnumDevices(
                DI8DEVCLASS_GAMECTRL,
                [](const DIDEVICEINSTANCEA* instance, LPVOID context) -> BOOL {
                    // The record is copied, so the list stays usable after the enumeration. A
                    // lambda without captures is needed to convert to the plain callback pointer,
                    // hence the vector travels through the context argument.
                    static_cast<std::vector<DIDEVICEINSTANCEA>*>(context)->push_back(*instance);
                    return DIENUM_CONTINUE;
                },
                &found, DIEDFL_ATTACHEDONLY),
            DI_OK);
        return found;
    }

    // The n-th listed controller, set up as the pad reader sets it up.
    IDirectInputDevice8A* OpenPad(size_t n) {
        auto found = Enumerate();
        // Null covers both too few controllers and a failed creation, so callers assert on the
        // result before using it.
        if (n >= found.size()) return nullptr;
        IDirectInputDevice8A* device = nullptr;
        if (FAILED(input->CreateDevice(found[n].guidInstance, &device, nullptr))) return nullptr;
        // From here TearDown owns the reference, even if one of the checks below fails.
        devices.push_back(device);
        EXPECT_EQ(device->SetDataFormat(&c_dfDIJoystick), DI_OK);
        EXPECT_EQ(device->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
                  DI_OK);
        return device;
    }

    // Passes the result back unchecked, so that tests can use it for rejected ranges too. `how`
    // decides what `object` means: a type identifier, a byte offset into the state, or 0 for the
    // whole device.
    static HRESULT SetRange(IDirectInputDevice8A* device, DWORD how, DWORD object, LONG min,
                            LONG max) {
        DIPROPRANGE range{};
        // The header wants the object before the way it is addressed, the reverse of this method's
        // parameters.
        range.diph = {sizeof range, sizeof range.diph, object, how};
        range.lMin = min;
        range.lMax = max;
        return device->SetProperty(DIPROP_RANGE, &range.diph);
    }

    // Polls before reading the state, in the order a polled device needs. The device must already
    // be acquired, otherwise both expectations fail.
    static DIJOYSTATE Read(IDirectInputDevice8A* device) {
        DIJOYSTATE state{};
        EXPECT_EQ(device->Poll(), DI_OK);
        EXPECT_EQ(device->GetDeviceState(sizeof state, &state), DI_OK);
        return state;
    }

    IDirectInput8A* input = nullptr;
    std::vector<IDirectInputDevice8A*> devices;
};

TEST_F(DirectInputTest, ListsTheAttachedControllersInOrderUntilTheCallbackStops) {
    EXPECT_TRUE(Enumerate().empty());
    AttachPad({"left"});
    int gone = AttachPad({"gone"});
    AttachPad({"right"});
    // Removing the middle one shows that the listing skips the gap and keeps the order of the
    // rest.
    platform::testing::UnplugPad(gone);
    auto found = Enumerate();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_STREQ(found[0].tszInstanceName, "left");
    EXPECT_STREQ(found[1].tszInstanceName, "right");
    // CreateDevice picks a controller by this identifier, so two controllers must not share one.
    EXPECT_FALSE(found[0].guidInstance == found[1].guidInstance);

    int calls = 0;
    input->EnumDevices(
        DI8DEVCLASS_GAMECTRL,
        [](const DIDEVICEINSTANCEA*, LPVOID context) -> BOOL {
            ++*static_cast<int*>(context);
            return DIENUM_STOP;
        },
        &calls, DIEDFL_ATTACHEDONLY);
    // Two controllers are still attached, so a single call proves that DIENUM_STOP was obeyed.
    EXPECT_EQ(calls, 1);

    // A controller that has gone cannot be created any more.
    platform::testing::UnplugPad(0);
    IDirectInputDevice8A* device = nullptr;
    EXPECT_EQ(input->CreateDevice(found[0].guidInstance, &device, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(device, nullptr);
    // "right" is still plugged in, so the generic joystick identifier does not fall back to an
    // attached controller.
    EXPECT_EQ(input->CreateDevice(GUID_Joystick, &device, nullptr), DIERR_DEVICENOTREG);
}

TEST_F(DirectInputTest, AxesAreScaledToTheRangeSetForThem) {
    platform::testing::ScriptedPad scripted;
    // Eight axes fill all the axis fields of DIJOYSTATE: three positions, three rotations and two
    // sliders.
    scripted.axes = 8;
    int id = AttachPad(scripted);
    auto* pad = OpenPad(0);
    ASSERT_NE(pad, nullptr);
    // Each axis by its type identifier, as the reader does in its axis enumeration.
    struct Axes {
        std::vector<DIDEVICEOBJECTINSTANCEA> objects;
    } axes;
    ASSERT_EQ(pad->EnumObjects(
                  [](const DIDEVICEOBJECTINSTANCEA* object, LPVOID context) -> BOOL {
                      static_cast<Axes*>(context)->objects.push_back(*object);
                      return DIENUM_CONTINUE;
                  },
                  &axes, DIDFT_AXIS),
              DI_OK);
    ASSERT_EQ(axes.objects.size(), 8u);
    for (size_t i = 0; i < axes.objects.size(); ++i) {
        // The fields are four-byte values in a row, so axis 1 is at offset 4 (lY) and axis 7 at 28
        // (rglSlider[1]).
        EXPECT_EQ(axes.objects[i].dwOfs, i * 4);
        if (i == 2) continue;
        EXPECT_EQ(SetRange(pad, DIPH_BYID, axes.objects[i].dwType, -1000, 1000), DI_OK);
    }
    // The ranges are set first because DirectInput does not take a new range on an acquired
    // device.
    ASSERT_EQ(pad->Acquire(), DI_OK);

    // Values at both ends, around the centre and on either side of 300 must survive the trip
    // through the host value exactly. For example 300 becomes (1300 * 65535 + 1000) / 2000 - 32768
    // = 9830 and has to read as 300 again.
    for (int value : {-1000, -301, -300, -1, 0, 1, 300, 301, 999, 1000}) {
        SetPadAxis(id, 1, inputtest::RawFor(value));
        SetPadAxis(id, 7, inputtest::RawFor(value));
        DIJOYSTATE state = Read(pad);
        EXPECT_EQ(state.lY, value);
        EXPECT_EQ(state.rglSlider[1], value);
    }
    SetPadAxis(id, 0, -32768);
    SetPadAxis(id, 2, 32767);  // the Z axis kept the device's own range
    DIJOYSTATE state = Read(pad);
    EXPECT_EQ(state.lX, -1000);
    EXPECT_EQ(state.lZ, 65535);
    // No hat was scripted, and a hat without a direction reads as all bits set.
    EXPECT_EQ(state.rgdwPOV[0], 0xFFFFFFFFu);
}

TEST_F(DirectInputTest, RejectsPropertiesThatMakeNoSense) {
    AttachPad();
    auto* pad = OpenPad(0);
    ASSERT_NE(pad, nullptr);
    // A range whose ends are equal has no width to scale into.
    EXPECT_EQ(SetRange(pad, DIPH_BYID, DIDFT_ABSAXIS, 5, 5), DIERR_INVALIDPARAM);
    // The instance number sits above the low type byte, so this names axis 7 on a pad that has
    // two.
    EXPECT_EQ(SetRange(pad, DIPH_BYID, DIDFT_ABSAXIS | (7 << 8), -1, 1), DIERR_INVALIDPARAM);
    EXPECT_EQ(SetRange(pad, DIPH_BYID, DIDFT_PSHBUTTON, -1, 1), DIERR_INVALIDPARAM);
    EXPECT_EQ(SetRange(pad, DIPH_DEVICE, 0, -10, 10), DI_OK);
    // Offset 4 is lY, the second of the two axes.
    EXPECT_EQ(SetRange(pad, DIPH_BYOFFSET, 4, -10, 10), DI_OK);
    EXPECT_EQ(pad->SetProperty(DIPROP_RANGE, nullptr), DIERR_INVALIDPARAM);
    DIPROPDWORD mode{};
    mode.diph = {sizeof mode, sizeof mode.diph, 0, DIPH_DEVICE};
    mode.dwData = DIPROPAXISMODE_ABS;
    EXPECT_EQ(pad->SetProperty(DIPROP_AXISMODE, &mode.diph), DI_OK);
    // The header size must match the property: the axis mode takes a DIPROPDWORD, which is smaller
    // than a DIPROPRANGE.
    mode.diph.dwSize = sizeof(DIPROPRANGE);
    EXPECT_EQ(pad->SetProperty(DIPROP_AXISMODE, &mode.diph), DIERR_INVALIDPARAM);
    DIDEVCAPS caps{};
    EXPECT_EQ(pad->GetCapabilities(&caps), DIERR_INVALIDPARAM);  // size not filled in
    caps.dwSize = sizeof caps;
    EXPECT_EQ(pad->GetCapabilities(&caps), DI_OK);
    EXPECT_EQ(caps.dwAxes, 2u);
    EXPECT_EQ(caps.dwButtons, 12u);
    DIJOYSTATE state;
    // The pad has not been acquired, so this result instead of DIERR_NOTACQUIRED shows that the
    // size is checked first.
    EXPECT_EQ(pad->GetDeviceState(20, &state), DIERR_INVALIDPARAM);
}

TEST_F(DirectInputTest, AControllerIsReadOnlyWhileOurWindowIsInFront) {
    int id = AttachPad();
    auto* pad = OpenPad(0);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->Poll(), DIERR_NOTACQUIRED);
    EXPECT_EQ(pad->Acquire(), DI_OK);
    // S_FALSE is a success code: the device was ours already.
    EXPECT_EQ(pad->Acquire(), S_FALSE);
    platform::testing::SetPadButton(id, 3, true);
    EXPECT_EQ(Read(pad).rgbButtons[3], 0x80);

    // The focus changes as the message queue is looked at: the first peek takes it away and the
    // next one brings it back.
    platform::testing::LoseFocus(1);
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    EXPECT_EQ(pad->Poll(), DIERR_NOTACQUIRED);
    EXPECT_EQ(pad->Acquire(), DIERR_OTHERAPPHASPRIO);
    DIJOYSTATE state;
    EXPECT_EQ(pad->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED);
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    // The focus coming back does not restore the device; it has to be acquired again before Poll
    // works.
    EXPECT_EQ(pad->Acquire(), DI_OK);
    EXPECT_EQ(pad->Poll(), DI_OK);
}

TEST_F(DirectInputTest, TheMouseReportsMotionOrPositionsByItsAxisMode) {
    IDirectInputDevice8A* mouse = nullptr;
    ASSERT_EQ(input->CreateDevice(GUID_SysMouse, &mouse, nullptr), DI_OK);
    devices.push_back(mouse);
    EXPECT_EQ(mouse->Acquire(), DIERR_INVALIDPARAM);  // no format yet
    ASSERT_EQ(mouse->SetDataFormat(&c_dfDIMouse2), DI_OK);
    ASSERT_EQ(mouse->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
    platform::testing::MoveMouse(50, 50);  // before the device is ours: not counted
    ASSERT_EQ(mouse->Acquire(), DI_OK);

    DIMOUSESTATE2 state;
    // The same motion is made twice and must read the same twice, so each read has to start the
    // counts from zero again. The button is down in the first round and up in the second.
    for (int round = 0; round < 2; ++round) {
        platform::testing::MoveMouse(3, -2);
        platform::testing::TurnMouseWheel(-120);
        platform::testing::SetMouseButton(1, round == 0);
        ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
        EXPECT_EQ(state.lX, 3);  // relative: the motion since the last read
        EXPECT_EQ(state.lY, -2);
        EXPECT_EQ(state.lZ, -120);
        EXPECT_EQ(state.rgbButtons[1], round == 0 ? 0x80 : 0);
    }
    DIPROPDWORD mode{};
    mode.diph = {sizeof mode, sizeof mode.diph, 0, DIPH_DEVICE};
    mode.dwData = DIPROPAXISMODE_ABS;
    ASSERT_EQ(mouse->SetProperty(DIPROP_AXISMODE, &mode.diph), DI_OK);
    // Round 1 reads 3, not 9: the two moves already reported as relative motion are no part of the
    // position.
    for (int round = 1; round <= 2; ++round) {
        platform::testing::MoveMouse(3, -2);
        platform::testing::TurnMouseWheel(240);
        ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
        EXPECT_EQ(state.lX, 3 * round);  // absolute: the positions add up
        EXPECT_EQ(state.lY, -2 * round);
        EXPECT_EQ(state.lZ, 240 * round);
    }
}

}  // namespace
