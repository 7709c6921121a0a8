/*
 * Keeps the stored switches, volumes, look and language in step with the panel's controls, the
 * menu and the game screen. Start applies what is stored while _starting is set, so the handlers
 * run without a click and without storing anything; after that, each handler stores the new value
 * first and then tells whoever depends on it. Init is a separate step, called by the panel's
 * owner, and picks the language through SetLanguage, as does a choice from the language list.
 * Wired controls may be missing, so they are checked before use.
 */
#include "frontend/Settings.h"

#include <cctype>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/json/JsonNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Look.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "frontend/FrontendServices.h"
#include "frontend/LanguageSelector.h"
#include "frontend/Menu.h"
#include "frontend/SceneQuery.h"
#include "localization/LocaleFont.h"
#include "localization/LocaleGlobals.h"
#include "localization/LocalizationManager.h"
#include "media/SoundGroups.h"
#include "platform/Analytics.h"

namespace kavrin {
namespace {

bool IsOne(const char* key) { return engine::Prefs::GetInt(key, 1) == 1; }

// Takes null, so optional objects can be passed unchecked. The background is a CanvasGroup and has
// to be checked by the caller before its gameObject() is asked for.
void Show(engine::GameObject* go, bool show) {
    if (go) go->SetActive(show);
}

// "pt_BR" and "pt-BR" name Brazil; "pt_Latn_BR" (three parts) does not.
bool IsBrazilianFullLocale(const std::string& full) {
    // Starts with one empty part, so parts.back() is valid from the first character on.
    std::vector<std::string> parts(1);
    for (char c : full) {
        if (c == '-' || c == '_')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    if (parts.size() != 2) return false;
    std::string country;
    // The cast to unsigned char is needed: tolower is undefined for negative char values, which
    // bytes beyond ASCII can be.
    for (char c : parts[1]) country += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return country == "br";
}

}  // namespace

// The music's volume decides, not the kMusic preference, so the switch and the slider answer to
// one value.
bool Settings::IsMusicOn() { return sound_groups::Volume(sound_groups::Group::Music) > 0; }
bool Settings::CaptionsOn() { return IsOne(kCaptions); }

int Settings::TextSizePercent() {
    const int stored = engine::Prefs::GetInt(kTextScale, 100);
    for (int size : kTextSizes)
        if (stored == size) return size;
    return 100;  // anything else reads as the plain size
}

bool Settings::HighContrastOn() { return engine::Prefs::GetInt(kHighContrast, 0) == 1; }

void Settings::FollowDesktopTextScale(float desktopScale) {
    // A stored size, even the plain 100, ends the matter: the size is written below in every case,
    // so later runs return here.
    if (engine::Prefs::HasKey(kTextScale)) return;
    // The limits lie halfway between the sizes: 1.15 between 1.0 and 1.3, 1.45 between 1.3 and
    // 1.6. A desktop scale of 1.25 gives 130, 1.5 gives 160.
    const int percent = desktopScale >= 1.45f ? 160 : desktopScale >= 1.15f ? 130 : 100;
    engine::Prefs::SetInt(kTextScale, percent);
    if (percent != 100) engine::Log::Info("Text size " + std::to_string(percent) + " %, as the desktop draws its text");
    ApplyStoredLook();
}

void Settings::ApplyStoredLook() { engine::look::Set(static_cast<float>(TextSizePercent()) / 100.0f, HighContrastOn()); }
bool Settings::IsTimerOn() { return IsOne(kTimer); }
bool Settings::IsHiddenAuto() { return IsOne(kHiddenAuto); }

void Settings::Start() {
    ApplyStoredLook();
    // Set before any switch is touched: HandleSwitch and the volume handlers return early on it.
    // The game's callbacks are still called.
    _starting = true;
    if (background) Show(background->gameObject(), false);
    Show(dialog, false);
    ApplyStoredSwitches();
    _starting = false;
}

void Settings::ApplyStoredSwitches() {
    // Setting a switch that changes state runs its handler too (silently,
    // since _starting is set), so the menu and the game start in step.
    if (toggleMusic) toggleMusic->SetIsOn(IsMusicOn());
    using sound_groups::Group;
    // Set without calling the handlers, which would do nothing during the start anyway.
    if (sliderMusic) sliderMusic->SetValueWithoutNotify(static_cast<float>(sound_groups::Volume(Group::Music)));
    if (sliderStory) sliderStory->SetValueWithoutNotify(static_cast<float>(sound_groups::Volume(Group::Story)));
    if (sliderInterface) sliderInterface->SetValueWithoutNotify(static_cast<float>(sound_groups::Volume(Group::Interface)));
    if (toggleCaptions) toggleCaptions->SetIsOn(CaptionsOn());
    if (toggleContrast) toggleContrast->SetIsOn(HighContrastOn());
    MarkTextSize();
    if (toggleTimer) toggleTimer->SetIsOn(IsOne(kTimer));
    if (toggleHidden) toggleHidden->SetIsOn(IsOne(kHiddenAuto));
    // The system's answer outranks the players' wish: a switch that shows
    // on while the system refuses notifications would be a lie.
    if (toggleNotif) toggleNotif->SetIsOn(services::PushPermissionAuthorized() && IsOne(kNotif));
    // Consent is never assumed: only a stored 1 is a yes.
    if (toggleAnalytics) toggleAnalytics->SetIsOn(engine::Prefs::GetInt(platform::FileAnalytics::kEnabledPref, 0) == 1);
}

// Shared by the switches; callers add their own effect afterwards and must decide for themselves
// whether it also applies during the start.
void Settings::HandleSwitch(const char* key, bool isOn) {
    if (_starting) return;  // the stored value is what was just applied
    services::PlayClick();
    engine::Prefs::SetInt(key, isOn ? 1 : 0);
}

void Settings::OnToggleMusic(bool isOn) {
    // Read before the volume changes below, since IsMusicOn looks at that volume.
    const bool was = IsMusicOn();
    HandleSwitch(kMusic, isOn);
    // Skipped during the start: a music volume stored as 40 would otherwise jump to 100 just
    // because its switch was shown as on.
    if (!_starting) sound_groups::SetVolume(sound_groups::Group::Music, isOn ? 100 : 0);
    // At the start the listeners are told in any case. Later they hear only of a real change, as
    // the slider may already have turned the music on or off.
    if (_starting || was != isOn) {
        if (Menu* menu = FindInActiveScene<Menu>()) menu->EnableMusic(isOn);
        if (onMusicChanged) onMusicChanged(isOn);
    }
}

// The music at 0 is the music switched off: the menu and the game hear of
// it as they heard of the switch; between two other levels only the mixer
// changes.
void Settings::OnMusicVolume(float percent) {
    if (_starting) return;
    const bool was = IsMusicOn();
    // The cast drops the fraction, so 0.9 is passed on as 0, which means off. That is why the
    // state is asked for again afterwards instead of being judged from percent.
    sound_groups::SetVolume(sound_groups::Group::Music, static_cast<int>(percent));
    const bool on = IsMusicOn();
    if (was == on) return;
    if (Menu* menu = FindInActiveScene<Menu>()) menu->EnableMusic(on);
    if (onMusicChanged) onMusicChanged(on);
}

void Settings::OnStoryVolume(float percent) {
    if (_starting) return;
    sound_groups::SetVolume(sound_groups::Group::Story, static_cast<int>(percent));
}

// The interface's own click says how loud it now is.
void Settings::OnInterfaceVolume(float percent) {
    if (_starting) return;
    sound_groups::SetVolume(sound_groups::Group::Interface, static_cast<int>(percent));
    services::PlayClick();
}

void Settings::OnToggleCaptions(bool isOn) { HandleSwitch(kCaptions, isOn); }

// The percent is stored unchecked; a value outside kTextSizes would be read back as 100, for the
// look and for the mark alike.
void Settings::OnTextSize(int percent) {
    services::PlayClick();
    engine::Prefs::SetInt(kTextScale, percent);
    ApplyStoredLook();
    MarkTextSize();
}

void Settings::OnToggleContrast(bool isOn) {
    HandleSwitch(kHighContrast, isOn);
    // Must follow HandleSwitch, because the look is read back from the preferences.
    ApplyStoredLook();
}

// The chosen size carries a check mark and stands out; the others are dimmed.
void Settings::MarkTextSize() {
    const int chosen = TextSizePercent();
    // Buttons and sizes are paired by index; the shorter of the two lists ends the loop.
    for (size_t i = 0; i < textSizeButtons.size() && i < std::size(kTextSizes); ++i) {
        engine::Button* b = textSizeButtons[i].get();
        if (!b) continue;
        const bool on = kTextSizes[i] == chosen;
        if (auto* img = b->GetComponent<engine::Image>()) img->color.a = on ? 1.0f : 0.45f;
        if (engine::Transform* mark = b->transform()->Find("Chosen")) mark->gameObject()->SetActive(on);
    }
    // The alpha above is written straight into the image's field, so the engine is told here that
    // something changed.
    engine::Engine::Get().MarkDirty();
}

void Settings::OnToggleTimer(bool isOn) {
    HandleSwitch(kTimer, isOn);
    if (onTimerChanged) onTimerChanged(isOn);
}

void Settings::OnToggleHiddenObjects(bool isOn) {
    HandleSwitch(kHiddenAuto, isOn);
    if (onHiddenAutoChanged) onHiddenAutoChanged(isOn);
}

void Settings::OnToggleNotif(bool isOn) {
    HandleSwitch(kNotif, isOn);
    // Runs during the start too. If the system refuses notifications, the switch goes off and so
    // does the subscription, but the players' stored wish stays as it was.
    services::SetPushSubscription(isOn);
}

void Settings::OnToggleAnalytics(bool isOn) { HandleSwitch(platform::FileAnalytics::kEnabledPref, isOn); }

void Settings::EnableSection(engine::CanvasGroup* section, bool enable) {
    if (!section) return;
    section->interactable = enable;
    section->alpha = enable ? 1.0f : _disabledAlpha;
}

void Settings::EnableTimerControl(bool enable) { EnableSection(timerSection, enable); }
// The game's controller disables this section when the adventure fixes the hidden-object mode
// itself.
void Settings::EnableHiddenControl(bool enable) { EnableSection(hiddenSection, enable); }
void Settings::EnableNotifControl(bool enable) { EnableSection(notifSection, enable); }
void Settings::EnableLanguageControl(bool enable) { EnableSection(languageSection, enable); }

// A language counts as offered when its button exists and is itself switched on. Inactive buttons
// are searched and activeSelf is asked because the list around them is usually closed.
bool Settings::IsLocaleSupported(const std::string& locale) const {
    if (!languageScroll) return false;
    for (auto* bt : languageScroll->GetComponentsInChildren<engine::Button>(true))
        if (bt->gameObject()->name == locale) return bt->gameObject()->activeSelf();
    return false;
}

// The game screen calls this before loading its adventure, which reads the general string table
// only if none is loaded yet.
void Settings::Init() {
    std::string locale = Nolvarine::LocaleGlobals::locale();
    if (languageScroll) {
        // A Portuguese device in Brazil gets the Brazilian texts on its very
        // first start; after that the stored choice rules.
        if (!engine::Prefs::HasKey("locale") && locale == "Portuguese" && IsLocaleSupported("Brazilian")) {
            std::string full = Nolvarine::LocaleGlobals::GetDeviceFullLocale();
            if (!full.empty() && IsBrazilianFullLocale(full)) locale = "Brazilian";
        }
        // Without a language list there is nothing to check against, and the locale is used as it
        // is.
        if (!IsLocaleSupported(locale)) locale = "English";
    }
    SetLanguage(locale, true);
    MakeButtonClone();
}

void Settings::MakeButtonClone() {
    // One copy is enough, so a second Init leaves the first in place.
    if (_buttonClone || !buttonSettings || !buildButtonClone) return;
    engine::GameObject* clone = buildButtonClone(transform());
    if (!clone) return;
    clone->transform()->SetPosition(buttonSettings->transform()->position());
    clone->SetActive(false);
    _buttonClone = clone;
}

// With fromSave set, the flag preference is left alone, so the American flag survives a restart.
// Choosing "American" stores that flag, loads the English table and shows Flags/American; choosing
// any other language resets the flag to "English".
void Settings::SetLanguage(std::string language, bool fromSave) {
    if (!fromSave) {
        // "American" is only a flag: the texts are the English ones.
        engine::Prefs::SetString(kEnglishFlag, language == "American" ? "American" : "English");
        if (language == "American") language = "English";
    }
    auto node = Menu::LoadJSON(engine::Application::contentPath + "/GameData/Locale/" + language + "/locale.json");
    Nolvarine::LocalizationManager::instance().AddLocalizations(node.get());
    Nolvarine::LocaleFont::Apply(language);
    Nolvarine::LocaleGlobals::SetLocale(language);

    if (buttonLanguage) {
        std::string flag = language == "English" ? engine::Prefs::GetString(kEnglishFlag, "English") : language;
        if (engine::Image* img = buttonLanguage->image()) {
            img->sprite = engine::Sprite::Load("Flags/" + flag);
            img->SetAllDirty();
        }
    }
    // Told last, when the strings, the font and the locale are already the new ones.
    if (Menu* menu = FindInActiveScene<Menu>()) menu->OnLanguageSelected();
}

// The game screen also asks this, to hold back its keys and the panels that come by themselves.
bool Settings::IsOpen() const { return dialog && dialog->activeSelf(); }

void Settings::OnButtonSettings() {
    services::PlayClick();
    if (IsOpen()) {
        OnCloseSettings();
        return;
    }
    Show(dialog, true);
    if (background) Show(background->gameObject(), true);
    Show(_buttonClone, true);
}

void Settings::OnCloseSettings() {
    Show(dialog, false);
    if (background) Show(background->gameObject(), false);
    Show(_buttonClone, false);
    // The language list closes with the panel, so the next opening starts without it.
    if (languageSelector) ShowLanguageList(false);
}

void Settings::ShowLanguageList(bool show) {
    Show(languageSelector, show);
    Show(languageScroll, show);
    if (!show) return;
    // Opened anew: the language in use marked and in the middle of the
    // list's view (one far down the list would sit below its fold).
    std::string current = Nolvarine::LocaleGlobals::locale();
    // The locale only ever says "English" here; the button to mark and scroll to is named
    // "American".
    if (current == "English" && engine::Prefs::GetString(kEnglishFlag, "English") == "American") current = "American";
    if (auto* scroll = languageScroll ? languageScroll->GetComponent<engine::ScrollRect>() : nullptr) {
        // The list has just been activated, so its layout is brought up to date before the scroll
        // position is set to the top.
        engine::Canvas::ForceUpdateCanvases();
        scroll->SetVerticalNormalizedPosition(1);
        ScrollToCentre(scroll, current);
    }
    if (auto* list = languageSelector ? languageSelector->GetComponent<LanguageSelector>() : nullptr) list->MarkCurrent(current);
}

// Looks only at the content's direct children and takes the first of that name; with no match the
// list stays where it is.
void Settings::ScrollToCentre(engine::ScrollRect* scroll, const std::string& name) {
    engine::RectTransform* content = scroll->content.get();
    engine::RectTransform* view = scroll->viewport ? scroll->viewport.get() : dynamic_cast<engine::RectTransform*>(scroll->transform());
    if (!content || !view) return;
    engine::RectTransform* item = nullptr;
    for (int i = 0; i < content->childCount() && !item; ++i)
        if (content->GetChild(i)->gameObject()->name == name) item = dynamic_cast<engine::RectTransform*>(content->GetChild(i));
    if (!item) return;
    engine::Canvas::ForceUpdateCanvases();
    const engine::Rect v = view->worldRect(), r = item->worldRect();
    const float units = content->rect().height;
    // World size of one content unit. Content 1000 units high and drawn 500 high gives 0.5, so an
    // item 100 below the middle in world terms moves the content by 100 / 0.5 = 200 units.
    const float scale = units > 0 ? content->worldRect().height / units : 1;
    if (scale <= 0) return;
    // World y grows upwards: the content moves up by how far the item sits below the view's middle.
    const float below = (v.y + v.height / 2) - (r.y + r.height / 2);
    content->anchoredPosition.y += below / scale;
    // Items near either end cannot reach the middle; this keeps the content within its scroll
    // limits.
    scroll->Clamp();
    engine::Engine::Get().MarkDirty();
}

void Settings::OnButtonLanguage() {
    services::PlayClick();
    ShowLanguageList(true);
}

// The pressed button is taken from the event system, and its object's name is the language, so
// renaming a button changes what is loaded.
void Settings::OnLanguageSelected() {
    engine::GameObject* selected = engine::EventSystem::selectedObject();
    if (!selected || !selected->GetComponent<engine::Button>()) return;
    services::PlayClick();
    SetLanguage(selected->name, false);
    ShowLanguageList(false);
}

void Settings::OnCloseLanguageSelector() { ShowLanguageList(false); }

void Settings::OpenLink(const char* key) {
    // The address comes from the string table and may differ by language; a missing or empty entry
    // opens nothing.
    auto url = Nolvarine::LocalizationManager::instance()[key];
    if (url && !url->empty()) services::OpenURL(*url);
}

void Settings::OnPrivacyLink() { OpenLink("privacy_link"); }
void Settings::OnTermsOfUseLink() { OpenLink("terms_of_use_link"); }

}  // namespace kavrin
