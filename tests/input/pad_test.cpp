/*
 * Runs the eight global pads frame by frame against scripted controllers and checks hold counts,
 * log lines and the number of acquire calls. The pads share one set-up: the first update opens the
 * controllers for all of them, and each pad then reads the device at its own index. A read that
 * finds its device unacquired acquires it and leaves the counters alone, so a button held from the
 * start counts 1 after the second frame. Because the pads and their statics are global, the
 * fixture rebuilds them for each test and for each case of the looping tests.
 */
#include <new>
#include <string>
#include <vector>

#include "framework/pad.h"
#include "input_fixture.h"

namespace {

using platform::testing::AttachPad;
using platform::testing::Fault;
using platform::testing::SetFault;
using platform::testing::SetPadAxis;
using platform::testing::SetPadButton;
using testsupport::LogText;

constexpr int kAxisX = 0;
constexpr int kAxisY = 1;

// The lines one controller logs when all goes well, in step order. The failure test uses the index
// as the step number, so the order here must match its table.
std::vector<std::string> StepLines(int pad) {
    std::string n = "(" + std::to_string(pad) + ")";
    return {"SetDataFormat\t\t: GamePad" + n + " Succeeded",
            "SetCooperativeLevel\t: GamePad" + n + " Succeeded",
            "GetCapabilities\t\t: GamePad" + n + " Succeeded",
            "EnumObjects\t\t: GamePad" + n + " Succeeded",
            "SetProperty\t\t: GamePad" + n + " Succeeded",
            "GamePad" + n + "\t\t: OK"};
}

// The eight pads of the program, built again for each test as at program start.
class PadTest : public inputtest::ReaderTest {
protected:
    void SetUp() override {
        inputtest::ReaderTest::SetUp();
        // The pads are destroyed and built again in place, so each storage slot holds a live
        // object again before anything uses it.
        for (CXPad& pad : g_Pads) pad.~CXPad();
        // Must come before the construction below: each pad takes its index from this count, and
        // without the reset the numbers would run on from 8.
        CXPad::g_PadCount = 0;
        CXPad::g_PadInitDone = false;
        for (CXPad& pad : g_Pads) new (&pad) CXPad;
    }
    void TearDown() override {
        for (CXPad& pad : g_Pads) pad.Destroy();
    }

