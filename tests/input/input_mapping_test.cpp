// The game's buttons from the keyboard and the first pad, under each key and pad layout.
#include <unistd.h>

#include <cstring>

#include "framework/key.h"
#include "framework/pad.h"
#include "game/input.h"
#include "game/state.h"
#include "gtest/gtest.h"
#include "platform/testing.h"
#include "support/files.h"
#include "test_window.h"

namespace {

// Writes hold counts straight into the global readers and lets ReadInput turn them into g_Input,
// so no device is involved. Tests that loop over cases call SetUp again to start each case from
// released inputs.
class InputMappingTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(g_Key.counters, 0, sizeof g_Key.counters);
        std::memset(g_Pads[0].counters, 0, sizeof g_Pads[0].counters);
        std::memset(g_Pads[1].counters, 0, sizeof g_Pads[1].counters);
        // Needed because ReadInput does not write each field under each layout; an old keyC would
        // leak into the next case.
        g_Input = GameInput{};
        g_KeyType = KEYTYPE_ZX;
        g_PadType = PADTYPE_A;
    }
    static void Key(int code, HoldCount count) { g_Key.counters[code] = count; }
    static void Pad(int button, HoldCount count) { g_Pads[0].counters[button] = count; }
};

// A count is 0 when idle, -1 in the frame after a release and otherwise the frames held, up to
// 255. The table fixes the rule: the larger count wins, except that -1 beats 0 when neither source
// is held, so a release is not swallowed by an idle source.
TEST(MergeHold, TakesTheActiveSourceOrTheLongerHold) {
    struct Case {
        HoldCount a, b, merged;
    };
    const Case cases[] = {
        {0, 0, 0},    {5, 0, 5},     {0, 5, 5},     {-1, 0, -1}, {0, -1, -1},
        {-1, 7, 7},   {7, -1, 7},    {1, 30, 30},   {30, 1, 30}, {4, 4, 4},
        {-1, -1, -1}, {255, 1, 255}, {1, 255, 255}, {-1, 1, 1},  {1, -1, 1},
    };
    for (const Case& c : cases) {
        HoldCount a = c.a, b = c.b;
        EXPECT_EQ(MergeHold(&a, &b), c.merged) << c.a << " with " << c.b;
        EXPECT_EQ(a, c.a);  // the sources stay as they were
        EXPECT_EQ(b, c.b);
    }
}

TEST_F(InputMappingTest, EachKeyLayoutReadsItsKeys) {
    struct Case {
        std::uint16_t layout;
        int a, b, c, up, down, left, right;  // -1: nothing in this layout
    };
    // The columns are the keys for A, B and C and then the directions. Under KEYTYPE_ZX the Z key
    // is B and X is A, and KEYTYPE_XZ swaps the two.
    const Case cases[] = {
        {KEYTYPE_ZX, DIK_X, DIK_Z, DIK_C, DIK_UP, DIK_DOWN, DIK_LEFT, DIK_RIGHT},
        {KEYTYPE_XZ, DIK_Z, DIK_X, DIK_C, DIK_UP, DIK_DOWN, DIK_LEFT, DIK_RIGHT},
        {KEYTYPE_SXZC, DIK_PERIOD, DIK_COMMA, -1, DIK_S, DIK_X, DIK_Z, DIK_C},
        {3, DIK_Z, DIK_X, DIK_C, DIK_UP, DIK_DOWN, DIK_LEFT, DIK_RIGHT},  // others read as XZ
        {0xFFFF, DIK_Z, DIK_X, DIK_C, DIK_UP, DIK_DOWN, DIK_LEFT, DIK_RIGHT},
    };
    const int keys[] = {DIK_X,    DIK_Z,     DIK_C,      DIK_UP,    DIK_DOWN,
                        DIK_LEFT, DIK_RIGHT, DIK_PERIOD, DIK_COMMA, DIK_S};
    for (const Case& c : cases) {
        // The layout without a C key expects 0 there, which holds only if the C count of the case
        // before has been cleared.
        SetUp();
        g_KeyType = c.layout;
        // Every key a different count, so each field shows which key it came from.
        for (int i = 0; i < 10; ++i) Key(keys[i], 10 + i);
        ReadInput();
        auto expect = [&](HoldCount got, int code, const char* field) {
            EXPECT_EQ(got, code < 0 ? 0 : g_Key.counters[code])
                << "layout " << c.layout << " " << field;
        };
        expect(g_Input.buttonA, c.a, "A");
        expect(g_Input.buttonB, c.b, "B");
        expect(g_Input.buttonC, c.c, "C");
        expect(g_Input.up, c.up, "up");
        expect(g_Input.down, c.down, "down");
        expect(g_Input.left, c.left, "left");
        expect(g_Input.right, c.right, "right");
    }
}

