/*
 * Turns pointer clicks and script presses into onClick; only button 0 counts, and an inactive or
 * non-interactable button ignores both.
 */
#include "engine/ui/Button.h"

#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != 0) return;
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (EventSystem::traceUi) Log::Info("UI press " + EventSystem::PathOf(gameObject()));
    onClick.Invoke();
}

}  // namespace engine
