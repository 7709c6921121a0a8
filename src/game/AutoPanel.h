#pragma once
// A panel that opens by itself (a reminder, a timed event, the countdown's
// zero) while the players may be in the middle of a press or a key: for its
// first moments it lets presses and keys through to the screen under it, so
// a digit typed as it appears still opens the keypad, and whatever the
// players open then comes in front of it. The panel stays behind and is
// there when they close what they opened.
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
}

namespace kavrin {

class AutoPanel {
public:
    // How long a panel that opened by itself lets input through.
    static constexpr double kGrace = 0.3;

    // `panel` has just opened by itself at `now` (seconds).
    void Opened(engine::GameObject* panel, double now);
    // Every frame: ends the grace when it is over; any of `playerPanels` that
    // opens while the panel is up is drawn in front of it.
    void Step(double now, const std::vector<engine::GameObject*>& playerPanels);
    // The panel that opened by itself, while it is still up.
    engine::GameObject* panel() const;
    bool inGrace() const { return _inGrace; }

private:
    void EndGrace();

    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::CanvasGroup> _group;
    bool _inGrace = false;
    bool _groupWasBlocking = true;
    double _graceEnds = 0;
    std::vector<engine::Ref<engine::GameObject>> _open;  // player panels open at the last look
};

}  // namespace kavrin
