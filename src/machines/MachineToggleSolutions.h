#pragma once
// A panel of switches where the first switch left on at OK that stands for a
// solution shows that solution (one machine, several possible endings).
#include <vector>

#include "machines/Machine.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

namespace kavrin {

class MachineToggleSolutions : public Machine {
public:
    struct ToggleCfg {
        engine::Ref<engine::Toggle> toggle;
        int solutionIndex = -1;  // -1: this switch selects nothing
    };

    std::vector<ToggleCfg> toggles;
    bool throwError = true;  // a wrong OK costs a minute
    // Card-hint buttons, when the machine offers them (none by default).
    std::vector<engine::Ref<engine::Button>> hintButtons;

    void Awake() override;
    void Start() override;
    void OnToggle();
    void OnClear();
    void OnOk();
    void OnQuit();
};

}  // namespace kavrin
