/*
 * Tests the full-screen fade, the darkness, the tint, the switch countdown and the water flag.
 * Part of the tests follow only the level globals, while others draw on a known background and
 * compare pixels with Blend. DrawFade and DrawDarkness advance their levels as well as draw, so
 * each call counts as one frame, and an alpha must be read before DrawFade but after DrawDarkness.
 * The fades, tint and darkness share one mask texture, which has to be left untinted.
 */
#include <vector>

#include "framework/graphics.h"
#include "game/hooks.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/overlays.h"
#include "game/state.h"
#include "game_core_fixture.h"
#include "gtest/gtest.h"
#include "screen_fixture.h"

namespace {

using gamecore::Blend;
using gamecore::Near;

constexpr std::uint32_t kBackground = 0xFF406080;

// The mask bitmap is solid white, so the colour seen on the picture comes from the tint alone.
// SetUp has to write the file before CreateTexture loads it.
class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        gamecore::ResetGameGlobals();
        ASSERT_TRUE(screen.Ready());
        screen.WriteBitmap("bg/b_mask.bmp", 320, 240, [](int, int) { return 0xFFFFFFu; });
        ASSERT_EQ(g_Graphics.CreateTexture(TEX_MASK, "./bg/b_mask.bmp", 0), 0);
    }
    // One frame that draws only the fade; the picture's centre pixel.
    std::uint32_t FadeFrame() {
        return screen.Draw([] { DrawFade(); }, kBackground).At(160, 120);
    }
    static bool MaskUntinted() {
        // White with full alpha in all corners is the neutral tint; anything else would colour the
        // next user of the mask.
        for (D3DCOLOR corner : g_Graphics.effect.cornerColor[TEX_MASK])
            if (corner != 0xFFFFFFFF) return false;
        return true;
    }
    gamecore::Screen screen;
};

// The alpha that DrawFade gives the mask this frame, from the levels before the call;
// -1 when no fade is drawn.
int FadeAlpha() {
    // The fade-out level counts down while the picture darkens, so 255 gives alpha 0 and 247 gives
    // 8. It is tested first because it goes on even when a fade-in is requested.
    if (g_FadeOutLevel != 0) return 255 - g_FadeOutLevel;
    if (g_FadeInLevel != 0) return g_FadeInLevel;
    return -1;
}

// Levels only: the pictures are checked in the tests below.
std::vector<int> RunFade(int frames) {
    std::vector<int> alphas;
    for (int i = 0; i < frames; ++i) {
        // Read before the call, since DrawFade already moves the level on to the next frame.
        alphas.push_back(FadeAlpha());
        DrawFade();
    }
    return alphas;
}

std::vector<int> Expected(int first, int step, int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(first + step * i);
    return values;
}

TEST_F(OverlayTest, FadeRunsOutThenInByItsStep) {
    struct Case {
        std::uint16_t frames;
        int step;
        int phaseFrames;
    };
    // The steps equal 256 / frames rounded down, so 30 gives 8. Each phase lasts 255 / step frames
    // rounded up: 255 / 8 needs 32, and a step of 256 needs just 1.
    for (const Case& c : {Case{30, 8, 32}, Case{60, 4, 64}, Case{1, 256, 1}, Case{256, 1, 255}}) {
        SCOPED_TRACE(c.frames);
        StartFade(c.frames);
        EXPECT_EQ(g_FadeStep, c.step);
        const std::vector<int> out = RunFade(c.phaseFrames);
        EXPECT_EQ(out, Expected(0, c.step, c.phaseFrames));
        EXPECT_EQ(g_FadeOutLevel, 0);
        // The last fade-out frame hands over to the fade-in at full cover.
        EXPECT_EQ(g_FadeInLevel, 255);
        const std::vector<int> in = RunFade(c.phaseFrames);
        EXPECT_EQ(in, Expected(255, -c.step, c.phaseFrames));
        EXPECT_EQ(g_FadeInLevel, 0);
        EXPECT_EQ(RunFade(1), std::vector<int>{-1});
    }
}

TEST_F(OverlayTest, FadeInAloneAndDuringAFadeOut) {
    StartFadeIn(30);
    EXPECT_EQ(RunFade(2), (std::vector<int>{255, 247}));

    gamecore::ResetGameGlobals();
    StartFade(60);
    RunFade(10);
    StartFadeIn(30);  // the fade-out carries on at the new step
    EXPECT_EQ(g_FadeOutLevel, 255 - 40);
    // Ten frames at step 4 reached alpha 40, and from there the new step of 8 leads to 48.
    EXPECT_EQ(RunFade(2), (std::vector<int>{40, 48}));
}

TEST_F(OverlayTest, FadeFramesOutsideTheContractStillEnd) {
    for (std::uint16_t frames : {0, 257, 1000, 65535}) {
        SCOPED_TRACE(frames);
        gamecore::ResetGameGlobals();
        StartFade(frames);
        EXPECT_GE(g_FadeStep, 1);
        int drawn = 0;
        // The cap of 1000 keeps a fade that never ends from hanging the test.
        while ((g_FadeOutLevel != 0 || g_FadeInLevel != 0) && drawn < 1000) {
            DrawFade();
            ++drawn;
        }
        // At step 1 the two phases take 255 frames each, 510 together.
        EXPECT_LE(drawn, 512);
        StartFadeOut(frames);
        EXPECT_GE(g_FadeStep, 1);
        EXPECT_EQ(g_FadeOutLevel, 255);
    }
}

