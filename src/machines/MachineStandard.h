#pragma once
// A panel of on/off switches and of counters the players step with buttons;
// OK checks every switch and counter against the value the card asks for.
#include <string>
#include <vector>

#include "machines/Machine.h"

namespace engine {
class Button;
class Text;
class Toggle;
}  // namespace engine

namespace kavrin {

class MachineStandard : public Machine {
public:
    struct ToggleCfg {
        engine::Ref<engine::Toggle> toggle;
        bool requiredValue = false;
        bool resetValue = false;
    };
    struct LabelCfg {
        engine::Ref<engine::Text> label;  // shows a decimal integer
        std::string requiredValue;
        std::string resetValue;
        int increment = 1;
    };

    std::vector<ToggleCfg> toggles;
    std::vector<LabelCfg> labels;
    bool showHelp = false;
    // Card-hint buttons, when the machine offers them (none by default).
    std::vector<engine::Ref<engine::Button>> hintButtons;

    void Awake() override;
    void Start() override;
    virtual void OnToggle();
    virtual void OnClear();
    virtual void OnOk();
    void OnButtonLabel(int index);
    void OnQuit();

protected:
    void Success() override;
};

// The click of a switch, only when the player touched a switch: switches
// moved by the clear or OK controls stay silent.
void PlayToggleClick();

}  // namespace kavrin
