#pragma once
// The sluice levers: exactly one lever, the right one, must be down; a
// second after each lever is pulled the machine tests them all.
#include <vector>

#include "machines/Machine.h"

namespace engine {
class CanvasGroup;
class Toggle;
}  // namespace engine

namespace kavrin {

class MachineOstravel_3 : public Machine {
public:
    std::vector<engine::Ref<engine::Toggle>> toggles;
    int requiredIndex = 0;
    std::vector<engine::Ref<engine::Button>> hintButtons;

    void Start() override;
    void OnToggle(bool isOn);
    void OnQuit();

private:
    engine::Sequence coToggled();
    engine::Ref<engine::CanvasGroup> _controls;
};

}  // namespace kavrin
