// The button under the play button that says the table's time, and the
// sheet it opens: the four modes, each with what it does, and the cues.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Adventure.h"
#include "game/GameLabel.h"
#include "game/TimeModeSheet.h"
#include "scenes/Builder.h"
#include "scenes/OrientationLayout.h"
#include "scenes/adventure/GamePanels.h"
#include "scenes/adventure/GameScreen.h"

namespace kavrin::scenes {

using namespace game_look;
using engine::Ref;

namespace {

// A text that shrinks to two thirds of its size to fit, but never below 26: 64 may go down to 42,
// while 38 would give 25 and stops at 26.
engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& key,
                    const std::string& fallback, int size, const Place& place, engine::Color color,
                    engine::TextAnchor anchor = engine::TextAnchor::MiddleLeft) {
    engine::Text* t = MakeText(parent, name, fallback, size, place, color, anchor);
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = std::max(26, size * 2 / 3);
    t->resizeTextMaxSize = size;
    auto* l = t->gameObject()->AddComponent<GameLabel>();
    l->key = key;
    l->fallback = fallback;
    return t;
}

ButtonLook Plain(engine::Color bg) {
    ButtonLook l;
    l.background = bg;
    l.labelColor = kText;
    l.fontSize = 44;
    return l;
}

// The built-in words of one mode, used as fallbacks; the keys come from time_mode.
struct ModeWords {
    TimeMode mode;
    const char* name;
    const char* about;
};

// The order here is the order of the buttons, top to bottom. The factors are only words: changing
// one does not change the time a mode gives.
constexpr ModeWords kWords[] = {
    {TimeMode::Standard, "Standard", "The adventure's own time"},
    {TimeMode::Relaxed, "Relaxed", "1.5 times the time, and the penalties"},
    {TimeMode::Family, "Family", "Twice the time, and the penalties"},
    {TimeMode::Untimed, "Untimed", "No time limit: the clock counts the time used"},
};

}  // namespace

