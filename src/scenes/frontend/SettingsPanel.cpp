#include "scenes/frontend/SettingsPanel.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Font.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "frontend/FrontendServices.h"
#include "frontend/LanguageSelector.h"
#include "frontend/Settings.h"
#include "frontend/ToggleSlider.h"
#include "game/TableViewPanel.h"
#include "scenes/Builder.h"
#include "scenes/OrientationLayout.h"
#include "scenes/frontend/FrontLook.h"

#if KAVRIN_WEB
#include <emscripten.h>

#include "localization/LocalizedTextBase.h"
#endif

namespace kavrin::scenes {
namespace {

using engine::Ref;
using engine::Vector2;

// One line of the language list. The locale does more than name the button: it also picks the flag
// picture ("Flags/" plus the locale) and, when it starts with "Chinese", the font of the label.
// Renaming one means renaming its flag too.
struct LanguageEntry {
    const char* locale;  // the button's name
    const char* label;   // the language's own name
    bool offered;        // an inactive button: that locale falls back to English
};

// The languages the app offers, with "American" as the second English flag.
// Polish texts are not ready yet: its button stays inactive, so a device in
// Polish starts in English.
const std::vector<LanguageEntry>& Languages() {
    // Built on the first call and kept, so the returned reference stays good. The order here is
    // the order of the buttons on screen and in LanguageSelector's list.
    static const std::vector<LanguageEntry> list = {
        {"English", "English", true},        {"American", "English (US)", true},
        {"French", "Fran\u00e7ais", true},   {"German", "Deutsch", true},
        {"Dutch", "Nederlands", true},       {"Russian", "\u0420\u0443\u0441\u0441\u043a\u0438\u0439", true},
        {"Portuguese", "Portugu\u00eas", true}, {"Brazilian", "Portugu\u00eas (Brasil)", true},
        {"Chinese", "\u7b80\u4f53\u4e2d\u6587", true}, {"ChineseT", "\u7e41\u9ad4\u4e2d\u6587", true},
        {"Polish", "Polski", false},
    };
    return list;
}

constexpr const char* kChineseFace = "Fonts/NotoSansCJK-Subset";
// The consent text under the playtest switch.
constexpr float kAnalyticsHeight = 150;

#if KAVRIN_WEB
// In the browser the saved game and settings live in the page's storage,
// which the browser may clear when space runs short unless it granted to
// keep it: the settings say which, as the page last heard.
class StorageNote : public engine::Behaviour {
public:
    Ref<Nolvarine::LocalizedTextBase> label;
    void Update() override {
        const bool kept = EM_ASM_INT({ return Module.kavrinStorageKept === true ? 1 : 0; }) != 0;
        const char* key = kept ? "ui_storage_kept" : "ui_storage_not_kept";
        if (label && label->ID() != key) label->SetID(key);
        // The page's answer comes by itself: looked at again a little later.
        if (!kept) engine::Engine::Get().NextChangeIn(0.5);
    }
};

engine::Text* MakeStorageNote(engine::GameObject* dialog, float y) {
    engine::Text* t = look::MakeLocalizedText(dialog, "StorageNote", "ui_storage_not_kept",
                                              "This browser may clear your saved game and settings.", 34,
                                              Place::Anchored({0.5f, 1}, {780, 90}, {0, -y}), look::kMuted,
                                              engine::TextAnchor::MiddleCenter);
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 28;
    t->resizeTextMaxSize = 34;
    auto* note = t->gameObject()->AddComponent<StorageNote>();
    note->label = Ref<Nolvarine::LocalizedTextBase>(t->gameObject()->GetComponent<Nolvarine::LocalizedTextBase>());
    return t;
}
constexpr float kStorageNoteHeight = 100;
#else
constexpr float kStorageNoteHeight = 0;
#endif

// An on/off switch: a rounded track, its amber "on" fill, and a knob that
// jumps from side to side (ToggleSlider).
engine::Toggle* MakeSwitch(engine::GameObject* parent, const std::string& name, const Place& place,
                           std::function<void(bool)> onChange) {
    // The track is the part that takes the touch. The fills and the knob lie over it, so each
    // gives up its raycastTarget; otherwise they would catch the finger in its place.
    engine::Image* track = MakePanel(parent, name, place, look::kEmberLight);
    // The track picture is optional: without it the switch keeps the plain coloured panel. Sliced
    // stretches the middle of the picture and keeps its rounded ends in shape.
    if (look::HasSprite("UI/slider_track")) {
        track->sprite = engine::Sprite::Load("UI/slider_track");
        track->type = engine::Image::Type::Sliced;
    }
    engine::GameObject* go = track->gameObject();
    engine::Image* onFill = MakePanel(go, "LabelOn", Place::Fill(6), look::kAmber);
    onFill->raycastTarget = false;
    engine::Image* offFill = MakePanel(go, "LabelOff", Place::Fill(6), {0.10f, 0.08f, 0.07f, 1});
    offFill->raycastTarget = false;
    engine::Image* knob = MakeImage(go, "Knob", look::HasSprite("UI/knob") ? "UI/knob" : "",
                                    Place::Center({64, 64}), look::kCream);
    knob->raycastTarget = false;

    auto* toggle = go->AddComponent<engine::Toggle>();
    toggle->targetGraphic = track;
    // Starts on without raising an event. The stored setting is not read here, so this is only the
    // state of a freshly built switch.
    toggle->SetIsOnWithoutNotify(true);
    auto* slider = go->AddComponent<ToggleSlider>();
    slider->slider = knob->rectTransform();
    slider->labelOn = onFill->gameObject();
    slider->labelOff = offFill->gameObject();
    // How far the knob's centre moves from the middle of the track. For a track 184 wide: (184 -
    // 64) / 2 - 6 = 54, so the knob's outer edge stops at 54 + 32 = 86 of the 92 units to the end,
    // the same margin of 6 as the fills.
    const float travel = (place.size.x - 64) / 2 - 6;
    slider->positionOff = {-travel, 0};
    slider->positionOn = {travel, 0};
    slider->scaleOff = {0.85f, 0.85f, 1};
    slider->scaleOn = {1, 1, 1};
    if (!slider->_toggle) {
        // Added after the toggle: take it now (Awake ran before it existed).
        slider->Awake();
    }
    // SetIsOnWithoutNotify told nobody, so the slider is given the state by hand; this brings the
    // knob and the two fills in line with the toggle.
    slider->OnToggleChanged(toggle->isOn());
    // Attached last, so that nothing done while building the switch reaches onChange and passes
    // for a choice of the player.
    toggle->onValueChanged.AddListener(std::move(onChange));
    return toggle;
}

// A volume slider: a thin track, its amber fill up to the level and a knob
// at the level; the whole of it takes presses and drags.
engine::Slider* MakeVolumeSlider(engine::GameObject* parent, const std::string& name, const Place& place,
                                 std::function<void(float)> onChange) {
    engine::Image* hit = MakePanel(parent, name, place, {0, 0, 0, 0});
    engine::GameObject* go = hit->gameObject();
    engine::Image* track = MakePanel(go, "Track", Place{{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-64, 22}}, look::kEmberLight);
    track->raycastTarget = false;
    engine::Image* fill = MakePanel(track->gameObject(), "Fill", Place{{0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}}, look::kAmber);
    fill->raycastTarget = false;
    engine::RectTransform* area = MakeRect(track->gameObject(), "HandleArea", Place::Fill());
    engine::Image* knob = MakeImage(area->gameObject(), "Knob", look::HasSprite("UI/knob") ? "UI/knob" : "",
                                    Place{{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {64, 64}}, look::kCream);
    knob->raycastTarget = false;
    auto* slider = go->AddComponent<engine::Slider>();
    slider->targetGraphic = knob;
    slider->fillRect = fill->rectTransform();
    slider->handleRect = knob->rectTransform();
    slider->minValue = 0;
    slider->maxValue = 100;
    slider->step = 10;
    slider->SetValueWithoutNotify(100);
    slider->onValueChanged.AddListener(std::move(onChange));
    return slider;
}

// Rows of the dialog: a finger's height, a little air between them.
constexpr float kRowHeight = 124, kRowPitch = 126;

// One row of the dialog: a label on the left, a control on the right,
// wrapped in a canvas group so the whole row can be greyed out.
engine::CanvasGroup* MakeRow(engine::GameObject* dialog, const std::string& name, float y, const std::string& key,
                             const std::string& fallback) {
    engine::CanvasGroup* row = MakeGroup(dialog, name, Place::Anchored({0.5f, 1}, {780, kRowHeight}, {0, -y}));
    // The label stops short of the control on the right and shrinks to fit
    // the longer translations.
    engine::Text* label = look::MakeLocalizedText(row->gameObject(), "Label", key, fallback, 46,
                                                  Place{{0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {-200, 0}});
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 30;
    label->resizeTextMaxSize = 46;
    return row;
}

void BuildLanguageList(Settings* s, engine::GameObject* panel) {
    Ref<Settings> settings(s);
    engine::Image* shade = MakePanel(panel, "LanguageSelector", Place::Fill(), look::kDim);
    engine::GameObject* selectorGo = shade->gameObject();
    // A touch beside the list closes it.
    auto* closer = selectorGo->AddComponent<engine::Button>();
    closer->transition = engine::Selectable::Transition::None;
    closer->onClick.AddListener([settings] { if (settings) settings->OnCloseLanguageSelector(); });
    auto* selector = selectorGo->AddComponent<LanguageSelector>();

    engine::Image* frame = MakePanel(selectorGo, "Frame", Place::Center({860, 1400}), look::kEmber);
    OrientationLayout::On(selectorGo)->WideScale(frame->rectTransform(), 1.25f);
    look::MakeLocalizedText(frame->gameObject(), "Title", "ui_choose_language", "Choose your language", 54,
                            Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-260, 140}}, look::kAmber,
                            engine::TextAnchor::MiddleCenter);
    ButtonLook closeLook;
    closeLook.background = {0, 0, 0, 0};
    closeLook.labelColor = look::kMuted;
    closeLook.fontSize = 64;
    engine::Button* close = MakeButton(frame->gameObject(), "Close", "\u00d7",
                                       [settings] { if (settings) settings->OnCloseLanguageSelector(); },
                                       Place::Anchored({1, 1}, {120, 120}, {-10, -10}), closeLook);
    AddKeys(selectorGo, nullptr, close);
    engine::ScrollRect* scroll = MakeScrollList(frame->gameObject(), "LanguageScroll", 14,
                                                Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -60}, {-60, -200}});
    engine::GameObject* content = scroll->content->gameObject();
    Ref<LanguageSelector> sel(selector);
    for (const LanguageEntry& e : Languages()) {
        ButtonLook item;
        item.background = look::kEmberLight;
        item.labelColor = look::kCream;
        item.fontSize = 44;
        engine::Button* bt = MakeButton(content, e.locale, "", nullptr, Place::Center({760, 120}), item);
        bt->onClick.AddListener([settings, sel] {
            if (settings) settings->OnLanguageSelected();
            if (sel) sel->OnLanguageSelected();
        });
        engine::Image* flag = MakeImage(bt->gameObject(), "Flag", std::string("Flags/") + e.locale,
                                        Place::Anchored({0, 0.5f}, {120, 80}, {24, 0}));
        flag->raycastTarget = false;
        engine::Text* name = MakeText(bt->gameObject(), "Text", e.label, 44,
                                      Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {50, 0}, {-300, 0}}, look::kCream,
                                      engine::TextAnchor::MiddleLeft);
        // Chinese names need the Chinese face whatever the language in use.
        if (std::string(e.locale).rfind("Chinese", 0) == 0) name->font = engine::Font::Load(kChineseFace);
        // The language in use carries a check mark (LanguageSelector::MarkCurrent).
        MakeText(bt->gameObject(), LanguageSelector::kCurrentMark, "\u2713", 60,
                 Place::Anchored({1, 0.5f}, {90, 100}, {-14, 0}), look::kAmber)
            ->gameObject()
            ->SetActive(false);
        selector->buttons.emplace_back(bt);
        if (!e.offered) bt->gameObject()->SetActive(false);
    }
    s->languageSelector = selectorGo;
    s->languageScroll = scroll->gameObject();
    selectorGo->SetActive(false);
}

