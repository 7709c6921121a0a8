#pragma once
// The easing curves the front end's fades use (t in 0..1).
namespace kavrin::ease {

inline float InCubic(float t) { return t * t * t; }
inline float InOutCubic(float t) {
    if (t < 0.5f) return 4 * t * t * t;
    float f = 2 * t - 2;
    return 0.5f * f * f * f + 1;
}

}  // namespace kavrin::ease
