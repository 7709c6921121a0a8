#pragma once
// The times an adventure may give its countdown and its score. A countdown
// under a second ends before the players see it; beyond a day the display
// (minutes:seconds) and the float clock both go wrong (2^31 s shows
// 35791394:08 and never moves). A negative budget or one over a day makes
// the score meaningless; a budget of 0 means "no budget" and stays allowed.
#include <string>

namespace kavrin {

inline constexpr double kMaxGameSeconds = 24 * 60 * 60;

// Why the game refuses this value, or an empty text when it is fine.
std::string MaxTimeProblem(double maxTime);
std::string TotalTimeProblem(double totalTime);
// The first of the two, for a whole adventure.
std::string GameTimesProblem(double maxTime, double totalTime);

}  // namespace kavrin
