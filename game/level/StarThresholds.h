#pragma once

// Shares of a level's coin points that the score must exceed for one, two and three stars:
// the level-end panel rates by them, and the level's HUD stars fill through the bands between
// them, each band one star's share wide.
constexpr double kOneStarShare = 0.27;
constexpr double kTwoStarShare = 0.54;
constexpr double kThreeStarShare = 0.81;
