/*
 * Steps the adventure's time factor up or down and shows the result as text. The first child is
 * the part that is shown and hidden; Init finds it, hides it and looks up the adventure, once
 * only. Switching and both speed steps run Init themselves, so they also work before Start.
 */
#include "game/TimeDebugger.h"

#include "engine/ui/Text.h"
#include "game/Adventure.h"

namespace kavrin {

void TimeDebugger::Awake() {
    // Nothing to do until the scene turns the panel on.
    gameObject()->SetActive(false);
}

void TimeDebugger::Start() { Init(); }

void TimeDebugger::Init() {
    if (_initialised) return;
    _initialised = true;
    if (transform()->childCount() > 0) {
        _root = transform()->GetChild(0)->gameObject();
        _root->SetActive(false);
    }
    _adventure = Adventure::Of(*this);
    UpdateText();
}

bool TimeDebugger::rootShown() const { return _root && _root->activeSelf(); }

void TimeDebugger::OnSwitchTimeDebugger() {
    Init();
    if (_root) _root->SetActive(!_root->activeSelf());
}

void TimeDebugger::AccelerateTime() {
    Init();
    if (!_adventure) return;
    // From 1 the steps go 4, 8, 12; at 400 the factor stays.
    _adventure->setTimeFactor(Accelerated(_adventure->timeFactor()));
    UpdateText();
}

void TimeDebugger::DecelerateTime() {
    Init();
    if (!_adventure) return;
    _adventure->setTimeFactor(Decelerated(_adventure->timeFactor()));
    UpdateText();
}

void TimeDebugger::UpdateText() {
    if (timeFactorText && _adventure) timeFactorText->text = "x " + std::to_string(_adventure->timeFactor());
}

}  // namespace kavrin
