/*
 * Keeps the member list of a toggle group and turns the others off when one goes on. Toggles
 * register themselves and report here, and the group calls back into their setters, which consult
 * ActiveToggles in turn.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle* t) {
    for (auto& r : _toggles)
        if (r.get() == t) return;
    _toggles.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Also sweeps out references whose toggle no longer exists.
    std::erase_if(_toggles, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
    // Listeners run inside this loop and may join or leave the group, so it walks a copy.
    auto copy = _toggles;
    for (auto& r : copy) {
        Toggle* t = r.get();
        if (!t || t == on || !t->isOn()) continue;
        t->SetIsOn(false);
    }
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    // Toggles that are on but inactive or disabled do not count, so they cannot satisfy the
    // keep-one rule.
    for (auto& r : _toggles)
        if (Toggle* t = r.get(); t && t->isOn() && t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Without this the last active toggle would refuse to go off. The old value is restored after
    // the loop.
    allowSwitchOff = true;
    auto copy = _toggles;
    for (auto& r : copy)
        if (Toggle* t = r.get()) {
            if (sendCallback) t->SetIsOn(false);
            else t->SetIsOnWithoutNotify(false);
        }
    allowSwitchOff = old;
}

}  // namespace engine
