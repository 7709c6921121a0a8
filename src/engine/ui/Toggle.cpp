/*
 * Holds an on/off state whose changes all pass through Set, whether they come from a click, from
 * code or from the group. Set applies the group's keep-one rule, updates the check mark, lets the
 * group turn the others off, and notifies listeners last.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    // An inactive or disabled toggle is exempt from the keep-one rule below and can always be
    // turned off.
    ToggleGroup* g = _group.get();
    // The last toggle on in a group that must keep one stays on.
    if (!on && _isOn && g && !g->allowSwitchOff && isActiveAndEnabled()) {
        bool another = false;
        for (Toggle* t : g->ActiveToggles())
            if (t != this) another = true;
        if (!another) return;
    }
    if (on == _isOn) {
        // The check mark is synchronised even without a change, so a graphic that disagrees with
        // the state is put right.
        if (Graphic* gr = graphic.get()) gr->SetEnabled(_isOn);
        return;
    }
    // Must be set before NotifyToggleOn: the others may turn off only because ActiveToggles
    // already finds this one on. They notify their listeners even when this call is silent.
    _isOn = on;
    if (Graphic* gr = graphic.get()) gr->SetEnabled(_isOn);
    Engine::Get().MarkDirty();
    if (on && g) g->NotifyToggleOn(this);
    if (notify) onValueChanged.Invoke(_isOn);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = _group.get()) old->UnregisterToggle(this);
    _group = g;
    if (g) {
        g->RegisterToggle(this);
        // Joining while on takes over the group: the members that were on go off.
        if (_isOn) g->NotifyToggleOn(this);
    }
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
    if (EventSystem::traceUi) Log::Info("UI press " + EventSystem::PathOf(gameObject()));
    SetIsOn(!_isOn);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = _group.get()) g->UnregisterToggle(this);
}

}  // namespace engine