// The card that tells how another screen joins the table view: drawn above
// the settings dialog, closed back to it.
void BuildTableCard(TableViewPanel* tv, engine::GameObject* panel) {
    Ref<TableViewPanel> ref(tv);
    engine::Image* shade = MakePanel(panel, "TableViewCard", Place::Fill(), look::kDim);
    engine::GameObject* cardGo = shade->gameObject();
    auto* closer = cardGo->AddComponent<engine::Button>();  // a touch beside the card closes it
    closer->transition = engine::Selectable::Transition::None;
    closer->onClick.AddListener([ref] { if (ref) ref->CloseCard(); });
    engine::Image* frame = MakePanel(cardGo, "Frame", Place::Center({920, 1500}), look::kEmber);
    engine::GameObject* f = frame->gameObject();
    MakePanel(f, "Accent", Place::Top(10), look::kAmber)->raycastTarget = false;
    look::MakeLocalizedText(f, "Title", "ui_table_view", "Show on another screen", 56,
                            Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-260, 130}}, look::kAmber,
                            engine::TextAnchor::MiddleCenter)->resizeTextForBestFit = true;
    ButtonLook closeLook;
    closeLook.background = {0, 0, 0, 0};
    closeLook.labelColor = look::kMuted;
    closeLook.fontSize = 64;
    engine::Button* close = MakeButton(f, "Close", "\u00d7", [ref] { if (ref) ref->CloseCard(); },
                                       Place::Anchored({1, 1}, {120, 120}, {-16, -16}), closeLook);
    engine::Text* open = look::MakeLocalizedText(f, "Open", "ui_table_open", "Scan with a phone, or open on the TV or laptop:", 38,
                                                 Place::Anchored({0.5f, 1}, {820, 90}, {0, -150}), look::kMuted,
                                                 engine::TextAnchor::MiddleCenter);
    open->resizeTextForBestFit = true;
    open->resizeTextMinSize = 28;
    open->resizeTextMaxSize = 38;
    tv->qrImage = MakeRawImage(f, "QrCode", nullptr, Place::Anchored({0.5f, 1}, {560, 560}, {0, -260}));
    tv->qrImage->raycastTarget = false;
    tv->addressText = MakeText(f, "Address", "", 52, Place::Anchored({0.5f, 1}, {860, 90}, {0, -840}), look::kCream);
    tv->addressText->resizeTextForBestFit = true;
    tv->addressText->resizeTextMinSize = 32;
    tv->addressText->resizeTextMaxSize = 52;
    tv->codeText = MakeText(f, "Code", "", 64, Place::Anchored({0.5f, 1}, {860, 100}, {0, -940}), look::kAmber);
    tv->statusText = MakeText(f, "Status", "", 36, Place::Anchored({0.5f, 1}, {840, 260}, {0, -1050}), look::kMuted);
    tv->statusText->resizeTextForBestFit = true;
    tv->statusText->resizeTextMinSize = 26;
    tv->statusText->resizeTextMaxSize = 36;
    ButtonLook newLook;
    newLook.background = look::kEmberLight;
    newLook.labelColor = look::kCream;
    newLook.fontSize = 40;
    engine::Button* fresh = MakeButton(f, "NewCode", "", [ref] { if (ref) ref->OnNewCode(); },
                                       Place::Anchored({0.5f, 0}, {420, 110}, {0, 50}), newLook);
    look::MakeLocalizedText(fresh->gameObject(), "Text", "ui_table_new_code", "New code", 40, Place::Fill(8), look::kCream,
                            engine::TextAnchor::MiddleCenter);
    AddKeys(cardGo, nullptr, close);
    tv->card = cardGo;
    cardGo->SetActive(false);
}

}  // namespace

