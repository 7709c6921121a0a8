/*
 * Turns pointer events into pairs of onHold calls: a press counts only while the control is
 * interactable and not yet held, and pointer-up and disabling share Release, which does nothing
 * unless held.
 */
#include "machines/HoldControl.h"

#include "engine/ui/PointerEventData.h"

namespace kavrin {

void HoldControl::OnPointerDown(engine::PointerEventData& e) {
    engine::Button::OnPointerDown(e);
    if (_held || !IsInteractable()) return;
    _held = true;
    onHold.Invoke(true);
}

void HoldControl::OnPointerUp(engine::PointerEventData& e) {
    engine::Button::OnPointerUp(e);
    Release();
}

void HoldControl::OnDisable() {
    engine::Button::OnDisable();
    Release();
}

void HoldControl::Release() {
    if (!_held) return;
    _held = false;
    onHold.Invoke(false);
}

}  // namespace kavrin