TEST_F(OverlayTest, DarknessDimsAfterTheLightTimerAndALightSwitchBringsItBack) {
    SetDarkness(1);
    EXPECT_EQ(g_LightTimer, 120);
    EXPECT_EQ(g_LightLevel, 255);
    std::vector<int> alphas;
    for (int frame = 0; frame < 134; ++frame) {
        TickLightTimer();
        DrawDarkness();
        alphas.push_back(255 - g_LightLevel);
    }
    // 119 frames lit; the timer reaches 0 on the 120th, which darkens by 20 a frame.
    EXPECT_EQ(std::vector<int>(alphas.begin(), alphas.begin() + 119), std::vector<int>(119, 0));
    // Twelve steps of 20 reach 240; the thirteenth would pass 255 and is held there.
    EXPECT_EQ(std::vector<int>(alphas.begin() + 119, alphas.begin() + 133),
              (std::vector<int>{20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 255, 255}));

    SetLightTimer(180);
    alphas.clear();
    for (int frame = 0; frame < 14; ++frame) {
        TickLightTimer();
        DrawDarkness();
        alphas.push_back(255 - g_LightLevel);
    }
    // Back from level 0, the first frame gives 255 - 20 = 235, and the thirteenth is clamped at
    // fully lit.
    EXPECT_EQ(alphas,
              (std::vector<int>{235, 215, 195, 175, 155, 135, 115, 95, 75, 55, 35, 15, 0, 0}));
    // Paused frames move the level but not the timer.
    const std::int16_t timer = g_LightTimer;
    ClearLightTimer();
    DrawDarkness();
    // With the timer at 0, one draw without a tick still takes the level from 255 to 235.
    EXPECT_EQ(g_LightLevel, 235);
    SetLightTimer(static_cast<std::uint16_t>(timer));

    SetDarkness(0);
    // Switching off also restores full light and a fresh timer, so the next darkness does not
    // start half dimmed.
    EXPECT_EQ(g_LightLevel, 255);
    EXPECT_EQ(g_LightTimer, 120);
    g_LightLevel = 100;
    TickLightTimer();
    DrawDarkness();  // off: neither moves
    EXPECT_EQ(g_LightLevel, 100);
    EXPECT_EQ(g_LightTimer, 120);
}

TEST_F(OverlayTest, FadePicturesDarkenThenClearAndLeaveTheMaskUntinted) {
    StartFade(30);
    std::vector<std::uint32_t> pixels;
    // 32 frames out, 32 frames in, and one more to show the plain background.
    for (int frame = 0; frame < 65; ++frame) {
        pixels.push_back(FadeFrame());
        EXPECT_TRUE(MaskUntinted()) << "frame " << frame;
    }
    // Frame 31 is the last fade-out frame, 31 * 8 = 248. Frame 32 opens the fade-in at 255, and
    // frame 63 ends it at 255 - 31 * 8 = 7.
    const struct {
        int frame, alpha;
    } expected[] = {{0, 0}, {1, 8}, {15, 120}, {31, 248}, {32, 255}, {33, 247}, {63, 7}, {64, 0}};
    for (const auto& e : expected) {
        EXPECT_TRUE(Near(pixels[e.frame], Blend(0, e.alpha, kBackground)))
            << "frame " << e.frame << std::hex << " got " << pixels[e.frame] << " want "
            << Blend(0, e.alpha, kBackground);
    }
}

TEST_F(OverlayTest, TintsAndDarknessOnThePicture) {
    // The alpha comes first, then red, green and blue, hence 0x000080 blended at 64.
    EXPECT_TRUE(Near(screen.Draw([] { DrawTint(64, 0, 0, 128); }, kBackground).At(10, 200),
                     Blend(0x000080, 64, kBackground)));
    EXPECT_TRUE(MaskUntinted());

    SetDarkness(1);
    // One tick short of dark: the first draw leaves the background exact, and the tick below
    // starts the dimming at 20.
    g_LightTimer = 1;
    EXPECT_EQ(screen.Draw([] { DrawDarkness(); }, kBackground).At(300, 5), kBackground);
    TickLightTimer();
    EXPECT_TRUE(Near(screen.Draw([] { DrawDarkness(); }, kBackground).At(300, 5),
                     Blend(0, 20, kBackground)));
    g_LightLevel = 0;
    EXPECT_TRUE(Near(screen.Draw([] { DrawDarkness(); }, kBackground).At(0, 0), 0xFF000000));
    EXPECT_TRUE(MaskUntinted());
    SetDarkness(0);
    EXPECT_EQ(screen.Draw([] { DrawDarkness(); }, kBackground).At(0, 0), kBackground);
}

TEST_F(OverlayTest, CountdownStopsAtZero) {
    SetCountdown(2);
    TickCountdown();
    TickCountdown();
    EXPECT_EQ(g_SwitchCountdown, 0);
    // A tick at 0 must not wrap or go negative.
    TickCountdown();
    EXPECT_EQ(g_SwitchCountdown, 0);
    SetCountdown(180);
    ClearCountdown();
    EXPECT_EQ(g_SwitchCountdown, 0);
}

TEST_F(OverlayTest, LeavingTheWaterLiftsOrStopsThePlayer) {
    struct Case {
        std::int16_t vy, after;
    };
    CObject* player = SpawnObject(10, 10, KIND_PLAYER);
    // Only a rising player, with vy below 0, gets the lift of -1088; falling and resting both end
    // at 0.
    for (const Case& c : {Case{-300, -1088}, Case{200, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.vy);
        EnterWater();
        EXPECT_EQ(g_UnderWater, 1);
        player->vy = c.vy;
        LeaveWater();
        EXPECT_EQ(player->vy, c.after);
        EXPECT_EQ(g_UnderWater, 0);
    }
    player->vy = -300;
    LeaveWater();  // not in the water: the player is left alone
    EXPECT_EQ(player->vy, -300);

    FreeObject(player);
    EnterWater();
    LeaveWater();  // no player: only the flag
    EXPECT_EQ(g_UnderWater, 0);
}

}  // namespace
