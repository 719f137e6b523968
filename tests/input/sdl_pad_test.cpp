// The SDL host's controllers, fed by SDL's own virtual joysticks in place of real ones.
#include <SDL.h>

#include <memory>

#include "gtest/gtest.h"
#include "host/host.h"

namespace platform::host {
// Declared here by hand, so name, namespace and return type must match the definition or the link
// fails.
Host* NewSdlHost();
}

namespace {

using platform::host::PadInfo;
using platform::host::PadState;

class SdlPadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip leaves SetUp at once, but gtest still runs TearDown, so sdlReady stays false
        // and the subsystems are not quit without a matching init.
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0)
            GTEST_SKIP() << "no SDL joystick support here: " << SDL_GetError();
        sdlReady = true;
    }
    void TearDown() override {
        // Handles are closed before their devices are detached. The loop keeps removing index 0
        // because the remaining devices move down, and it stops at the first device that is not
        // virtual.
        for (SDL_Joystick* j : opened) SDL_JoystickClose(j);
        while (SDL_NumJoysticks() > 0 && SDL_JoystickIsVirtual(0)) SDL_JoystickDetachVirtual(0);
        if (sdlReady) SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    }

    // A virtual device and a handle through which the test moves its sticks and buttons.
    SDL_Joystick* Attach(SDL_JoystickType type, int axes, int buttons, int hats) {
        // Attaching yields a device index, negative on failure. The handle opened from it goes
        // into opened, which TearDown closes, so tests must not close it themselves.
        int device = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        if (device < 0) return nullptr;
        SDL_Joystick* joystick = SDL_JoystickOpen(device);
        if (joystick) opened.push_back(joystick);
        return joystick;
    }

    static const PadInfo* Find(const std::vector<PadInfo>& pads, const char* name) {
        for (const auto& pad : pads)
            if (pad.name.find(name) != std::string::npos) return &pad;
        return nullptr;
    }

    bool sdlReady = false;
    std::vector<SDL_Joystick*> opened;
    // Built with the fixture object, so it exists before SetUp starts SDL's subsystems and is
    // destroyed only after TearDown has quit them.
    std::unique_ptr<platform::host::Host> host{platform::host::NewSdlHost()};
};

TEST_F(SdlPadTest, APlainJoystickReadsItsAxesButtonsAndHat) {
    SDL_Joystick* stick = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 3, 14, 1);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    auto pads = host->AttachedPads();
    ASSERT_EQ(pads.size(), 1u);
    EXPECT_EQ(pads[0].axes, 3);
    EXPECT_EQ(pads[0].buttons, 14);
    EXPECT_EQ(pads[0].povs, 1);

    SDL_JoystickSetVirtualAxis(stick, 1, -32768);
    SDL_JoystickSetVirtualAxis(stick, 0, 20000);
    // Index 13 is the last of the 14 buttons, so a range cut short would show.
    SDL_JoystickSetVirtualButton(stick, 13, 1);
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_LEFTDOWN);
    PadState state;
    ASSERT_TRUE(host->ReadPad(pads[0].id, state));
    EXPECT_EQ(state.axes[1], -32768);
    EXPECT_EQ(state.axes[0], 20000);
    EXPECT_NE(state.buttons[13], 0);
    EXPECT_EQ(state.buttons[0], 0);
    // Hundredths of a degree clockwise from up: down is 18000 and left 27000, so the diagonal
    // between them is 22500.
    EXPECT_EQ(state.povs[0], 22500u);

    // The same device keeps its id on a second listing.
    auto again = host->AttachedPads();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].id, pads[0].id);

    // The test's own handle is still open here, yet the host must report the device as gone. Id 99
    // below was never handed out.
    SDL_JoystickDetachVirtual(0);
    EXPECT_FALSE(host->ReadPad(pads[0].id, state));
    EXPECT_TRUE(host->AttachedPads().empty());
    EXPECT_FALSE(host->ReadPad(99, state));
}

TEST_F(SdlPadTest, AGameControllerReadsInTheUsualButtonOrder) {
    SDL_Joystick* pad = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                               SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    // Whether SDL treats the virtual device as a controller depends on its having a mapping for
    // it.
    if (!SDL_IsGameController(0)) GTEST_SKIP() << "this SDL maps no virtual controller";
    auto pads = host->AttachedPads();
    ASSERT_EQ(pads.size(), 1u);
    // Two sticks with two axes each, plus two triggers.
    EXPECT_EQ(pads[0].axes, 6);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 32767);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
    PadState state;
    ASSERT_TRUE(host->ReadPad(pads[0].id, state));
    EXPECT_EQ(state.axes[1], 32767);
    EXPECT_EQ(state.buttons[0], 0);  // A
    EXPECT_NE(state.buttons[1], 0);  // B: the second button
    // SDL itself numbers Start 6, after Guide at 5, so this fails if the host passes SDL's numbers
    // straight through.
    EXPECT_NE(state.buttons[7], 0);  // Start: the eighth
    EXPECT_EQ(state.povs[0], 0u);    // the D-pad is the hat
}

}  // namespace
