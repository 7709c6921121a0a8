/*
 * Turns a tap on a language button into a locale name for the listeners. The tapped button comes
 * from the event system's selection, not from an argument, so its object name must equal the
 * locale string callers use.
 */
#include "frontend/LanguageSelector.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace kavrin {

// Leaves each button's interactable flag and material as they were last set.
void LanguageSelector::Show() {
    gameObject()->SetActive(true);
    _selected = false;
}

void LanguageSelector::Show(const std::vector<std::string>& supportedLanguages) {
    gameObject()->SetActive(true);
    for (auto& bt : buttons) {
        if (!bt) continue;
        const std::string& name = bt->gameObject()->name;
        // The match is exact, so an empty list disables every button.
        bool supported = std::find(supportedLanguages.begin(), supportedLanguages.end(), name) != supportedLanguages.end();
        bt->interactable = supported;
        if (engine::Image* img = bt->image()) {
            img->material = supported ? nullptr : disabledMaterial;  // null: the default material
            img->SetAllDirty();
        }
    }
}

void LanguageSelector::OnLanguageSelected() {
    // One choice per showing: a second tap while the list closes is ignored.
    if (_selected) return;
    _selected = true;
    engine::GameObject* selected = engine::EventSystem::selectedObject();
    if (!LanguageSelectedEvent.empty() && selected && selected->GetComponent<engine::Button>()) {
        const std::string language = selected->name;
        // Iterating a copy lets a listener add or remove entries without invalidating this loop.
        auto listeners = LanguageSelectedEvent;
        for (auto& fn : listeners)
            if (fn) fn(language);
        return;
    }
    // Without a listener or a selected button, the list closes and no language is reported.
    gameObject()->SetActive(false);
}

void LanguageSelector::OnCancel() { gameObject()->SetActive(false); }

void LanguageSelector::MarkCurrent(const std::string& language) {
    for (auto& bt : buttons) {
        if (!bt) continue;
        if (engine::Transform* mark = bt->transform()->Find(kCurrentMark))
            mark->gameObject()->SetActive(bt->gameObject()->name == language);
    }
}

}  // namespace kavrin
