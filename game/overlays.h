// Screen overlays drawn with the mask texture: fades, tints, darkness; and the small frame
// counters that stage gimmicks share (switch countdown, light timer, water flag).
#pragma once

#include <cstdint>

#include "game/state.h"

// The fade levels, darkness, light timer, countdown and water flag live with the other shared
// globals (game/state.h). These two are the overlays' own.
extern std::uint16_t g_FadeStep;
extern std::int16_t g_LightLevel;

void StartFade(std::uint16_t frames);
void StartFadeIn(std::uint16_t frames);
void StartFadeOut(std::uint16_t frames);
void DrawFade();

void DrawTint(std::uint8_t alpha, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

void SetDarkness(std::uint16_t on);
void SetLightTimer(std::uint16_t frames);
void ClearLightTimer();
void TickLightTimer();
void DrawDarkness();

void SetCountdown(std::uint16_t frames);
void ClearCountdown();
void TickCountdown();

void EnterWater();
void LeaveWater();
