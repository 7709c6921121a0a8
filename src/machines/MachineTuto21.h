#pragma once
// The tutorial's keypad machine: a code of up to four digits; a code the
// adventure knows shows its result card, anything else costs a minute.
#include <vector>

#include "machines/Machine.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace kavrin {

class MachineTuto21 : public Machine {
public:
    engine::Ref<engine::Text> codeText;
    // Card-hint buttons, when the machine offers them (none by default).
    std::vector<engine::Ref<engine::Button>> hintButtons;

    void Start() override;
    void OnNumber(int number);
    void OnClear();
    void OnOk();
    void OnQuit();
};

}  // namespace kavrin
