#pragma once
// The generator: its breakers must be thrown in one order. A thrown breaker
// stays locked on; one out of order says so on the panel, costs a minute and
// resets it; the full order starts the generator and shows the adventure's
// code 1.
#include <vector>

#include "machines/Machine.h"

namespace engine {
class CanvasGroup;
class Toggle;
}  // namespace engine

namespace kavrin {

class MachineVosk_41 : public Machine {
public:
    std::vector<engine::Ref<engine::Toggle>> toggles;
    std::vector<int> sequence;  // toggle indices in the required order
    std::vector<engine::Ref<engine::Button>> hintButtons;
    engine::Ref<engine::GameObject> verdict;  // "wrong order", shown after a trip until the next breaker

    void Start() override;
    void OnToggle(int index);
    void OnQuit();

    int step() const { return _step; }

private:
    void Reset();
    engine::Sequence coError();
    engine::Sequence coGameEnded();

    engine::Ref<engine::CanvasGroup> _group;
    int _step = 0;
};

}  // namespace kavrin
