/*
 * Makes the texts and the gear button that the front end's screens share. Strings are looked up by
 * key in the LocalizationManager, and a built-in text stands in when the key is missing. Pictures
 * are probed with HasSprite first, so a missing icon can give way to a glyph.
 */
#include "scenes/frontend/FrontLook.h"

#include "engine/core/Resources.h"
#if __has_include("localization/LocalizedText.h")
#include "localization/LocalizedText.h"
#define KAVRIN_HAS_LOCALIZED_TEXT 1
#endif
#include "localization/LocalizationManager.h"

namespace kavrin::scenes::look {

bool HasSprite(const std::string& path) {
    return engine::Resources::FindFile(path, {"png", "jpg", "jpeg"}).has_value();
}

engine::Text* MakeLocalizedText(engine::GameObject* parent, const std::string& name, const std::string& key,
                                const std::string& fallback, int fontSize, const Place& place, engine::Color color,
                                engine::TextAnchor alignment) {
    engine::Text* text = MakeText(parent, name, fallback, fontSize, place, color, alignment);
#ifdef KAVRIN_HAS_LOCALIZED_TEXT
    // The fallback is stored before SetID runs, so it is already in place when the key is applied.
    auto* lt = text->gameObject()->AddComponent<Nolvarine::LocalizedText>();
    lt->originalText = fallback;
    lt->translatorText = fallback;
    lt->initialID = key;
    lt->SetID(key);
#else
    if (auto s = Nolvarine::LocalizationManager::instance()[key]) text->text = *s;
#endif
    return text;
}

namespace {

// A percentage in the current language's way ("130 %" or "130%"), kept up
// with a change of language.
class PercentText : public engine::Behaviour {
public:
    int percent = 100;
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }
    void Refresh() {
        auto* t = GetComponent<engine::Text>();
        if (!t) return;
        std::string pattern = Nolvarine::LocalizationManager::instance()["ui_percent"].value_or("");
        // Covers both a missing key and a pattern without its placeholder; without this, replace
        // would get npos as its position and throw. With 130, "{0} %" gives "130 %" and the
        // default gives "130%".
        if (pattern.find("{0}") == std::string::npos) pattern = "{0}%";
        const std::string shown = pattern.replace(pattern.find("{0}"), 3, std::to_string(percent));
        if (t->text != shown) t->text = shown;
    }
};

}  // namespace

engine::Text* MakePercentText(engine::GameObject* parent, int percent, const Place& place) {
    engine::Text* t = MakeText(parent, "Text", std::to_string(percent) + "%", 36, place, kCream);
    auto* p = t->gameObject()->AddComponent<PercentText>();
    p->percent = percent;
    // The component starts at 100 and gets its real number after being added, so the text is
    // brought up to date at once.
    p->Refresh();
    return t;
}

engine::Button* MakeGearButton(engine::GameObject* parent, const std::string& name, std::function<void()> onClick,
                               const Place& place) {
    ButtonLook gear;
    gear.background = {0, 0, 0, 0};
    gear.labelColor = kCream;
    gear.fontSize = 84;
    const bool icon = HasSprite("Icons/settings");
    if (icon) {
        gear.sprite = "Icons/settings";
        // The background colour tints the icon, so the clear one set above for the bare glyph
        // would hide it.
        gear.background = kCream;
    }
    // U+2699 GEAR, drawn by the bundled font when the icon is missing.
    engine::Button* b = MakeButton(parent, name, icon ? "" : "\u2699", std::move(onClick), place, gear);
    AddTooltip(b, "ui_settings", "Settings");
    return b;
}

}  // namespace kavrin::scenes::look
