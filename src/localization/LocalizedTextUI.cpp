/*
 * Writes the localized text to the object's interface text, retrying the lookup while none is
 * held, and skips unchanged text.
 */
#include "LocalizedTextUI.h"

#include "engine/core/Engine.h"

namespace Nolvarine {

void LocalizedTextUI::FindDisplay() {
    if (!thisText) thisText = GetComponent<engine::Text>();
}

void LocalizedTextUI::SetText(const std::string& text) {
    if (!thisText) FindDisplay();
    if (!thisText || thisText->text == text) return;
    thisText->text = text;
    engine::Engine::Get().MarkDirty();
}

}  // namespace Nolvarine
