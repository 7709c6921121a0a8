#pragma once
// The input state of the current frame: touches, pointer, keys and motion
// sensors. Backends (and VirtualInput in tests) feed events through
// InputFeed; the state changes only in the input phase of a frame, so a
// "Down" flag is seen for exactly one frame.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

struct Gyroscope {
    bool enabled = false;
    Quaternion attitude{1, 0, 0, 0};  // device orientation
    Vector3 rotationRate{0, 0, 0};    // radians per second
    Vector3 gravity{0, -1, 0};
    Vector3 userAcceleration{0, 0, 0};
};

struct Input {
    // Touches of this frame (Ended/Canceled ones are listed once, then dropped).
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported;
    static bool multiTouchEnabled;
    // A mouse press also appears as the touch with fingerId 0 (desktop play),
    // and the first finger drives the mouse state (touch-only devices).
    static bool mouseAsTouch;
    // The finger id under which a pointer of the UI routing (PointerEventData
    // pointerId: -1 the mouse, 0.. fingers) shows in touches(); -1: none.
    static int TouchIdOfPointer(int pointerId);

    // Pointer (mouse, or the first finger), screen pixels, origin bottom-left.
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    static bool mousePresent();
    static bool GetMouseButton(int button);      // 0 left, 1 right, 2 middle
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
    static const std::string& inputString();  // UTF-8 typed this frame

    // Motion sensors. acceleration is in g, device at rest face up: (0, 0, -1).
    static Vector3 acceleration();
    // False on a machine without motion sensors (a desktop): acceleration()
    // then reads as lying flat and means nothing.
    static bool accelerometerPresent;
    static Gyroscope& gyro();

    // Clears everything (tests, Engine reset).
    static void Reset();
};

// Vibration requests (the desktop backend only counts them).
struct Handheld {
    static void Vibrate();
    static int vibrateCount;
};

}  // namespace engine
