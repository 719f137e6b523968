// A stage's difficulty in numbers a designer can compare from stage to stage: its enemies
// weighted by kind per screen of ground, its hazard strips, and the help it gives (hearts, full
// heals, heart containers, extra lives, counting those in boxes).
#pragma once

#include <cstdint>
#include <string>

namespace stagerun {

struct StageDifficulty {
    double enemyWeight = 0;  // enemies summed by the weight of their kind
    int enemies = 0;
    int screens = 0;  // screen-sized blocks of the map with ground to stand on
    int hazards = 0;
    int hearts = 0, fullHeals = 0, containers = 0, lives = 0;
    double EnemiesPerScreen() const { return screens > 0 ? enemyWeight / screens : 0; }
};

// Of the stage now loaded (from its level data, before play changes anything).
StageDifficulty MeasureDifficulty();

// The narrowest take-off window of the running jumps on the way to the goal, and where it
// takes off.
struct NarrowestJump {
    int frames = -1;  // -1: not measured, or the way has no such jump
    std::uint32_t row = 0, col = 0;
};

// One line; with the narrowest jump window when the person's check measured it.
std::string DescribeDifficulty(const StageDifficulty& d, const NarrowestJump& jump = {});

}  // namespace stagerun
