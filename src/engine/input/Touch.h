#pragma once
// One finger on the screen, as the frame saw it. Positions are in screen
// pixels with the origin at the bottom-left corner.
#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 rawPosition{0, 0};
    Vector2 deltaPosition{0, 0};  // since the previous frame
    float deltaTime = 0;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
