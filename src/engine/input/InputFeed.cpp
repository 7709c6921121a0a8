/*
 * Turns a queue of raw events into the frame's input state and into UI calls. The public setters
 * only append to the queue; Pump first ages last frame's state with BeginFrame, then takes events
 * from the front one by one, updating InputState before it routes a pointer event or a fresh key
 * press. Mouse and fingers feed each other: a left press can show as touch 0, and the first finger
 * can move the mouse. Pump has to run each frame, even with nothing queued, because the one-frame
 * flags are cleared there.
 */
#include "engine/input/InputFeed.h"

#include <deque>
#include <set>

#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/KeyScope.h"

namespace engine {
namespace {

// One shape for all kinds; fields a kind does not use keep their defaults. Scroll keeps its delta
// in pos, and MousePresent keeps its flag in button. The pointer setters fill kind, pointer,
// button and pos by position, so that order must stay.
struct Event {
    enum class Kind { Down, Move, Up, Cancel, Scroll, KeyDown, KeyUp, Text, Accel, Attitude, MousePresent } kind;
    int pointer = 0;
    int button = 0;
    Vector2 pos{0, 0};
    KeyCode key = KeyCode::None;
    std::string text;
    Vector3 v{0, 0, 0};
    Quaternion q{1, 0, 0, 0};
};

std::deque<Event>& queue() {
    static std::deque<Event> q;
    return q;
}

void Push(Event e) { queue().push_back(std::move(e)); }

// Finished touches are passed over, so a finger that lifts and lands again within one frame gets a
// second entry. The result points into the vector and may dangle after the next push_back.
Touch* FindTouch(InputState& s, int finger) {
    for (auto& t : s.touches)
        if (t.fingerId == finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

void BeginFrame(InputState& s, float dt) {
    for (int b = 0; b < 3; ++b) s.buttonsDown[b] = s.buttonsUp[b] = false;
    s.keysDown.reset();
    s.keysUp.reset();
    s.typed.clear();
    s.scroll = {0, 0};
    // This has to come before the loop below, which would turn ended touches into Stationary ones
    // that stay listed.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
        t.deltaTime = dt;
    }
}

// The finger a pointer shows as in Input.touches (-1: none).
int TouchIdOf(int pointer) { return Input::TouchIdOfPointer(pointer); }

// The first finger down (while no other is) stands in for the mouse until it lifts.
bool FingerDrivesMouse(InputState& s, int pointer, bool down) {
    if (pointer < 0) return false;
    // Only a press can claim the role. With fingers 0 and 1 down, lifting 0 frees it; finger 1
    // does not take over, but the next finger to land does.
    if (down && s.primaryFinger < 0) s.primaryFinger = pointer;
    return s.primaryFinger == pointer;
}

void TouchDown(InputState& s, int finger, Vector2 pos) {
    if (finger < 0) return;
    if (Touch* t = FindTouch(s, finger)) {
        t->position = pos;
        return;
    }
    Touch t;
    t.fingerId = finger;
    t.position = t.rawPosition = pos;
    t.phase = TouchPhase::Began;
    s.touches.push_back(t);
}

void TouchMove(InputState& s, int finger, Vector2 pos) {
    Touch* t = finger >= 0 ? FindTouch(s, finger) : nullptr;
    if (!t) return;
    // Deltas add up over the frame: moves from x 10 to 14 and on to 20 give 4 + 6 = 10. The old
    // position is needed here, so it is overwritten afterwards.
    t->deltaPosition += pos - t->position;
    t->position = pos;
    // Began outlasts moves in the same frame, or readers would miss the start of the touch.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void TouchUp(InputState& s, int finger, Vector2 pos, TouchPhase phase) {
    Touch* t = finger >= 0 ? FindTouch(s, finger) : nullptr;
    if (!t) return;
    t->deltaPosition += pos - t->position;
    t->position = pos;
    t->phase = phase;
}

}  // namespace

bool InputFeed::routeKeys = true;

void InputFeed::PointerDown(int id, Vector2 p, int button) { Push({Event::Kind::Down, id, button, p}); }
void InputFeed::PointerMove(int id, Vector2 p) { Push({Event::Kind::Move, id, 0, p}); }
void InputFeed::PointerUp(int id, Vector2 p, int button) { Push({Event::Kind::Up, id, button, p}); }
void InputFeed::PointerCancel(int id) { Push({Event::Kind::Cancel, id}); }
void InputFeed::Scroll(Vector2 d) { Push({Event::Kind::Scroll, 0, 0, d}); }
void InputFeed::KeyDown(KeyCode k) { Event e{Event::Kind::KeyDown}; e.key = k; Push(e); }
void InputFeed::KeyUp(KeyCode k) { Event e{Event::Kind::KeyUp}; e.key = k; Push(e); }
void InputFeed::TextInput(const std::string& t) { Event e{Event::Kind::Text}; e.text = t; Push(e); }
void InputFeed::SetAcceleration(Vector3 g) { Event e{Event::Kind::Accel}; e.v = g; Push(e); }
void InputFeed::SetAttitude(Quaternion q) { Event e{Event::Kind::Attitude}; e.q = q; Push(e); }
void InputFeed::SetMousePresent(bool p) { Event e{Event::Kind::MousePresent}; e.button = p ? 1 : 0; Push(e); }
bool InputFeed::HasPending() { return !queue().empty(); }
void InputFeed::Clear() { queue().clear(); }

bool InputFeed::Pump() {
    InputState& s = InputState::Get();
    float now = Time::unscaledTime;
    BeginFrame(s, now - s.lastPumpTime);
    s.lastPumpTime = now;
    auto& q = queue();
    bool any = false;
    // A press and its release in the same frame: the release waits for the
    // next frame, so "Down" and "Began" are always seen once.
    std::set<int> wentDown;
    std::set<KeyCode> keysWentDown;
    while (!q.empty()) {
        Event e = q.front();
        // Stopping here holds back the whole rest of the queue, which keeps arrival order. Down,
        // Up, Down, Up from one pointer, queued together, take three pumps: Down, then Up and
        // Down, then Up. A Cancel does not wait.
        if (e.kind == Event::Kind::Up && wentDown.count(e.pointer)) break;
        if (e.kind == Event::Kind::KeyUp && keysWentDown.count(e.key)) break;
        // The event is a copy, so it stays valid if a handler called below adds to or clears the
        // queue.
        q.pop_front();
        any = true;
        switch (e.kind) {
        case Event::Kind::Down: {
            wentDown.insert(e.pointer);
            bool drivesMouse = e.pointer < 0 || FingerDrivesMouse(s, e.pointer, true);
            if (int t = TouchIdOf(e.pointer); t >= 0 && (e.pointer >= 0 || e.button == 0)) TouchDown(s, t, e.pos);
            if (drivesMouse && e.button >= 0 && e.button < 3) {
                s.mouse = e.pos;
                s.buttons[e.button] = true;
                s.buttonsDown[e.button] = true;
            }
            KeyScope::PointerPressed();
            EventSystem::RoutePointerDown(e.pointer, e.pos, e.button);
            break;
        }
        case Event::Kind::Move: {
            bool drivesMouse = e.pointer < 0 || FingerDrivesMouse(s, e.pointer, false);
            // A hovering mouse moves no touch; the left button must be held.
            if (int t = TouchIdOf(e.pointer); t >= 0 && (e.pointer >= 0 || s.buttons[0])) TouchMove(s, t, e.pos);
            if (drivesMouse) s.mouse = e.pos;
            EventSystem::RoutePointerMove(e.pointer, e.pos);
            break;
        }
        case Event::Kind::Up:
        case Event::Kind::Cancel: {
            // Asked before the next line frees the finger, otherwise its release would leave the
            // mouse button held.
            bool drivesMouse = e.pointer < 0 || FingerDrivesMouse(s, e.pointer, false);
            if (e.pointer >= 0 && s.primaryFinger == e.pointer) s.primaryFinger = -1;
            Vector2 pos = e.kind == Event::Kind::Up ? e.pos : s.mouse;
            TouchPhase phase = e.kind == Event::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            if (int t = TouchIdOf(e.pointer); t >= 0 && (e.pointer >= 0 || e.button == 0)) TouchUp(s, t, pos, phase);
            if (drivesMouse && e.button >= 0 && e.button < 3) {
                if (e.kind == Event::Kind::Up) s.mouse = e.pos;
                // A release without a press before it raises no Up flag. A cancel carries button 0
                // and so releases the left button.
                if (s.buttons[e.button]) s.buttonsUp[e.button] = true;
                s.buttons[e.button] = false;
            }
            if (e.kind == Event::Kind::Up) EventSystem::RoutePointerUp(e.pointer, e.pos, e.button);
            else EventSystem::RoutePointerCancel(e.pointer);
            break;
        }
        case Event::Kind::Scroll:
            // Readers get the frame's sum, while the UI gets each step on its own.
            s.scroll += e.pos;
            EventSystem::RouteScroll(s.mouse, e.pos);
            break;
        case Event::Kind::KeyDown:
            if (e.key != KeyCode::None && e.key < KeyCode::Count) {
                // Further presses of a held key, such as auto-repeat, neither raise keysDown nor
                // reach KeyScope.
                const bool fresh = !s.keys.test(static_cast<size_t>(e.key));
                if (fresh) s.keysDown.set(static_cast<size_t>(e.key));
                s.keys.set(static_cast<size_t>(e.key));
                keysWentDown.insert(e.key);
                // The front-most panel takes the key now, so keys typed
                // quickly within one frame reach it in their order.
                const bool shift = s.keys.test(static_cast<size_t>(KeyCode::LeftShift)) ||
                                   s.keys.test(static_cast<size_t>(KeyCode::RightShift));
                if (fresh && routeKeys) KeyScope::RouteKeyDown(e.key, shift);
            }
            break;
        case Event::Kind::KeyUp:
            if (e.key != KeyCode::None && e.key < KeyCode::Count) {
                if (s.keys.test(static_cast<size_t>(e.key))) s.keysUp.set(static_cast<size_t>(e.key));
                s.keys.reset(static_cast<size_t>(e.key));
            }
            break;
        case Event::Kind::Text: s.typed += e.text; break;
        case Event::Kind::Accel: s.acceleration = e.v; break;
        case Event::Kind::Attitude: s.gyro.attitude = e.q; break;
        case Event::Kind::MousePresent: s.mousePresent = e.button != 0; break;
        }
    }
    return any;
}

}  // namespace engine
