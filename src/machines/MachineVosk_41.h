#pragma once
// The generator: its switches must be thrown in one order. A thrown switch
// stays locked on; one out of order costs a minute and resets the panel;
// the full order starts the generator and shows the adventure's final code.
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
