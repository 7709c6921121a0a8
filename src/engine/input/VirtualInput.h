#pragma once
// Scripted input for tests on the headless backend. It injects real pointer
// and key events through InputFeed (the same routing the window uses) and
// steps the frames in which they are delivered.
//
//   engine::HeadlessBackend backend;
//   engine::VirtualInput input(backend);
//   input.Click(okButton);           // press + release at its centre
//   input.PressKey(engine::KeyCode::Escape);
#include <functional>
#include <string>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Object.h"
#include "engine/input/KeyCode.h"

namespace engine {

class Selectable;

class VirtualInput {
public:
    // Installs the input pump on the backend (undone by the destructor).
    explicit VirtualInput(HeadlessBackend& backend);
    ~VirtualInput();
    VirtualInput(const VirtualInput&) = delete;
    VirtualInput& operator=(const VirtualInput&) = delete;

    // Mouse press in one frame, release in the next, at the element's screen
    // centre. Returns true when the element (or one of its children) was the
    // topmost raycast target there, i.e. the press really reached it; false
    // (with a log line) when something covered it, it was inactive, or it
    // has no RectTransform. Whether a click fires is the routing's decision.
    bool Click(GameObject* element);
    bool Click(Selectable* element);
    void ClickAt(Vector2 screenPos);

    // Key down in one frame, up in the next.
    void PressKey(KeyCode key);
    void TypeText(const std::string& utf8);  // one frame

    // Finger gestures; each call steps one frame.
    void TouchDown(int fingerId, Vector2 screenPos);
    void TouchMove(int fingerId, Vector2 screenPos);
    void TouchUp(int fingerId, Vector2 screenPos);
    // Press, move in `steps` frames, release.
    void Drag(int fingerId, Vector2 from, Vector2 to, int steps = 10);

    void SetAcceleration(Vector3 g);   // applied at the next frame
    void SetAttitude(Quaternion q);

    // Screen centre of an element's rectangle (after a layout update).
    static Vector2 ScreenCenter(GameObject* element);
    // The topmost raycast target at a point, or null.
    static GameObject* TopmostAt(Vector2 screenPos);

    HeadlessBackend& backend() { return _backend; }

private:
    HeadlessBackend& _backend;
    std::function<void()> _previousHook;
};

}  // namespace engine