TEST_F(InputMappingTest, TheLetterLayoutLeavesKeyCAsItWas) {
    Key(DIK_C, 9);
    ReadInput();
    ASSERT_EQ(g_Input.buttonC, 9);
    g_KeyType = KEYTYPE_SXZC;
    // The key's count moves on to 10 while keyC and buttonC stay at 9, which tells a field left
    // alone from one read again.
    Key(DIK_C, 10);  // C steers right here
    ReadInput();
    EXPECT_EQ(g_Input.keyC, 9);
    EXPECT_EQ(g_Input.buttonC, 9);
    EXPECT_EQ(g_Input.right, 10);
}

TEST_F(InputMappingTest, EachPadLayoutMergesTwoButtonsIntoAAndB) {
    struct Case {
        std::uint16_t layout;
        int b1, b2, a1, a2;  // pad buttons 1..4
    };
    // The first pair of each row feeds B and the second pair A. Layout values 4 and 0xFFFF give
    // the same pairs as PADTYPE_D.
    const Case cases[] = {
        {PADTYPE_A, 1, 3, 2, 4}, {PADTYPE_B, 2, 4, 1, 3}, {PADTYPE_C, 1, 2, 3, 4},
        {PADTYPE_D, 3, 4, 1, 2}, {4, 3, 4, 1, 2},         {0xFFFF, 3, 4, 1, 2},
    };
    for (const Case& c : cases) {
        // One button at a time, so a count on the wrong side shows exactly which button was mapped
        // there.
        for (int pressed = 1; pressed <= 4; ++pressed) {
            SetUp();
            g_PadType = c.layout;
            // Pad buttons are counted from 1 here, so pressed = 1 is PAD_BUTTON1 itself.
            Pad(PAD_BUTTON1 + pressed - 1, 7);
            ReadInput();
            bool isB = pressed == c.b1 || pressed == c.b2;
            bool isA = pressed == c.a1 || pressed == c.a2;
            EXPECT_EQ(g_Input.buttonB, isB ? 7 : 0)
                << "layout " << c.layout << " button " << pressed;
            EXPECT_EQ(g_Input.buttonA, isA ? 7 : 0)
                << "layout " << c.layout << " button " << pressed;
        }
        // Both buttons of one side held: the longer hold, the first of the pair on a tie.
        SetUp();
        g_PadType = c.layout;
        Pad(PAD_BUTTON1 + c.b1 - 1, 3);
        Pad(PAD_BUTTON1 + c.b2 - 1, 40);
        // -1 and 2 must merge to 2: one button was just let go, but its partner still holds A
        // down.
        Pad(PAD_BUTTON1 + c.a1 - 1, -1);
        Pad(PAD_BUTTON1 + c.a2 - 1, 2);
        ReadInput();
        EXPECT_EQ(g_Input.buttonB, 40) << c.layout;
        EXPECT_EQ(g_Input.buttonA, 2) << c.layout;
    }
}

TEST_F(InputMappingTest, PadButtonsBeyondFourAndOtherPadsAreNotRead) {
    for (int b = PAD_BUTTON1 + 4; b <= PAD_BUTTON12; ++b) Pad(b, 5);
    // The second pad has its directions held too, so the zero for `up` below proves that its stick
    // is ignored as well.
    for (int b = 0; b < CXPad::kButtonCount; ++b) g_Pads[1].counters[b] = 5;
    for (std::uint16_t layout = 0; layout < 4; ++layout) {
        g_PadType = layout;
        ReadInput();
        EXPECT_EQ(g_Input.buttonA, 0);
        EXPECT_EQ(g_Input.buttonB, 0);
        EXPECT_EQ(g_Input.up, 0);
    }
}

TEST_F(InputMappingTest, DirectionsMergeTheKeysWithTheStick) {
    const int keys[] = {DIK_UP, DIK_DOWN, DIK_LEFT, DIK_RIGHT};
    const PadButton sticks[] = {PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT};
    // Pointers to members let one loop pair each key and stick direction with the field it should
    // reach.
    HoldCount GameInput::*fields[] = {&GameInput::up, &GameInput::down, &GameInput::left,
                                      &GameInput::right};
    struct Case {
        HoldCount key, stick, merged;
    };
    const Case cases[] = {{0, 6, 6},    {6, 0, 6}, {-1, 0, -1}, {-1, 12, 12},
                          {12, -1, 12}, {3, 8, 8}, {8, 3, 8},   {0, -1, -1}};
    // The letter layout is left out because it steers with S, X, Z and C instead of the arrow keys
    // used here.
    for (std::uint16_t layout : {KEYTYPE_ZX, KEYTYPE_XZ}) {
        for (int d = 0; d < 4; ++d) {
            for (const Case& c : cases) {
                SetUp();
                g_KeyType = layout;
                g_PadType = static_cast<std::uint16_t>(d);  // no pad layout moves the stick
                Key(keys[d], c.key);
                Pad(sticks[d], c.stick);
                ReadInput();
                EXPECT_EQ(g_Input.*fields[d], c.merged) << d << ": " << c.key << "/" << c.stick;
                // Just one stick direction is set per case, so the sum equals its count. The pad
                // fields therefore keep the stick's own value, not the one merged with the key.
                EXPECT_EQ(g_Input.padUp + g_Input.padDown + g_Input.padLeft + g_Input.padRight,
                          c.stick);
            }
        }
    }
}

