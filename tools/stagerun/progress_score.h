// How the search judges a state of the game: a score, lower the better, and a key that is the
// same for states it counts as one.
//
// The score goes by stages of the run, each better than the one before by far: on the way to
// a boss not yet awake, tile steps to the boss; with the boss awake, its hit points and the
// player's place for the fight; with no boss (or the boss beaten), tile steps to the goal.
// Lost player hit points count against every state.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "distance_field.h"

struct CObject;

namespace stagerun {

// What a lost player hit point costs: in pixels of the way, and in boss hit points in a fight.
struct HitPointCost {
    double onTheWay = 40 * 16;
    double inFight = 8;
};

class ProgressScore {
public:
    // Takes the goal and the doors of the stage now in play.
    explicit ProgressScore(const HitPointCost& cost = {});
    double Score();
    // The boss is awake and not yet beaten.
    static bool Fighting();

private:
    const DistanceField& FieldTo(std::uint32_t col, std::uint32_t row);
    double Steps(const DistanceField& field, const CObject& player) const;

    HitPointCost cost_;
    std::vector<CellLink> links_;
    std::vector<std::uint8_t> danger_;
    std::unique_ptr<DistanceField> goal_;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::unique_ptr<DistanceField>> fields_;
};

std::uint64_t StateKey();

// The boss the run is about now (fighting, else the nearest asleep), or none.
const CObject* CurrentBoss();

}  // namespace stagerun
