#include "scenes/machines/MachineKeyQueue.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "scenes/Builder.h"

namespace kavrin::scenes {

namespace {

bool Arrow(engine::KeyCode k) {
    using engine::KeyCode;
    return k == KeyCode::UpArrow || k == KeyCode::DownArrow || k == KeyCode::LeftArrow || k == KeyCode::RightArrow;
}

// A move under way: one of the moving buttons is there but cannot be
// pressed (the one the key names may only show once the move ends).
bool Moving(engine::GameObject* root) {
    using engine::KeyCode;
    for (KeyCode k : {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow})
        if (NamedKeyBusy(root, k)) return true;
    return false;
}

}  // namespace

bool MachineKeyQueue::OnKey(engine::KeyCode key) {
    engine::GameObject* root = machineRoot.get();
    // Behind the keys already waiting: they go in the order pressed.
    if (_waiting.empty() && PressNamedKey(root, key)) return true;
    if (!Arrow(key) || !(Moving(root) || !_waiting.empty())) return false;
    if (_waiting.size() < kMostWaiting) _waiting.push_back({key, engine::Time::unscaledTime});
    engine::Engine::Get().MarkDirty();
    return true;
}

void MachineKeyQueue::Update() {
    while (!_waiting.empty()) {
        const Waiting w = _waiting.front();
        if (engine::Time::unscaledTime - w.since > kLongestWait) {
            _waiting.pop_front();  // its moment has passed (a machine stuck mid-move)
            continue;
        }
        if (Moving(machineRoot.get())) return;  // still under way: a walk takes as long as it takes
        if (!PressNamedKey(machineRoot.get(), w.key)) {
            _waiting.pop_front();  // no such move from here
            continue;
        }
        _waiting.pop_front();
        return;  // one move a frame: the next waits for this one's walk
    }
}

}  // namespace kavrin::scenes