Settings* BuildSettingsPanel(engine::GameObject* canvas, const SettingsPanelOptions& o) {
    engine::RectTransform* panelRt = MakeRect(canvas, "SettingsPanel", Place::Fill());
    engine::GameObject* panel = panelRt->gameObject();
    auto* s = panel->AddComponent<Settings>();
    Ref<Settings> settings(s);

    auto gearPlace = Place::Anchored({1, 1}, {o.buttonSize, o.buttonSize}, {-o.buttonRight, -o.buttonTop});
    auto openClose = [settings] { if (settings) settings->OnButtonSettings(); };
    // The gear sits in the scene's own layer, under the panel.
    engine::Button* gear = look::MakeGearButton(canvas, "ButtonSettings", openClose, gearPlace);
    gear->transform()->SetSiblingIndex(panel->transform()->GetSiblingIndex());
    s->buttonSettings = gear;
    s->buildButtonClone = [openClose, gearPlace](engine::Transform* parent) -> engine::GameObject* {
        return look::MakeGearButton(parent->gameObject(), "ButtonSettingsClone", openClose, gearPlace)->gameObject();
    };

    // Dimmed background: a touch outside the dialog closes it.
    engine::CanvasGroup* bg = MakeGroup(panel, "Background", Place::Fill());
    MakePanel(bg->gameObject(), "Shade", Place::Fill(), look::kDim);
    auto* bgButton = bg->gameObject()->AddComponent<engine::Button>();
    bgButton->transition = engine::Selectable::Transition::None;
    bgButton->onClick.AddListener([settings] { if (settings) settings->OnCloseSettings(); });
    s->background = bg;

    // Where no push service exists (a desktop), a notification switch could
    // only ever show off: the section is left out.
    const bool notifSection = o.notifSection && services::PushServiceAvailable();
    engine::Image* dialog = MakePanel(panel, "Dialog", Place::Center({900, 600}), look::kEmber);
    engine::GameObject* dlg = dialog->gameObject();
    MakePanel(dlg, "Accent", Place::Top(10), look::kAmber)->raycastTarget = false;
    // Inside the dialog and clear of its close button, whatever size the words take.
    look::MakeLocalizedText(dlg, "Title", "ui_settings", "Settings", 60, Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -14}, {-300, 140}},
                            look::kAmber, engine::TextAnchor::MiddleCenter);
    ButtonLook closeLook;
    closeLook.background = {0, 0, 0, 0};
    closeLook.labelColor = look::kMuted;
    closeLook.fontSize = 64;
    engine::Button* close = MakeButton(dlg, "Close", "\u00d7", [settings] { if (settings) settings->OnCloseSettings(); },
                                       Place::Anchored({1, 1}, {120, 120}, {-16, -16}), closeLook);
    AddKeys(dlg, nullptr, close);  // Escape closes the panel
    s->dialog = dlg;

    // A switch a finger finds: as tall as a button.
    const Place switchPlace = Place::Anchored({1, 0.5f}, {184, 96}, {0, 0});
    const Place sliderPlace = Place::Anchored({1, 0.5f}, {330, 100}, {0, 0});
    std::vector<engine::CanvasGroup*> rows;
    auto row = [&rows, dlg](const std::string& name, const std::string& key, const std::string& fallback) {
        rows.push_back(MakeRow(dlg, name, 0, key, fallback));
        return rows.back();
    };
    // The label of a row stops short of its control.
    auto labelUpTo = [](engine::CanvasGroup* r, float control) {
        for (auto* t : r->gameObject()->GetComponentsInChildren<engine::Text>(true))
            if (t->gameObject()->name == "Label") Apply(t->rectTransform(), Place{{0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {-control, 0}});
    };
    // What is heard: three volumes and the captions of what tells the story.
    {
        engine::CanvasGroup* r = row("MusicSection", "ui_music", "Music");
        s->sliderMusic = MakeVolumeSlider(r->gameObject(), "SliderMusic", sliderPlace,
                                          [settings](float v) { if (settings) settings->OnMusicVolume(v); });
        labelUpTo(r, 350);
        r = row("StorySection", "ui_volume_story", "Story sounds");
        s->sliderStory = MakeVolumeSlider(r->gameObject(), "SliderStory", sliderPlace,
                                          [settings](float v) { if (settings) settings->OnStoryVolume(v); });
        labelUpTo(r, 350);
        r = row("InterfaceSection", "ui_volume_interface", "Interface sounds");
        s->sliderInterface = MakeVolumeSlider(r->gameObject(), "SliderInterface", sliderPlace,
                                              [settings](float v) { if (settings) settings->OnInterfaceVolume(v); });
        labelUpTo(r, 350);
        AddTooltip(s->sliderMusic.get(), "ui_music", "Music");
        AddTooltip(s->sliderStory.get(), "ui_volume_story", "Story sounds");
        AddTooltip(s->sliderInterface.get(), "ui_volume_interface", "Interface sounds");
        r = row("CaptionsSection", "ui_captions", "Captions of the story sounds");
        s->toggleCaptions = MakeSwitch(r->gameObject(), "ToggleCaptions", switchPlace,
                                       [settings](bool on) { if (settings) settings->OnToggleCaptions(on); });
    }
    // What is read: the size of the words and high contrast.
    {
        engine::CanvasGroup* r = row("TextSizeSection", "ui_text_size", "Text size");
        float x = 0;
        for (int i = 2; i >= 0; --i, x -= 146) {
            const int percent = Settings::kTextSizes[i];
            ButtonLook sizeLook;
            sizeLook.background = look::kEmberLight;
            sizeLook.labelColor = look::kCream;
            sizeLook.fontSize = 44;
            engine::Button* b = MakeButton(r->gameObject(), "TextSize" + std::to_string(percent), "",
                                           [settings, percent] { if (settings) settings->OnTextSize(percent); },
                                           Place::Anchored({1, 0.5f}, {136, 96}, {x, 0}), sizeLook);
            engine::Text* label = look::MakePercentText(b->gameObject(), percent, Place::Fill(6));
            label->resizeTextForBestFit = true;
            label->horizontalOverflow = engine::HorizontalWrapMode::Overflow;  // one line, shrunk to fit
            label->resizeTextMinSize = 24;
            label->resizeTextMaxSize = 44;
            // The chosen size is underlined: a mark, not a colour alone.
            MakePanel(b->gameObject(), "Chosen", Place::Bottom(8, 84, 8), look::kCream)->raycastTarget = false;
            s->textSizeButtons.insert(s->textSizeButtons.begin(), b);
        }
        labelUpTo(r, 450);
        r = row("ContrastSection", "ui_high_contrast", "High contrast");
        s->toggleContrast = MakeSwitch(r->gameObject(), "ToggleContrast", switchPlace,
                                       [settings](bool on) { if (settings) settings->OnToggleContrast(on); });
    }
    const size_t soundRows = rows.size() - 1;  // the left column when wide: the sound and the text size
    if (o.timerSection) {
        engine::CanvasGroup* r = row("TimerSection", "ui_timer", "Show the countdown");
        s->toggleTimer = MakeSwitch(r->gameObject(), "ToggleTimer", switchPlace,
                                    [settings](bool on) { if (settings) settings->OnToggleTimer(on); });
        s->timerSection = r;
    }
    if (o.hiddenSection) {
        engine::CanvasGroup* r = row("HiddenSection", "ui_hidden_auto", "Hidden-object reminders");
        s->toggleHidden = MakeSwitch(r->gameObject(), "ToggleHidden", switchPlace,
                                     [settings](bool on) { if (settings) settings->OnToggleHiddenObjects(on); });
        s->hiddenSection = r;
    }
    if (notifSection) {
        engine::CanvasGroup* r = row("NotifSection", "ui_notifications", "Notifications");
        s->toggleNotif = MakeSwitch(r->gameObject(), "ToggleNotif", switchPlace,
                                    [settings](bool on) { if (settings) settings->OnToggleNotif(on); });
        s->notifSection = r;
    }
    if (o.languageSection) {
        engine::CanvasGroup* r = row("LanguageSection", "ui_language", "Language");
        ButtonLook flagLook;
        flagLook.background = look::kCream;
        s->buttonLanguage = MakeButton(r->gameObject(), "ButtonLanguage", "",
                                       [settings] { if (settings) settings->OnButtonLanguage(); },
                                       Place::Anchored({1, 0.5f}, {150, 100}, {0, 0}), flagLook);
        AddTooltip(s->buttonLanguage.get(), "ui_language", "Language");
        s->languageSection = r;
    }
    TableViewPanel* tableView = nullptr;
    if (o.tableSection) {
        engine::CanvasGroup* r = row("TableSection", "ui_table_view", "Show on another screen");
        tableView = r->gameObject()->AddComponent<TableViewPanel>();
        Ref<TableViewPanel> tv(tableView);
        tableView->toggle = MakeSwitch(r->gameObject(), "ToggleTable", switchPlace,
                                       [tv](bool on) { if (tv) tv->OnToggle(on); });
        // Off until the host says otherwise (TableViewPanel::Start).
        tableView->toggle->SetIsOnWithoutNotify(false);
        if (auto* slider = tableView->toggle->GetComponent<ToggleSlider>()) slider->OnToggleChanged(false);
        ButtonLook qrLook;
        qrLook.background = look::kEmberLight;
        qrLook.labelColor = look::kCream;
        qrLook.fontSize = 34;
        tableView->showButton = MakeButton(r->gameObject(), "ShowTableCard", "QR", [tv] { if (tv) tv->OpenCard(); },
                                           Place::Anchored({1, 0.5f}, {110, 96}, {-200, 0}), qrLook);
        tableView->showButton->gameObject()->SetActive(false);
        // The label makes room for that button (it wraps and shrinks to fit).
        labelUpTo(r, 330);
    }
    // The playtest file: the last row, its consent spelled out under it.
    float extra = 0;
    if (o.analyticsSection) {
        engine::CanvasGroup* r = row("AnalyticsSection", "ui_analytics", "Playtest statistics");
        s->toggleAnalytics = MakeSwitch(r->gameObject(), "ToggleAnalytics", switchPlace,
                                        [settings](bool on) { if (settings) settings->OnToggleAnalytics(on); });
        // Consent is asked, never assumed: the switch starts off.
        s->toggleAnalytics->SetIsOnWithoutNotify(false);
        if (auto* slider = s->toggleAnalytics->GetComponent<ToggleSlider>()) slider->OnToggleChanged(false);
        // What a yes keeps, and that it stays on the device.
        engine::Text* consent = look::MakeLocalizedText(
            r->gameObject(), "AnalyticsConsent", "ui_analytics_consent",
            "For the adventures' authors: the times, codes and hints of each game, never a name. "
            "Nothing leaves this device unless you send the file.",
            30, Place::Anchored({0.5f, 1}, {780, kAnalyticsHeight}, {0, -116}), look::kMuted,
            engine::TextAnchor::UpperLeft);
        consent->resizeTextForBestFit = true;
        consent->resizeTextMinSize = 28;
        consent->resizeTextMaxSize = 30;
        extra = kAnalyticsHeight;
    }

    // Upright, one column; wide, what is heard on the left and the game's
    // own switches on the right, the dialog as wide as both.
    const float top = 190;
    const size_t left = std::max(soundRows, (rows.size() + 1) / 2);
    const float height = top + 70 + kStorageNoteHeight + kRowPitch * static_cast<float>(rows.size()) + extra;
    // The consent's words run under the last row, at the foot of the right column.
    const float wideHeight = top + 70 + kStorageNoteHeight +
                             std::max(kRowPitch * static_cast<float>(left), kRowPitch * static_cast<float>(rows.size() - left) + extra);
    // Upright, a dialog too tall to stand centred clear of the gear starts under it.
    constexpr float kCanvasHeight = 1920;
    const float clear = o.buttonTop + o.buttonSize + 16;
    Apply(dialog->rectTransform(), (kCanvasHeight - height) / 2 >= clear ? Place::Center({900, height})
                                                                       : Place::Anchored({0.5f, 1}, {900, height}, {0, -clear}));
    OrientationLayout* wide = OrientationLayout::On(panel);
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* rt = dynamic_cast<engine::RectTransform*>(rows[i]->transform());
        Apply(rt, Place::Anchored({0.5f, 1}, {780, kRowHeight}, {0, -(top + kRowPitch * static_cast<float>(i))}));
        const bool first = i < left;
        const float row = static_cast<float>(first ? i : i - left);
        wide->Wide(rt, Place::Anchored({0.5f, 1}, {780, kRowHeight}, {first ? -430.0f : 430.0f, -(top + kRowPitch * row)}));
    }
    // Wide, the dialog grows as the height allows: its words read at arm's length.
    wide->Wide(dialog->rectTransform(), Place::Center({1760, wideHeight}));
    wide->WideScale(dialog->rectTransform(), 1.3f);
#if KAVRIN_WEB
    engine::Text* note = MakeStorageNote(dlg, top + kRowPitch * static_cast<float>(rows.size()) + extra);
    wide->Wide(note->rectTransform(), Place::Anchored({0.5f, 1}, {1600, 90}, {0, -(wideHeight - 70 - kStorageNoteHeight)}));
#endif
    if (o.languageSection) BuildLanguageList(s, panel);
    if (tableView) BuildTableCard(tableView, panel);
    bg->gameObject()->SetActive(false);
    dlg->SetActive(false);
    return s;
}

}  // namespace kavrin::scenes
