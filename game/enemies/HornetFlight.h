#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>

// The hornet's flight as a function of the steps flown: `distance` to the left in two
// seconds, back in two, forever. Any step is worked out at once, to the same bits that moving
// the hornet by timed steps (MoveBy legs in a repeated sequence) gives, so a hornet that slept
// is placed where one that flew all along would be.
class HornetFlight {
public:
    struct Pose {
        engine::Vec2 position;
        bool flipped; // on the way back (the art faces left)
    };

    HornetFlight() = default;
    // step: the seconds of one step, the game's fixed step.
    HornetFlight(const engine::Vec2& start, float distance, float step);

    Pose at(std::uint64_t steps) const;

private:
    engine::Vec2 m_start;
    float m_fDistance = 0;
    double m_dStep = 0;
    std::uint64_t m_iRoundSteps = 1; // steps of one out-and-back round
};
