#pragma once
// The last gate: a series of locks, one short code each. A right code fades
// the lock out and the next one in; after the last one the gate opens on the
// adventure's final code.
#include <string>
#include <vector>

#include "machines/Machine.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace kavrin {

class MachineOstravel_99 : public Machine {
public:
    struct Step {
        engine::Ref<engine::CanvasGroup> group;
        std::vector<std::string> digitValues;  // digit i must read digitValues[i]
    };

    engine::Ref<engine::CanvasGroup> controls;
    std::vector<engine::Ref<engine::Text>> digits;
    std::vector<Step> steps;
    std::vector<engine::Ref<engine::Button>> hintButtons;

    void Start() override;
    void OnButtonDigit(std::string text);
    void OnButtonClear();
    void OnButtonOK();
    void OnQuit();

    int step() const { return _step; }

private:
    void ClearDigits();
    void SetControls(bool on);
    engine::Sequence coNextStep();
    engine::Sequence coSuccess();
    engine::Sequence coError();

    int _step = 0;
    int _digitIndex = 0;
};

}  // namespace kavrin
