/*
 * Puts a gate in front of the engine's input. Button and key queries are forwarded live, while
 * touch queries read a copy of the engine's touches that Refresh brings up to date and stamps with
 * the frame number. The gate, the copy and the stamp are static, so a change made by one caller is
 * seen by the others.
 */
#include "toolkit/Input.h"

#include "engine/input/InputFeed.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace Nolvarine {

bool Input::_enabled = true;
std::vector<Input::Touch> Input::_touches;
Input::Touch Input::_invalidTouch;
int Input::_frameCount = -1;

bool Input::GetMouseButton(int button) { return _enabled && engine::Input::GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return _enabled && engine::Input::GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return _enabled && engine::Input::GetMouseButtonUp(button); }
bool Input::GetKey(engine::KeyCode key) { return _enabled && engine::Input::GetKey(key); }
bool Input::GetKeyDown(engine::KeyCode key) { return _enabled && engine::Input::GetKeyDown(key); }
bool Input::GetKeyUp(engine::KeyCode key) { return _enabled && engine::Input::GetKeyUp(key); }
engine::Vector3 Input::mousePosition() { return engine::Input::mousePosition(); }

void Input::Refresh() {
    // The stamp is tested before the gate, so a SetEnabled after the first touch query of a frame
    // shows in the touches only from the next frame; buttons and keys react at once.
    if (_frameCount == engine::Time::frameCount) return;
    _frameCount = engine::Time::frameCount;
    if (!_enabled) {
        // A finger that was down when input went off is seen as cancelled,
        // and stays so with its last position until input comes back.
        for (auto& t : _touches)
            if (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled)
                t.phase = engine::TouchPhase::Canceled;
        return;
    }
    const int n = engine::Input::touchCount();
    // The list is replaced only when the count differs, since the loop overwrites each entry
    // anyway. The reference handed out by touches() sees these changes, so copy it to keep a
    // frame's touches.
    if (static_cast<int>(_touches.size()) != n) _touches = std::vector<Touch>(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        engine::Touch t = engine::Input::GetTouch(i);
        _touches[static_cast<size_t>(i)] = Touch{t.position, t.fingerId, t.phase};
    }
}

const std::vector<Input::Touch>& Input::touches() {
    Refresh();
    return _touches;
}

int Input::touchCount() {
    Refresh();
    return static_cast<int>(_touches.size());
}

Input::Touch Input::GetTouch(int touchIndex) {
    Refresh();
    if (touchIndex < 0 || touchIndex >= static_cast<int>(_touches.size())) {
        engine::Log::Error("Input.GetTouch: no touch " + std::to_string(touchIndex));
        return _invalidTouch;
    }
    return _touches[static_cast<size_t>(touchIndex)];
}

Input::Touch Input::GetTouchById(int id) {
    Refresh();
    for (const auto& t : _touches)
        if (t.fingerId == id) return t;
    return _invalidTouch;
}

Input::Touch Input::invalidTouch() {
    Refresh();
    return _invalidTouch;
}

void Input::SetEnabled(bool on) {
    _enabled = on;
    engine::InputFeed::routeKeys = on;
}

void Input::Reset() {
    _enabled = true;
    engine::InputFeed::routeKeys = true;
    _touches.clear();
    _invalidTouch = Touch{};
    // Forces the next touch query to refresh: a restarted frame counter could otherwise match the
    // old stamp and be taken for a frame already read.
    _frameCount = -1;
}

}  // namespace Nolvarine
