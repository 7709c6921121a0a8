#include "engine/core/FramePacing.h"

#include <algorithm>
#include <cmath>

namespace engine {

FramePacing::Sleep FramePacing::Next(int ceiling, bool active, const Engine::NextChange& said, double wake) {
    const double frame = 1.0 / std::clamp(ceiling > 0 ? ceiling : 60, 1, 240);
    // Busy, or asked for the next frame at once (a message to deliver).
    if (active || (said.said && said.seconds <= 0)) return {frame, 0};
    if (!said.said) return {std::max(frame, std::min(kIdleInterval, wake)), 0};
    if (std::isinf(said.seconds)) {
        // Nothing changes by itself: no frame before an input or a timed wait.
        const double until = std::max(wake, kSoonest);
        return {until, std::isfinite(until) ? until : 0};
    }
    const double until = std::clamp(std::min(said.seconds + kAfterChange, wake), kSoonest, kLongestSleep);
    return {until, until};
}

}  // namespace engine
