// The finished-games counter of the records until the records module provides it; weak, so
// the records module's own definition takes its place when it lands.
#include "game/objects/player.h"
#include "game/state.h"

namespace {
constexpr std::uint16_t kMostFinishedGames = 10000;
}

__attribute__((weak)) void CountFinishedGame() {
    if (g_Record.header[1] < kMostFinishedGames) g_Record.header[1] += 1;
}
