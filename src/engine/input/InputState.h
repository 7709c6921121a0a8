#pragma once
// The engine's input state (private to the input layer).
#include <bitset>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

struct InputState {
    std::vector<Touch> touches;
    Vector2 mouse{0, 0};
    Vector2 scroll{0, 0};
    bool mousePresent = true;
    bool buttons[3] = {false, false, false};
    bool buttonsDown[3] = {false, false, false};
    bool buttonsUp[3] = {false, false, false};
    std::bitset<static_cast<size_t>(KeyCode::Count)> keys, keysDown, keysUp;
    std::string typed;
    Vector3 acceleration{0, 0, -1};
    Gyroscope gyro;
    float lastPumpTime = 0;
    int primaryFinger = -1;  // the finger that stands in for the mouse
    static InputState& Get();
};

}  // namespace engine