    // One frame's update of all eight pads, as the frame loop does it.
    static void Frame(int frames = 1) {
        // Pad 0 is updated first, so it does the set-up for all and is the one that holds the
        // DirectInput object.
        for (int f = 0; f < frames; ++f)
            for (CXPad& pad : g_Pads) pad.Update();
    }
};

TEST_F(PadTest, ConstructionNumbersTheEightPads) {
    EXPECT_EQ(CXPad::g_PadCount, 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(g_Pads[i].index, i);
}

TEST_F(PadTest, NoControllerLogsTheSetUpAndEveryButtonReadsZero) {
    SetFault(Fault::PadPoll);  // would make any read fail; none happens
    Frame(3);
    EXPECT_EQ(Log(), LogText({"DirectInput8Create\t\t: GamePad Succeeded",
                              "EnumDevices\t\t: GamePad Succeeded", "Usable GamePad\t\t: 0",
                              "CXPad::Init\t\t: Succeeded"}));
    for (CXPad& pad : g_Pads)
        for (int b = 0; b < CXPad::kButtonCount; ++b) EXPECT_EQ(pad.GetButton(b), 0);
    EXPECT_EQ(CXPad::g_PadWindow, window);
}

TEST_F(PadTest, TwoControllersBecomePadsZeroAndOneAndReadFromTheSecondFrame) {
    int first = AttachPad({"first"}), second = AttachPad({"second"});
    SetPadButton(first, 0, true);
    // The host counts buttons from 0, so 11 arrives as PAD_BUTTON12, the last one a pad keeps.
    SetPadButton(second, 11, true);
    Frame();
    std::vector<std::string> lines = {"DirectInput8Create\t\t: GamePad Succeeded",
                                      "EnumDevices\t\t: GamePad Succeeded"};
    // All steps of one controller are logged before the next one starts, and the total follows
    // after both.
    for (int pad : {0, 1})
        for (const auto& line : StepLines(pad)) lines.push_back(line);
    lines.push_back("Usable GamePad\t\t: 2");
    lines.push_back("CXPad::Init\t\t: Succeeded");
    EXPECT_EQ(Log(), LogText(lines));

    // The first poll fails because the devices were never acquired; that read acquires them.
    EXPECT_EQ(g_Pads[0].GetButton(PAD_BUTTON1), 0);
    EXPECT_EQ(platform::testing::PadAcquireCalls(first), 1);
    Frame();
    EXPECT_EQ(g_Pads[0].GetButton(PAD_BUTTON1), 1);
    EXPECT_EQ(g_Pads[0].GetButton(PAD_BUTTON12), 0);
    EXPECT_EQ(g_Pads[1].GetButton(PAD_BUTTON12), 1);
    EXPECT_EQ(g_Pads[1].GetButton(PAD_BUTTON1), 0);
    EXPECT_EQ(g_Pads[2].GetButton(PAD_BUTTON1), 0);
    // Still one call: while reads succeed the device is not acquired again.
    EXPECT_EQ(platform::testing::PadAcquireCalls(first), 1);
    EXPECT_EQ(Log().size(), LogText(lines).size());  // no line after set-up
}

TEST_F(PadTest, OnlyTheFirstEightControllersArePads) {
    // One controller more than there are pads; the ninth gets id 8.
    for (int i = 0; i < 9; ++i) {
        int id = AttachPad({"pad " + std::to_string(i)});
        SetPadButton(id, i, true);  // controller i holds button i + 1
    }
    Frame(2);
    EXPECT_NE(Log().find(LogText({"Usable GamePad\t\t: 8"})), std::string::npos);
    EXPECT_EQ(Log().find("GamePad(8)"), std::string::npos);
    for (int pad = 0; pad < 8; ++pad) {
        // The range includes button 9, which the ninth controller alone holds, so its input must
        // not turn up on any pad.
        for (int b = 0; b < 9; ++b)
            EXPECT_EQ(g_Pads[pad].GetButton(PAD_BUTTON1 + b), b == pad ? 1 : 0) << pad << " " << b;
    }
    // The surplus controller is never touched, not even to acquire it.
    EXPECT_EQ(platform::testing::PadAcquireCalls(8), 0);
}

TEST_F(PadTest, AControllerThatCannotBeCreatedLeavesItsSlotToTheNext) {
    for (int i = 0; i < 3; ++i) SetPadButton(AttachPad(), i, true);
    platform::testing::SetPadFaultTarget(0);
    SetFault(Fault::PadCreateDevice);
    Frame(2);
    EXPECT_NE(Log().find(LogText({"Usable GamePad\t\t: 2"})), std::string::npos);
    // Controller 1, which holds button 2, has moved up to pad 0, and controller 2 to pad 1. A
    // controller that fails at a later step keeps its slot instead.
    EXPECT_EQ(g_Pads[0].GetButton(PAD_BUTTON2), 1);
    EXPECT_EQ(g_Pads[1].GetButton(PAD_BUTTON3), 1);
    EXPECT_EQ(g_Pads[0].GetButton(PAD_BUTTON1), 0);
}

TEST_F(PadTest, SticksCountOnlyBeyondThreeHundred) {
    struct Case {
        int axis, value, pressed;  // pressed: the PadButton set, or -1 for none
    };
    // The limit itself does not count: 300 reads as centred and 301 as pressed, in each direction.
    // Negative Y is up and negative X is left.
    const Case cases[] = {
        {kAxisY, -300, -1},        {kAxisY, 300, -1},        {kAxisY, -301, PAD_UP},
        {kAxisY, 301, PAD_DOWN},   {kAxisX, -300, -1},       {kAxisX, 300, -1},
        {kAxisX, -301, PAD_LEFT},  {kAxisX, 301, PAD_RIGHT}, {kAxisY, -1000, PAD_UP},
        {kAxisX, 1000, PAD_RIGHT}, {kAxisY, 0, -1},
    };
    int id = AttachPad();
    Frame();
    for (const Case& c : cases) {
        SetPadAxis(id, c.axis, inputtest::RawFor(c.value));
        Frame();
        for (int d = PAD_UP; d <= PAD_RIGHT; ++d)
            EXPECT_EQ(g_Pads[0].GetButton(d) > 0, d == c.pressed)
                << "axis " << c.axis << " at " << c.value << ", direction " << d;
        // Back to the centre for two frames, so that the count passes -1 and is 0 again. Otherwise
        // a deflected Y axis would still be counting when an X case is checked.
        SetPadAxis(id, c.axis, 0);
        Frame(2);
    }
}

TEST_F(PadTest, TwelveButtonsCountByTheHoldRule) {
    auto pad = platform::testing::ScriptedPad{};
    // More buttons than a pad keeps. Holding all 32 shows below that the surplus ones do not spill
    // into the direction counters.
    pad.buttons = 32;
    int id = AttachPad(pad);
    Frame();
    for (int b = 0; b < 32; ++b) SetPadButton(id, b, true);
    std::vector<int> seen;
    for (int f = 0; f < 300; ++f) {
        Frame();
        seen.push_back(g_Pads[0].GetButton(PAD_BUTTON12));
    }
    // The first entry is 1, entry 254 reaches 255, and the count stays there for the remaining
    // frames.
    for (int f = 0; f < 300; ++f) ASSERT_EQ(seen[f], f < 255 ? f + 1 : 255) << f;
    for (int b = PAD_BUTTON1; b <= PAD_BUTTON12; ++b) EXPECT_EQ(g_Pads[0].GetButton(b), 255);
    for (int d = PAD_UP; d <= PAD_RIGHT; ++d) EXPECT_EQ(g_Pads[0].GetButton(d), 0);
    for (int b = 0; b < 32; ++b) SetPadButton(id, b, false);
    Frame();
    EXPECT_EQ(g_Pads[0].GetButton(PAD_BUTTON1), -1);
    SetPadButton(id, 0, true);  // pressed again in the frame after the release
    Frame();
    // The count goes straight from -1 to 1: a quick new press needs no idle frame in between.
    EXPECT_EQ(g_Pads[0].GetButton(PAD_BUTTON1), 1);
    EXPECT_EQ(g_Pads[0].GetButton(PAD_BUTTON2), 0);
}

TEST_F(PadTest, ButtonsOutsideTheTableReadAsReleased) {
    AttachPad();
    Frame(2);
    // 16 and -1 lie just outside the table on either side. They give -1, whereas a valid button on
    // a pad without a controller gives 0.
    for (int button : {16, -1, 255, -100000}) EXPECT_EQ(g_Pads[0].GetButton(button), -1) << button;
}

TEST_F(PadTest, FailedReadsLeaveTheCountersAsTheyWere) {
    int id = AttachPad();
    SetPadButton(id, 1, true);
    SetPadAxis(id, kAxisX, -32768);
    Frame(3);
    // Three frames give a count of 2, since the first one set up and acquired the device without
    // reading it.
    ASSERT_EQ(g_Pads[0].GetButton(PAD_BUTTON2), 2);
    for (Fault fault : {Fault::PadPoll, Fault::PadGetDeviceState}) {
        SetFault(fault);
        Frame(2);
        EXPECT_EQ(g_Pads[0].GetButton(PAD_BUTTON2), 2);
        EXPECT_EQ(g_Pads[0].GetButton(PAD_LEFT), 2);
        SetFault(fault, false);
    }
    Frame();
    // Four frames failed in between, and the count goes on from 2 to 3 as if they had not
    // happened; the held button is neither released nor pressed anew.
    EXPECT_EQ(g_Pads[0].GetButton(PAD_BUTTON2), 3);
}

TEST_F(PadTest, InTheBackgroundReadsFailUntilTheWindowIsBackAndAcquired) {
    int id = AttachPad();
    SetPadButton(id, 0, true);
    Frame(2);
    ASSERT_EQ(g_Pads[0].GetButton(PAD_BUTTON1), 1);
    // The focus stays away for two peeks: the first one below takes it, and two more are needed to
    // bring it back.
    platform::testing::LoseFocus(2);
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the focus leaves
    Frame(3);
    // The button keeps its count while in the background, so losing the focus does not look like a
    // release.
    EXPECT_EQ(g_Pads[0].GetButton(PAD_BUTTON1), 1);
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // and comes back
    Frame();  // this read finds the device unacquired and acquires it
    EXPECT_EQ(g_Pads[0].GetButton(PAD_BUTTON1), 1);
    Frame();
    EXPECT_EQ(g_Pads[0].GetButton(PAD_BUTTON1), 2);
}

TEST_F(PadTest, AcquiringALostControllerStopsAfterAFewTries) {
    int id = AttachPad();
    SetPadButton(id, 0, true);
    Frame(2);
    ASSERT_EQ(g_Pads[0].GetButton(PAD_BUTTON1), 1);
    const int before = platform::testing::PadAcquireCalls(id);

    // A device that answers "lost" every time is asked once and then a bounded number of times.
    platform::testing::SetFaultResult(Fault::PadAcquire, DIERR_INPUTLOST);
    SetFault(Fault::PadAcquire);
    // The poll has to fail as well, because acquiring is tried only after a failed read.
    SetFault(Fault::PadPoll);
    Frame();
    // One frame makes the first attempt plus the full number of retries and then gives up, so a
    // lost controller cannot hold up the frame loop.
    EXPECT_EQ(platform::testing::PadAcquireCalls(id) - before, 1 + CXPad::kAcquireRetries);
    SetFault(Fault::PadAcquire, false);
    SetFault(Fault::PadPoll, false);
    EXPECT_EQ(g_Pads[0].GetButton(PAD_BUTTON1), 1);

    // Unplugged: the stand-in tells the loss once, then that the controller is not there.
    platform::testing::UnplugPad(id);
    int calls = platform::testing::PadAcquireCalls(id);
    Frame();  // the poll finds it gone; the acquire tells the loss, the retry its absence
    EXPECT_EQ(platform::testing::PadAcquireCalls(id) - calls, 2);
    calls = platform::testing::PadAcquireCalls(id);
    Frame(3);
    // One call per frame now: the answer is no longer "lost", so there is no retry, but each frame
    // still looks whether the controller is back.
    EXPECT_EQ(platform::testing::PadAcquireCalls(id) - calls, 3);
    EXPECT_EQ(g_Pads[0].GetButton(PAD_BUTTON1), 1);

    platform::testing::UnplugPad(id, false);
    // The first frame acquires the controller that was plugged in again and the second reads it,
    // taking the held button from 1 to 2.
    Frame(2);
    EXPECT_EQ(g_Pads[0].GetButton(PAD_BUTTON1), 2);
}

TEST_F(PadTest, AFailedStepMakesOnlyThatControllerUnusable) {
    struct Case {
        Fault fault;
        int failingStep;  // index into the step lines
    };
    // The faults follow the order of the set-up, so each index is also the number of steps that
    // succeed before the failure.
    const Case cases[] = {{Fault::PadSetDataFormat, 0},
                          {Fault::PadSetCooperativeLevel, 1},
                          {Fault::PadGetCapabilities, 2},
                          {Fault::PadEnumObjects, 3},
                          {Fault::PadSetAxisMode, 4}};
    for (const Case& c : cases) {
        // Clears the faults, the controllers and the log of the case before and rebuilds the pads,
        // without which their set-up would not run again.
        SetUp();
        int first = AttachPad(), second = AttachPad();
        SetPadButton(first, 0, true);
        SetPadButton(second, 0, true);
        platform::testing::SetPadFaultTarget(first);
        SetFault(c.fault);
        Frame(3);
        std::vector<std::string> lines = {"DirectInput8Create\t\t: GamePad Succeeded",
                                          "EnumDevices\t\t: GamePad Succeeded"};
        auto failed = StepLines(0);
        for (int s = 0; s < c.failingStep; ++s) lines.push_back(failed[s]);
        std::string last = failed[c.failingStep];
        lines.push_back(last.replace(last.find("Succeeded"), 9, "Failed"));
        for (const auto& line : StepLines(1)) lines.push_back(line);
        lines.push_back("Usable GamePad\t\t: 1");
        lines.push_back("CXPad::Init\t\t: Succeeded");
        EXPECT_EQ(Log(), LogText(lines)) << static_cast<int>(c.fault);
        // The failed controller keeps pad 0, which reads nothing although its button is held; the
        // second controller stays pad 1 and does not move up.
        EXPECT_EQ(g_Pads[0].GetButton(PAD_BUTTON1), 0);
        EXPECT_EQ(g_Pads[1].GetButton(PAD_BUTTON1), 2);
        // Each case releases its devices here, before the next SetUp destroys the pads and resets
        // the host.
        TearDown();
    }
}

TEST_F(PadTest, ARangeThatCannotBeSetStopsTheAxesButNotTheSetUp) {
    int id = AttachPad();
    SetFault(Fault::PadSetRange);
    Frame(2);
    EXPECT_NE(Log().find(LogText({"EnumObjects\t\t: GamePad(0) Succeeded"})), std::string::npos);
    EXPECT_NE(Log().find(LogText({"GamePad(0)\t\t: OK"})), std::string::npos);
    // The axes keep the device's own range, 0..65535, where a centred stick is far beyond 300.
    SetPadAxis(id, kAxisX, 0);
    Frame();
    // With that range a centred stick reads about 32768, so it counts as held to the right.
    EXPECT_GT(g_Pads[0].GetButton(PAD_RIGHT), 0);
}

TEST_F(PadTest, SetUpFailuresAreLoggedOnceAndNeverRetried) {
    struct Case {
        Fault fault;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {Fault::DirectInput8Create,
         {"DirectInput8Create\t\t: GamePad Failed", "CXPad::Init\t\t: Failed"}},
        {Fault::PadEnumDevices,
         {"DirectInput8Create\t\t: GamePad Succeeded", "EnumDevices\t\t: GamePad Failed",
          "CXPad::Init\t\t: Failed"}},
    };
    for (const Case& c : cases) {
        SetUp();
        SetPadButton(AttachPad(), 0, true);
        SetFault(c.fault);
        Frame();
        // The fault is lifted after the first frame, so a retry in the next three would succeed
        // and show up in the log and in the button count.
        SetFault(c.fault, false);
        Frame(3);
        EXPECT_EQ(Log(), LogText(c.lines));
        for (CXPad& pad : g_Pads) {
            EXPECT_EQ(pad.GetButton(PAD_BUTTON1), 0);
            // This holds for the enumeration failure too, where the object had been created and
            // must have been given up again.
            EXPECT_EQ(pad.directInput, nullptr);
        }
        TearDown();
    }
}

TEST_F(PadTest, DestroyReleasesThroughTheObjectThatSetUp) {
    int id = AttachPad();
    Frame(2);
    // While the pads are set up, the window carries properties that their Destroy has to remove
    // again.
    ASSERT_NE(GetPropA(window, "joysticks"), nullptr);
    ASSERT_NE(g_Pads[0].directInput, nullptr);
    // The set-up ran in pad 0, so that pad alone holds the interface, and its Destroy is the one
    // that lets it go.
    EXPECT_EQ(g_Pads[1].directInput, nullptr);
    for (CXPad& pad : g_Pads) pad.Destroy();
    EXPECT_EQ(CXPad::g_PadDevices[0], nullptr);
    EXPECT_EQ(g_Pads[0].directInput, nullptr);
    EXPECT_EQ(GetPropA(window, "joysticks"), nullptr);
    EXPECT_EQ(GetPropA(window, "axes"), nullptr);
    std::string log = Log();
    size_t destroys = 0;
    for (size_t at = log.find("CXPad::Destroy"); at != std::string::npos;
         at = log.find("CXPad::Destroy", at + 1))
        ++destroys;
    // Each pad logs its own Destroy, including the seven that had no controller.
    EXPECT_EQ(destroys, 8u);
    SetPadButton(id, 0, true);
    Frame();  // after shut-down a stray update reads nothing and touches no device
    EXPECT_EQ(g_Pads[0].GetButton(PAD_BUTTON1), 0);
}

}  // namespace
