#pragma once
// The times an adventure may give its countdown and its score. A countdown
// under a second ends before the players see it; one beyond a day is no
// game at the table, and its minutes:seconds no longer fit the countdown's
// place on the screen (the clock itself counts in double seconds and stays
// exact far beyond). A negative budget or one over a day makes the score
// meaningless; a budget of 0 means "no budget" and stays allowed. A saved
// game is held to the same day of overtime.
#include <string>

namespace kavrin {

inline constexpr double kMaxGameSeconds = 24 * 60 * 60;

// Why the game refuses this value, or an empty text when it is fine.
std::string MaxTimeProblem(double maxTime);
std::string TotalTimeProblem(double totalTime);
// The first of the two, for a whole adventure.
std::string GameTimesProblem(double maxTime, double totalTime);

}  // namespace kavrin
