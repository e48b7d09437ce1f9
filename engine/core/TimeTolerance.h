#pragma once

namespace engine {

// Slack on every comparison of summed frame time, shared by the actions and the scheduler:
// sums of float frame steps land a hair off exact boundaries, and 0.5 s must end on frame
// 30 at 1/60 s per frame, for an action and a timed callback alike.
inline constexpr double kTimeTolerance = 1e-5;

} // namespace engine
