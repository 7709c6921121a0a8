#pragma once
// The countdown, small, in the header of a panel that covers the game
// screen (the keypad, the hint screen and list, the machines): players on a
// laptop lose track of time behind a panel. It shows the game screen's
// countdown text in its current colour (the alert colour after a penalty
// too) while a game runs and the countdown is shown there; when the
// players or the adventure hide the countdown, the header hides it too.
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace kavrin {

class Adventure;

class HeaderCountdown : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text;  // the small copy; its object is shown and hidden

    void LateUpdate() override;
    void OnEnable() override { LateUpdate(); }

private:
    engine::Ref<Adventure> _adventure;
};

}  // namespace kavrin
