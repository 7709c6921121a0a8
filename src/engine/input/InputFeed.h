#pragma once
// Where backends put raw input. Events are queued as they arrive and applied
// by Pump() in the input phase of the next frame: Pump() updates the Input
// state and hands every pointer event, in arrival order, to the UI pointer
// routing (EventSystem) - the same path for the window and for tests.
#include <string>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

// Pointer ids: kMouse for the mouse, 0.. for fingers.
inline constexpr int kMousePointer = -1;

struct InputFeed {
    static void PointerDown(int pointerId, Vector2 screenPos, int button = 0);
    static void PointerMove(int pointerId, Vector2 screenPos);
    static void PointerUp(int pointerId, Vector2 screenPos, int button = 0);
    static void PointerCancel(int pointerId);
    static void Scroll(Vector2 delta);
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    static void TextInput(const std::string& utf8);
    static void SetAcceleration(Vector3 g);
    static void SetAttitude(Quaternion q);
    static void SetMousePresent(bool present);

    // Applies the queued events to the Input state and routes pointer events
    // to the UI. Backends call it from PollInput(). Returns true when any
    // event was applied (the desktop loop then redraws).
    static bool Pump();
    // Whether key presses go to the front-most KeyScope (the toolkit's input
    // switch turns it off while a scene loads).
    static bool routeKeys;
    static bool HasPending();
    static void Clear();
};

}  // namespace engine