// Builds the button that opens the sheet and the sheet itself, and returns the sheet switched off.
// The controller goes on parent, not on the sheet, so hiding the sheet does not disable it. The
// actions hold it through a Ref and test it first, so a press after it is gone does nothing. If
// button is not null it receives the opening button's rectangle; adv may be null, which just skips
// the reordering.
engine::GameObject* BuildTimeModeSheet(engine::GameObject* parent, Adventure* adv, engine::RectTransform** button) {
    auto* sheetCtl = parent->AddComponent<TimeModeSheet>();
    Ref<TimeModeSheet> ctl(sheetCtl);
    sheetCtl->adventure = adv;

    engine::Button* open = MakeButton(parent, "TimeMode", "", [ctl] { if (ctl) ctl->Open(); },
                                      Place::Anchored({0.5f, 1}, {660, 110}, {0, -1050}), Plain(kButton));
    sheetCtl->openButton = open;
    // The button is made with an empty label and gets this text instead, kept in openLabel so the
    // controller can rewrite it.
    sheetCtl->openLabel = MakeText(open->gameObject(), "Text", "Time: Standard", 44, Place::Fill(12), kText);
    sheetCtl->openLabel->resizeTextForBestFit = true;
    sheetCtl->openLabel->resizeTextMinSize = 28;
    sheetCtl->openLabel->resizeTextMaxSize = 44;
    if (button) *button = dynamic_cast<engine::RectTransform*>(open->transform());
    // With the play button, under the settings and every panel.
    if (adv && adv->ui.buttonPause && adv->ui.buttonPause->transform()->parent() == open->transform()->parent())
        open->transform()->SetSiblingIndex(adv->ui.buttonPause->transform()->GetSiblingIndex() + 1);

    engine::GameObject* shade = MakePanel(parent, "TimeModeSheet", Place::Fill(), kBackdrop)->gameObject();
    sheetCtl->sheet = shade;
    engine::Image* card = MakePanel(shade, "Sheet", Place::Center({960, 1400}), kCard);
    engine::GameObject* c = card->gameObject();
    MakePanel(c, "Edge", Place::Top(10), kAccent)->raycastTarget = false;
    Label(c, "Title", "ui_mode_title", "How much time?", 64, Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-100, 120}}, kAccent,
          engine::TextAnchor::MiddleCenter);

    // Rows of 200 follow each other every 220: -180, -400, -620 and -840. The loop leaves y at
    // -1060, so the cues run from -1070 to -1220, just above the OK button, whose top is at -1230
    // on the 1400 card. A fifth mode needs a taller card.
    float y = -180;
    for (const ModeWords& w : kWords) {
        const TimeMode mode = w.mode;
        engine::Button* b = MakeButton(c, std::string("Mode_") + time_mode::Name(mode), "",
                                       [ctl, mode] { if (ctl) ctl->Choose(mode); },
                                       Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, y}, {-100, 200}}, Plain(kButtonStrong));
        engine::GameObject* go = b->gameObject();
        // Both texts start 30 from the left and are 170 narrower than the button, which leaves 140
        // on the right: exactly the tick's 120 plus its margin of 20.
        Label(go, "Name", time_mode::NameKey(mode), w.name, 56, Place{{0, 1}, {1, 1}, {0, 1}, {30, -14}, {-170, 84}}, kText);
        Label(go, "About", time_mode::DescriptionKey(mode), w.about, 38, Place{{0, 0}, {1, 0}, {0, 0}, {30, 14}, {-170, 86}},
              kText);
        engine::GameObject* mark = MakeText(go, "Chosen", "\u2713", 96, Place::Anchored({1, 0.5f}, {120, 150}, {-20, 0}), kText)
                                       ->gameObject();
        // Each mode is kept with its button and its tick, so the controller can match a tick to
        // the mode in force.
        sheetCtl->options.push_back({mode, b, mark});
        y -= 220;
    }

    // The cues: a sound, a line of words and the countdown flashing at 10,
    // 5 and 1 minutes left.
    engine::RectTransform* row = MakeRect(c, "Cues", Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, y - 10}, {-100, 150}});
    sheetCtl->cuesRow = row->gameObject();
    // Fully transparent, but it takes the presses for the whole row; the box drawn on it lets them
    // through.
    engine::Image* hit = MakePanel(row->gameObject(), "CuesToggle", Place::Fill(), {0, 0, 0, 0});
    auto* cues = hit->gameObject()->AddComponent<engine::Toggle>();
    engine::Image* box = MakePanel(hit->gameObject(), "Box", Place::Anchored({0, 0.5f}, {96, 96}, {0, 0}), kButtonStrong);
    box->raycastTarget = false;
    engine::Text* check = MakeText(box->gameObject(), "Checkmark", "\u2713", 80, Place::Fill(), kText);
    cues->targetGraphic = box;
    cues->graphic = check;
    // Set silently and before the listener is added, so building the sheet never reaches OnCues.
    cues->SetIsOnWithoutNotify(false);
    cues->onValueChanged.AddListener([ctl](bool on) { if (ctl) ctl->OnCues(on); });
    // The words belong to the switch: a press on them flips it too.
    Label(cues->gameObject(), "Label", "ui_mode_cues", "Cues at 10, 5 and 1 minutes left", 44,
          Place{{0, 0}, {1, 1}, {0, 0.5f}, {120, 0}, {-130, -8}}, kText);
    sheetCtl->cues = cues;

    engine::Button* ok = MakeButton(c, "Ok", "OK", [ctl] { if (ctl) ctl->Close(); },
                                    Place::Anchored({0.5f, 0}, {420, 130}, {0, 40}), Plain(kButtonStrong));
    // The label MakeButton already made gets the string-table key, rather than a second text on
    // top of it.
    if (engine::Text* t = ButtonLabel(ok)) {
        auto* l = t->gameObject()->AddComponent<GameLabel>();
        l->key = "ok";
        l->fallback = "OK";
    }
    // Escape does the same as OK: it closes the sheet.
    AddKeys(shade, ok, ok);
    // Wide, each mode's words keep to one line.
    OrientationLayout* wide = OrientationLayout::On(shade);
    // The rows are stretched between the card's edges, so they widen with it from 860 to 1400, and
    // the descriptions get 1230 of that. The scale then makes the card 1800 by 1680.
    wide->Wide(card->rectTransform(), Place::Center({1500, 1400}));
    wide->WideScale(card->rectTransform(), 1.2f);
    shade->SetActive(false);
    return shade;
}

}  // namespace kavrin::scenes
