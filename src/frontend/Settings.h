#pragma once
// The settings panel, present in the menu and in the game screen: music,
// countdown display, automatic hidden-object reminders, notifications and the
// language. It owns the persisted switches; the menu and the game controller
// read them through the static queries.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class ScrollRect;
class Slider;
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
    // Captions of the story sounds (on unless switched off).
    static bool CaptionsOn();
    // The look: the text scale in percent (100, 130 or 160) and high contrast.
    static int TextSizePercent();
    static bool HighContrastOn();
    // Draws every screen in the stored look (each scene's settings do it as
    // they start; the program at its start).
    static void ApplyStoredLook();
    // The very first run takes the text size nearest the desktop's own text
    // scale (1.3 is 130 %); from then on the players' choice stands.
    static void FollowDesktopTextScale(float desktopScale);

    // Preference keys.
    static constexpr const char* kMusic = "music";
    static constexpr const char* kTimer = "timer";
    static constexpr const char* kHiddenAuto = "hidden_auto";
    static constexpr const char* kNotif = "notif";
    static constexpr const char* kEnglishFlag = "englishFlag";
    static constexpr const char* kCaptions = "captions";
    static constexpr const char* kTextScale = "text_scale";
    static constexpr const char* kHighContrast = "high_contrast";
    static constexpr int kTextSizes[] = {100, 130, 160};

    // Wired by the scene builder; every one may be missing.
    engine::Ref<engine::Button> buttonSettings;
    engine::Ref<engine::CanvasGroup> background;
    engine::Ref<engine::GameObject> dialog;
    engine::Ref<engine::Toggle> toggleMusic;
    engine::Ref<engine::Toggle> toggleTimer;
    engine::Ref<engine::Toggle> toggleHidden;
    engine::Ref<engine::Toggle> toggleNotif;
    // The three volumes, in percent: the music (0 is the old switch's off),
    // the story sounds, the interface sounds.
    engine::Ref<engine::Slider> sliderMusic;
    engine::Ref<engine::Slider> sliderStory;
    engine::Ref<engine::Slider> sliderInterface;
    engine::Ref<engine::Toggle> toggleCaptions;
    // One button for each text size, in kTextSizes' order; the chosen one is marked.
    std::vector<engine::Ref<engine::Button>> textSizeButtons;
    engine::Ref<engine::Toggle> toggleContrast;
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
    void OnToggleCaptions(bool isOn);
    void OnTextSize(int percent);
    void OnToggleContrast(bool isOn);
    // Slider handlers (percent); each is heard at once.
    void OnMusicVolume(float percent);
    void OnStoryVolume(float percent);
    void OnInterfaceVolume(float percent);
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
    void MarkTextSize();
    void HandleSwitch(const char* key, bool isOn);
    void EnableSection(engine::CanvasGroup* section, bool enable);
    void ShowLanguageList(bool show);
    // Scrolls the list so that its item of that name stands in the middle of its view.
    static void ScrollToCentre(engine::ScrollRect* scroll, const std::string& name);
    void OpenLink(const char* key);
    void MakeButtonClone();
};

}  // namespace kavrin
