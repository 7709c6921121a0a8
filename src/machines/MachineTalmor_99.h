#pragma once
// The abbot's journal: each opening shows the players how far they have
// come. A milestone reached since the last opening moves the journal on by
// one page; otherwise it shows the last page again.
#include "machines/Machine.h"

namespace engine {
class Text;
}

namespace kavrin {

class MachineTalmor_99 : public Machine {
public:
    engine::Ref<engine::Text> message;
    std::vector<engine::Ref<engine::Button>> hintButtons;

    void Start() override;
    void OnQuit();

    static constexpr const char* kLastStepKey = "machine_99_last_step";
};

}  // namespace kavrin
