/*
 * Fades, tints and darkness are full-screen draws of the mask texture, with the alpha as their
 * strength. The start and set functions only load shared state; DrawFade and DrawDarkness then
 * draw it and move their level one step per call, so a fade runs at the pace of drawing.
 * TickLightTimer decides when the dark closes in. The countdown and water functions draw nothing
 * and keep state for the stage gimmicks.
 */
#include "game/overlays.h"

#include <algorithm>

#include "framework/graphics.h"
#include "game/hooks.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"

// At a step of 0 StepDown never ends a fade, so SetFadeStep has to run before a level is raised.
std::uint16_t g_FadeStep = 0;
std::int16_t g_LightLevel = 0;

namespace {

constexpr D3DCOLOR kUntinted = 0xFFFFFFFF;
constexpr std::int16_t kLightStep = 20;
constexpr std::int16_t kFullLight = 255;
constexpr std::int16_t kDarknessLightFrames = 120;
constexpr std::int16_t kSurfacingSpeed = -1088;

// Frames outside 1..256 would divide by zero or give a step of 0, and a fade that never ends
// freezes the game; they are taken as the nearest frame count that works.
void SetFadeStep(std::uint16_t frames) {
    const std::uint16_t usable = std::clamp<std::uint16_t>(frames, 1, 256);
    // The division rounds down, so a fade can outlast its frames: 100 gives a step of 2, and 255
    // then takes 128 draws.
    g_FadeStep = static_cast<std::uint16_t>(256 / usable);
}

void DrawMask(D3DCOLOR color) {
    g_Graphics.effect.SetColor(TEX_MASK, color);
    g_Graphics.effect.DrawSprite(TEX_MASK, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0);
}

void StepDown(std::uint16_t& level) {
    level = level < g_FadeStep ? 0 : static_cast<std::uint16_t>(level - g_FadeStep);
}

}  // namespace

void StartFade(std::uint16_t frames) {
    SetFadeStep(frames);
    // Both levels load at once, but DrawFade holds the fade-in at 255 until the fade-out reaches
    // 0.
    g_FadeOutLevel = 255;
    g_FadeInLevel = 255;
}

void StartFadeIn(std::uint16_t frames) {
    SetFadeStep(frames);
    g_FadeInLevel = 255;
}

void StartFadeOut(std::uint16_t frames) {
    SetFadeStep(frames);
    g_FadeOutLevel = 255;
}

void DrawFade() {
    if (g_FadeOutLevel != 0) {
        DrawMask(static_cast<D3DCOLOR>(255 - g_FadeOutLevel) << 24);
        StepDown(g_FadeOutLevel);
    } else if (g_FadeInLevel != 0) {
        DrawMask(static_cast<D3DCOLOR>(g_FadeInLevel) << 24);
        StepDown(g_FadeInLevel);
    }
    g_Graphics.effect.SetColor(TEX_MASK, kUntinted);
}

void DrawTint(std::uint8_t alpha, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    DrawMask(static_cast<D3DCOLOR>(alpha) << 24 | static_cast<D3DCOLOR>(red) << 16 |
             static_cast<D3DCOLOR>(green) << 8 | blue);
    g_Graphics.effect.SetColor(TEX_MASK, kUntinted);
}

void SetDarkness(std::uint16_t on) {
    g_Darkness = on;
    // Darkness begins fully lit; once the timer has run out, DrawDarkness needs 13 draws to bring
    // 255 down to 0.
    g_LightTimer = kDarknessLightFrames;
    g_LightLevel = kFullLight;
}

void SetLightTimer(std::uint16_t frames) {
    g_LightTimer = static_cast<std::int16_t>(frames);
}
void ClearLightTimer() {
    g_LightTimer = 0;
}

void TickLightTimer() {
    if (g_Darkness != 0 && g_LightTimer > 0) --g_LightTimer;
}

void DrawDarkness() {
    if (g_Darkness == 0) return;
    if (g_LightTimer != 0) {
        g_LightLevel = std::min<std::int16_t>(kFullLight, g_LightLevel + kLightStep);
    } else {
        g_LightLevel = std::max<std::int16_t>(0, g_LightLevel - kLightStep);
    }
    DrawTint(static_cast<std::uint8_t>(kFullLight - g_LightLevel), 0, 0, 0);
}

void SetCountdown(std::uint16_t frames) {
    g_SwitchCountdown = static_cast<std::int16_t>(frames);
}
void ClearCountdown() {
    g_SwitchCountdown = 0;
}

void TickCountdown() {
    if (g_SwitchCountdown != 0) --g_SwitchCountdown;
}

void EnterWater() {
    g_UnderWater = 1;
}

void LeaveWater() {
    CObject* player = FindObject(KIND_PLAYER);
    // Leaving the water upwards carries the player out with a jump; downwards it stops.
    if (player != nullptr && g_UnderWater != 0) {
        if (player->vy < 0) {
            player->vy = kSurfacingSpeed;
        } else if (player->vy > 0) {
            player->vy = 0;
        }
    }
    // Cleared after the test above, so an exit zone that calls again while the player is still
    // inside leaves vy alone.
    g_UnderWater = 0;
}
