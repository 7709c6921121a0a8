#pragma once
// A static front to the engine's pointer, key and touch input with one mute
// switch. While `enabled` is off, button and key queries answer false and a
// touch in progress is reported as cancelled, so nothing the players do
// reaches a screen that is being swapped out (the scene loader mutes input
// while it works).
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace Nolvarine {

class Input {
public:
    struct Touch {
        engine::Vector2 position{0, 0};
        int fingerId = -1;
        engine::TouchPhase phase = engine::TouchPhase::Canceled;
    };

    static bool enabled() { return _enabled; }
    // Also stops the keys going to the front-most panel (engine::KeyScope).
    static void SetEnabled(bool on);

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKey(engine::KeyCode key);
    static bool GetKeyDown(engine::KeyCode key);
    static bool GetKeyUp(engine::KeyCode key);
    // Follows the pointer whether input is enabled or not.
    static engine::Vector3 mousePosition();

    // The touch queries refresh the list at most once per engine frame.
    static const std::vector<Touch>& touches();
    static int touchCount();
    // An index outside the list yields invalidTouch() (logged) instead of
    // reading past it.
    static Touch GetTouch(int touchIndex);
    // The first touch of that finger, else invalidTouch().
    static Touch GetTouchById(int id);
    static Touch invalidTouch();

    static void Initialize() {}
    static void Uninitialize() {}
    // Back to start-up state (tests: the engine's frame counter restarts).
    static void Reset();

private:
    static void Refresh();
    static bool _enabled;
    static std::vector<Touch> _touches;
    static Touch _invalidTouch;
    static int _frameCount;
};

}  // namespace Nolvarine
