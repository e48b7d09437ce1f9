#include "game/enemies/HornetFlight.h"

#include "engine/core/TimeTolerance.h"

#include <algorithm>
#include <cmath>

namespace {

// The seconds of each leg and of a round, held as the timed actions hold them.
constexpr float kLegSeconds = 2;
constexpr float kRoundSeconds = 2 * kLegSeconds;

// How far into a leg of `seconds` a round is at `now`, as a timed sequence reckons it.
float legProgress(double now, double legStart) {
    const double into = now - legStart <= engine::kTimeTolerance ? 0 : now - legStart;
    return static_cast<float>(std::clamp(into / kLegSeconds, 0.0, 1.0));
}

} // namespace

HornetFlight::HornetFlight(const engine::Vec2& start, float distance, float step)
    : m_start(start), m_fDistance(distance), m_dStep(step) {
    // A round ends on the first step that reaches its length, less the timing slack.
    while (m_dStep > 0 &&
           static_cast<double>(m_iRoundSteps) * m_dStep + engine::kTimeTolerance < kRoundSeconds) {
        ++m_iRoundSteps;
    }
}

HornetFlight::Pose HornetFlight::at(std::uint64_t steps) const {
    const std::uint64_t step = steps % m_iRoundSteps;
    // Seconds into the round, then the progress the sequence gets, rounded to a float.
    const double elapsed = static_cast<double>(step) * m_dStep;
    const float progress = static_cast<float>(std::max(0.0, elapsed / kRoundSeconds));
    const double now = static_cast<double>(progress) * kRoundSeconds;
    const engine::Vec2 out(-m_fDistance, 0);
    if (now + engine::kTimeTolerance < kLegSeconds) {
        return {m_start + out * legProgress(now, 0), false};
    }
    const engine::Vec2 turn = m_start + out; // a finished leg ends on its offset exactly
    return {turn + engine::Vec2(m_fDistance, 0) * legProgress(now, kLegSeconds), true};
}
