// Invisible zones that the player passes through: darkness on and off, into and out of the
// water, and the stage background to show after the next warp or restart.
#pragma once

#include <cstdint>

#include "game/object.h"

void UpdateDarknessOnZone(CObject* zone);
void UpdateDarknessOffZone(CObject* zone);
void UpdateWaterEntry(CObject* zone);
void UpdateWaterExit(CObject* zone);
void UpdateBackgroundZone(CObject* zone);

// The background zones' update entries: the id in `timer`, then the body from the next update.
template <std::uint16_t kBackground>
void InitBackgroundZone(CObject* zone) {
    zone->timer = kBackground;
    zone->update = UpdateBackgroundZone;
}

inline constexpr ObjectCallback InitBackgroundZone1 = InitBackgroundZone<1>;
inline constexpr ObjectCallback InitBackgroundZone2 = InitBackgroundZone<2>;
inline constexpr ObjectCallback InitBackgroundZone3 = InitBackgroundZone<3>;
inline constexpr ObjectCallback InitBackgroundZone4 = InitBackgroundZone<4>;
inline constexpr ObjectCallback InitBackgroundZone5 = InitBackgroundZone<5>;
inline constexpr ObjectCallback InitBackgroundZone6 = InitBackgroundZone<6>;
inline constexpr ObjectCallback InitBackgroundZone7 = InitBackgroundZone<7>;
inline constexpr ObjectCallback InitBackgroundZone8 = InitBackgroundZone<8>;
inline constexpr ObjectCallback InitBackgroundZone9 = InitBackgroundZone<9>;
inline constexpr ObjectCallback InitBackgroundZone10 = InitBackgroundZone<10>;
inline constexpr ObjectCallback InitBackgroundZone11 = InitBackgroundZone<11>;
inline constexpr ObjectCallback InitBackgroundZone12 = InitBackgroundZone<12>;
