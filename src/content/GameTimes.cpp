/*
 * Checks an adventure's times against inclusive limits and words the refusal; empty text means
 * accepted.
 */
#include "GameTimes.h"

#include <cmath>
#include <cstdio>

namespace kavrin {

namespace {
std::string Text(double v) {
    char buffer[64];
    // Ten significant digits keep 2147483648 readable instead of rounding it to 2.14748e+09.
    std::snprintf(buffer, sizeof buffer, "%.10g", v);
    return buffer;
}
}  // namespace

std::string MaxTimeProblem(double maxTime) {
    if (std::isfinite(maxTime) && maxTime >= 1 && maxTime <= kMaxGameSeconds) return {};
    return "\"maxTime\" is " + Text(maxTime) + " s: the countdown must start between 1 s and 24 h (86400 s)";
}

std::string TotalTimeProblem(double totalTime) {
    if (std::isfinite(totalTime) && totalTime >= 0 && totalTime <= kMaxGameSeconds) return {};
    return "\"totalTime\" is " + Text(totalTime) + " s: the time budget must be 0 (none) or up to 24 h (86400 s)";
}

std::string GameTimesProblem(double maxTime, double totalTime) {
    // The countdown is judged first: (0.5, -1) reports only "maxTime".
    std::string why = MaxTimeProblem(maxTime);
    return why.empty() ? TotalTimeProblem(totalTime) : why;
}

}  // namespace kavrin
