/*
 * Defines the clock values and the double precision counters in detail::Clocks, and puts them all
 * back to their start values in Reset.
 */
#include "Time.h"

#include "Internal.h"

namespace engine {

float Time::time = 0;
float Time::deltaTime = 0;
float Time::unscaledTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::realtimeSinceStartup = 0;
float Time::timeScale = 1;
float Time::fixedDeltaTime = 0.02f;
float Time::fixedTime = 0;
int Time::frameCount = 0;
double Time::timeAsDouble = 0;
double Time::realtimeSinceStartupAsDouble = 0;
double Time::monotonic = 0;

namespace detail {
double Clocks::game = 0;
double Clocks::unscaled = 0;
double Clocks::real = 0;
double Clocks::monotonic = 0;
double Clocks::fixedAccumulator = 0;
}  // namespace detail

// The start values stand both here and at the definitions, so a change to one, such as 0.02 for
// fixedDeltaTime, must be made in both. A clock added above needs a line here, or its value
// carries over into the next test.
void Time::Reset() {
    time = deltaTime = unscaledTime = unscaledDeltaTime = realtimeSinceStartup = 0;
    timeScale = 1;
    fixedDeltaTime = 0.02f;
    fixedTime = 0;
    frameCount = 0;
    timeAsDouble = realtimeSinceStartupAsDouble = monotonic = 0;
    detail::Clocks::game = detail::Clocks::unscaled = detail::Clocks::real = detail::Clocks::monotonic = 0;
    detail::Clocks::fixedAccumulator = 0;
}

}  // namespace engine
