#pragma once
// The tutorial's keypad machine: a code of up to four digits; a code the
// adventure knows shows its result card, anything else costs a minute.
#include "machines/Machine.h"

namespace engine {
class Text;
}

namespace kavrin {

class MachineTuto21 : public Machine {
public:
    engine::Ref<engine::Text> codeText;

    void Start() override;
    void OnNumber(int number);
    void OnClear();
    void OnOk();
    void OnQuit();
};

}  // namespace kavrin
