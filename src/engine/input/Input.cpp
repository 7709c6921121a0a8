/*
 * Answers questions about input from one shared InputState that InputFeed::Pump fills, so the Down
 * and Up flags last from one Pump to the next. Single values are returned as copies, while
 * touches(), inputString() and gyro() hand out references into the live state.
 */
#include "engine/input/Input.h"

#include "engine/input/InputState.h"

namespace engine {

bool Input::touchSupported = true;
bool Input::multiTouchEnabled = true;
bool Input::mouseAsTouch = true;
bool Input::accelerometerPresent = true;
int Handheld::vibrateCount = 0;

InputState& InputState::Get() {
    static InputState s;
    return s;
}

int Input::touchCount() { return static_cast<int>(InputState::Get().touches.size()); }

// A bad index yields a default Touch, which reads as finger 0 in phase Began, so check
// touchCount() first.
Touch Input::GetTouch(int index) {
    auto& t = InputState::Get().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[index];
}

// With mouseAsTouch on, the mouse (-1) and finger 0 both map to id 0.
int Input::TouchIdOfPointer(int pointerId) {
    if (pointerId >= 0) return pointerId;
    return mouseAsTouch ? 0 : -1;
}

const std::vector<Touch>& Input::touches() { return InputState::Get().touches; }

Vector3 Input::mousePosition() {
    Vector2 p = InputState::Get().mouse;
    return {p.x, p.y, 0};
}

Vector2 Input::mouseScrollDelta() { return InputState::Get().scroll; }
bool Input::mousePresent() { return InputState::Get().mousePresent; }

static bool InRange(int b) { return b >= 0 && b < 3; }
bool Input::GetMouseButton(int b) { return InRange(b) && InputState::Get().buttons[b]; }
bool Input::GetMouseButtonDown(int b) { return InRange(b) && InputState::Get().buttonsDown[b]; }
bool Input::GetMouseButtonUp(int b) { return InRange(b) && InputState::Get().buttonsUp[b]; }

static size_t K(KeyCode k) { return static_cast<size_t>(k); }
// None maps to bit 0, which Pump never sets; Count lies past the end of the bitset, and test()
// throws std::out_of_range for it.
bool Input::GetKey(KeyCode k) { return InputState::Get().keys.test(K(k)); }
bool Input::GetKeyDown(KeyCode k) { return InputState::Get().keysDown.test(K(k)); }
bool Input::GetKeyUp(KeyCode k) { return InputState::Get().keysUp.test(K(k)); }
bool Input::anyKey() {
    auto& s = InputState::Get();
    return s.keys.any() || s.buttons[0] || s.buttons[1] || s.buttons[2];
}
bool Input::anyKeyDown() {
    auto& s = InputState::Get();
    return s.keysDown.any() || s.buttonsDown[0] || s.buttonsDown[1] || s.buttonsDown[2];
}
const std::string& Input::inputString() { return InputState::Get().typed; }

Vector3 Input::acceleration() { return InputState::Get().acceleration; }
Gyroscope& Input::gyro() { return InputState::Get().gyro; }

// The static switches above and vibrateCount keep their values, and events still queued in
// InputFeed stay queued.
void Input::Reset() { InputState::Get() = InputState(); }

void Handheld::Vibrate() { ++vibrateCount; }

}  // namespace engine
