#pragma once
// The settings panel, present in the menu and in the game screen: music,
// countdown display, automatic hidden-object reminders, notifications and the
// language. It owns the persisted switches; the menu and the game controller
// read them through the static queries.
#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace engine {
class ScrollRect;
class Button;
class CanvasGroup;
class Toggle;
}  // namespace engine

namespace kavrin {

class Settings : public engine::Behaviour {
public:
    // Persisted switches: 1 is on, any other value is off; all default to on.
    static bool IsMusicOn();
    static bool IsTimerOn();
    static bool IsHiddenAuto();

    // Preference keys.
    static constexpr const char* kMusic = "music";
    static constexpr const char* kTimer = "timer";
    static constexpr const char* kHiddenAuto = "hidden_auto";
    static constexpr const char* kNotif = "notif";
    static constexpr const char* kEnglishFlag = "englishFlag";

    // Wired by the scene builder; every one may be missing.
    engine::Ref<engine::Button> buttonSettings;
    engine::Ref<engine::CanvasGroup> background;
    engine::Ref<engine::GameObject> dialog;
    engine::Ref<engine::Toggle> toggleMusic;
    engine::Ref<engine::Toggle> toggleTimer;
    engine::Ref<engine::Toggle> toggleHidden;
    engine::Ref<engine::Toggle> toggleNotif;
    // The players' consent to the playtest file (off until they switch it on).
    engine::Ref<engine::Toggle> toggleAnalytics;
    engine::Ref<engine::CanvasGroup> timerSection;
    engine::Ref<engine::CanvasGroup> hiddenSection;
    engine::Ref<engine::CanvasGroup> notifSection;
    engine::Ref<engine::CanvasGroup> languageSection;
    engine::Ref<engine::Button> buttonLanguage;     // shows the current flag
    engine::Ref<engine::GameObject> languageSelector;
    engine::Ref<engine::GameObject> languageScroll;  // holds the language buttons, named by locale

    // The game screen's controller listens here (set before the panel starts:
    // the stored switch states are applied at start and may call them).
    std::function<void(bool)> onMusicChanged;
    std::function<void(bool)> onTimerChanged;
    std::function<void(bool)> onHiddenAutoChanged;

    // Builds a copy of the settings button under a parent (the scene builder
    // sets it); the copy is drawn above the open dialog so that the gear
    // closes the panel again.
    std::function<engine::GameObject*(engine::Transform* parent)> buildButtonClone;

    // Chooses the start language, loads its string table and shows its flag.
    void Init();
    void SetLanguage(std::string language, bool fromSave);
    bool IsLocaleSupported(const std::string& locale) const;

    // Switch handlers (bound to the switches' value change).
    void OnToggleMusic(bool isOn);
    void OnToggleTimer(bool isOn);
    void OnToggleHiddenObjects(bool isOn);
    void OnToggleNotif(bool isOn);
    void OnToggleAnalytics(bool isOn);

    // Section enabling: a disabled section is dimmed and takes no touches.
    void EnableTimerControl(bool enable);
    void EnableHiddenControl(bool enable);
    void EnableNotifControl(bool enable);
    void EnableLanguageControl(bool enable);

    void OnButtonSettings();
    void OnCloseSettings();
    void OnButtonLanguage();
    void OnLanguageSelected();
    void OnCloseLanguageSelector();
    void OnPrivacyLink();
    void OnTermsOfUseLink();

    bool IsOpen() const;  // the dialog is shown

    void Start() override;

    bool _starting = true;
    float _disabledAlpha = 0.4f;
    engine::Ref<engine::GameObject> _buttonClone;

private:
    void ApplyStoredSwitches();
    void HandleSwitch(const char* key, bool isOn);
    void EnableSection(engine::CanvasGroup* section, bool enable);
    void ShowLanguageList(bool show);
    // Scrolls the list so that its item of that name stands in the middle of its view.
    static void ScrollToCentre(engine::ScrollRect* scroll, const std::string& name);
    void OpenLink(const char* key);
    void MakeButtonClone();
};

}  // namespace kavrin
