#pragma once
// A machine's keys: a digit, a letter, Backspace, Enter, Escape or an arrow
// presses the machine's button of that name. An arrow pressed while its
// button is busy (the players walk a maze and press on) waits its turn
// instead of being lost, and is taken when the move ends (dropped then if
// there is no such move from there); a few wait at most.
#include <deque>

#include "engine/core/Object.h"
#include "engine/input/KeyCode.h"

namespace kavrin::scenes {

class MachineKeyQueue : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> machineRoot;
    static constexpr size_t kMostWaiting = 3;
    static constexpr float kLongestWait = 10.0f;  // seconds

    // The key scope's handler: true when the key was used or kept.
    bool OnKey(engine::KeyCode key);
    size_t waiting() const { return _waiting.size(); }

    void Update() override;
    void OnDisable() override { _waiting.clear(); }

private:
    struct Waiting {
        engine::KeyCode key;
        float since;
    };
    std::deque<Waiting> _waiting;
};

}  // namespace kavrin::scenes
