#pragma once
// When the desktop loop runs its next frame. While anything changes (input,
// a new picture, a sequence stepping every frame, a mixer fade) frames run
// at the ceiling; half a second after the last change the loop sleeps: until
// the moment the screen said it next changes (a countdown's next second),
// until an input when it said nothing changes by itself (an idle menu runs
// no frame at all), waking exactly when a sequence's timed wait ends; a
// screen that said nothing gets an idle tick, as something may change there
// that no one announced.
#include "engine/core/Engine.h"

namespace engine {

struct FramePacing {
    static constexpr double kIdleInterval = 0.2;  // the idle tick: 5 frames a second
    static constexpr double kStayActive = 0.5;    // full rate this long after the last change
    static constexpr double kAfterChange = 0.002; // a frame just after the change said, so it has happened
    static constexpr double kLongestSleep = 1.0;  // a said change is looked at once a second all the same
    static constexpr double kSoonest = 1.0 / 240;

    struct Sleep {
        double interval;  // seconds from the last frame to the next (infinity: until an input)
        double planned;   // how much of it the next frame's clocks replay in full (0: a stall)
    };

    // `ceiling`: the frame-rate ceiling (frames a second); `active`: within
    // kStayActive of the last change; `said`: what the screen said of its next
    // change; `wake`: seconds to the soonest timed wait (infinity: none).
    static Sleep Next(int ceiling, bool active, const Engine::NextChange& said, double wake);
};

}  // namespace engine
