/*
 * Makes the button looks, captions and icon buttons that the panels share, on top of the Builder
 * helpers. A caption carries a small behaviour that looks its key up when the caption is built and
 * again whenever it is enabled, so new words in the string tables reach a caption already on
 * screen only after it is hidden and shown again.
 */
#include "scenes/adventure/PanelStyle.h"

#include "localization/LocalizationManager.h"

namespace kavrin::scenes::style {
namespace {

class Caption : public engine::Behaviour {
public:
    std::string key;
    std::string fallback;
    bool configured = false;
    void OnEnable() override { Refresh(); }
    void Refresh() {
        auto* t = GetComponent<engine::Text>();
        // OnEnable may come inside AddComponent, before the key is set.
        if (!t || !configured) return;
        // A key with an empty text counts as missing, so a caption never goes blank while it has a
        // fallback.
        auto text = Nolvarine::LocalizationManager::instance()[key];
        t->text = text && !text->empty() ? *text : fallback;
    }
};

}  // namespace

ButtonLook Look(int fontSize) {
    ButtonLook l;
    l.background = kButton;
    l.labelColor = kText;
    l.fontSize = fontSize;
    return l;
}

ButtonLook IconLook(const std::string& iconPath) {
    ButtonLook l = Look();
    l.sprite = iconPath;
    return l;
}

engine::Text* MakeCaption(engine::GameObject* parent, const std::string& name, const std::string& key,
                          const std::string& fallback, int fontSize, const Place& place, engine::Color color,
                          engine::TextAnchor alignment) {
    engine::Text* t = MakeText(parent, name, fallback, fontSize, place, color, alignment);
    auto* c = t->gameObject()->AddComponent<Caption>();
    c->key = key;
    c->fallback = fallback;
    // Set after the key and the fallback; the Refresh below then makes up for an OnEnable that
    // came too early.
    c->configured = true;
    c->Refresh();
    return t;
}

engine::Button* MakeIconButton(engine::GameObject* parent, const std::string& name, const std::string& icon,
                               std::function<void()> onClick, const Place& place) {
    engine::Button* b = MakeButton(parent, name, "", std::move(onClick), place, Look());
    // The picture keeps 18% of the button's height free on each side: 27 units on a 150 button,
    // leaving 96. The place must therefore carry a real height, not a stretch offset.
    Place iconPlace = Place::Fill(place.size.y * 0.18f);
    MakeImage(b->gameObject(), "Icon", icon, iconPlace, kText)->raycastTarget = false;
    // The words of the picture, for the mouse and the focus ring.
    if (icon == "Icons/back") AddTooltip(b, "ui_tip_back", "Back");
    else if (icon == "Icons/share") AddTooltip(b, "ui_tip_share", "Share the result");
    else if (icon == "Icons/quit") AddTooltip(b, "ui_tip_menu", "Back to the menu");
    return b;
}

}  // namespace kavrin::scenes::style
