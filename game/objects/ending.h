// The ending (stage 11): the director (kind 100) that runs the cast parade, the name and staff
// pages and the return to the title on one frame counter, and the parade's own figures (kinds
// 160 to 162), which walk as the walker.
#pragma once

#include <cstdint>

#include "game/object.h"

void UpdateEnding(CObject* director);
void DrawEnding(CObject* director);

void InitParadeHero(CObject* member);
void InitParadeDarkHero(CObject* member);
void InitParadeBossFace(CObject* member);
void DrawParadeHero(CObject* member);
void DrawParadeDarkHero(CObject* member);
void DrawParadeBossFace(CObject* member);

// The director's frame counter stops here rather than wrapping to the start.
constexpr std::uint16_t ENDING_TIMER_LAST = 0xFFFF;
// The director's steps: the parade up to 15, the staff pages 16 to 23, the closing page 24.
constexpr std::uint16_t ENDING_LAST_STEP = 24;