TEST_F(InputMappingTest, HeldKeyHidesAPadPressAndItsReleaseHidesUnderThePad) {
    // Z held on the keyboard, then the pad's B button pressed: B keeps the keyboard's count.
    g_KeyType = KEYTYPE_ZX;  // Z is B
    g_PadType = PADTYPE_A;   // pad button 1 is B
    struct Frame {
        HoldCount key, pad, b;
    };
    // In the third frame the pad goes down but B reads 3, not a new 1. In the fifth the key is
    // released and B drops from 4 to the pad's 3 without passing -1 or 0. The game sees one
    // unbroken press until the pad's own release gives -1.
    const Frame frames[] = {{1, 0, 1},  {2, 0, 2}, {3, 1, 3},   {4, 2, 4},
                            {-1, 3, 3}, {0, 4, 4}, {0, -1, -1}, {0, 0, 0}};
    for (const Frame& f : frames) {
        Key(DIK_Z, f.key);
        Pad(PAD_BUTTON1, f.pad);
        ReadInput();
        EXPECT_EQ(g_Input.buttonB, f.b) << f.key << "/" << f.pad;
    }
}

TEST_F(InputMappingTest, SystemKeysComeFromTheKeyboardAlone) {
    // Each pad button and direction is held with a count that none of the system keys has, so
    // anything taken from the pad would show.
    for (int b = 0; b < CXPad::kButtonCount; ++b) Pad(b, 9);
    Key(DIK_SPACE, 1);
    Key(DIK_ESCAPE, 2);
    Key(DIK_RETURN, -1);
    Key(DIK_BACK, 4);
    for (std::uint16_t layout = 0; layout < 4; ++layout) {
        g_PadType = layout;
        ReadInput();
        EXPECT_EQ(g_Input.space, 1);
        EXPECT_EQ(g_Input.escape, 2);
        EXPECT_EQ(g_Input.enter, -1);
        EXPECT_EQ(g_Input.backspace, 4);
    }
}

// The whole road: the headless host's keyboard and pad, the framework's readers, ReadInput.
TEST(InputRoad, AKeyAndAPadReachTheGameThroughTheReaders) {
    testsupport::TempFolder folder;
    // The readers write their log to the current folder, so it is moved to a temporary one first.
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    platform::testing::Reset();
    ASSERT_NE(testprogram::ShowPlainWindow(), nullptr);  // the readers bind to it
    int id = platform::testing::AttachPad();
    // The pads are global and may have been set up before; clearing the flag makes the next update
    // set them up against this window and controller.
    CXPad::g_PadInitDone = false;
    std::memset(g_Key.counters, 0, sizeof g_Key.counters);
    std::memset(g_Pads[0].counters, 0, sizeof g_Pads[0].counters);
    g_KeyType = KEYTYPE_ZX;
    g_PadType = PADTYPE_C;  // pad buttons 3 and 4 are A
    // The readers must run before ReadInput, which takes whatever their counters hold; the other
    // way round the game would be a frame behind.
    auto frame = [] {
        for (CXPad& pad : g_Pads) pad.Update();
        g_Key.Update();
        ReadInput();
    };
    frame();  // set-up; the pad is acquired
    platform::testing::SetKey(DIK_X, true);
    platform::testing::SetPadAxis(id, 0, -32768);
    frame();
    EXPECT_EQ(g_Input.buttonA, 1);
    EXPECT_EQ(g_Input.left, 1);
    // The host counts buttons from 0, so this is pad button 4, one of the A pair in this layout.
    platform::testing::SetPadButton(id, 3, true);
    frame();
    EXPECT_EQ(g_Input.buttonA, 2);  // the keyboard's hold is longer
    platform::testing::SetKey(DIK_X, false);
    frame();
    EXPECT_EQ(g_Input.buttonA, 2);  // the pad's count; the key's release is not seen
    // The stick has stayed over since the second frame and has now been read three times.
    EXPECT_EQ(g_Input.left, 3);
    // The readers are global and outlive this test, so their devices are released by hand.
    for (CXPad& pad : g_Pads) pad.Destroy();
    g_Key.Destroy();
}

}  // namespace
