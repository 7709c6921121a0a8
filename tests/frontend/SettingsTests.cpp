// The settings panel: start language, flags, switches and their keys,
// sections, links, opening and closing.
#include <cstdlib>
#include <memory>

#include "FrontFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyScope.h"
#include "engine/ui/Look.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "frontend/LanguageSelector.h"
#include "frontend/Menu.h"
#include "frontend/Settings.h"
#include "localization/LocaleGlobals.h"
#include "localization/LocalizationManager.h"
#include "platform/Platform.h"

using namespace fronttest;
using kavrin::Settings;

namespace {

// Each test sets stored keys, the device language or the push service before StartApp(), because
// the expectations are about what the panel picks up while it starts. Restart() ends one run so
// that StartApp() can begin the next, and what a later run finds must come from the preferences.
// Ask settings() again after a restart instead of keeping the pointer from the earlier run.
class SettingsTest : public FrontTest {};

std::string Locale() { return Nolvarine::LocaleGlobals::locale(); }

// The flag on the language button, by the picture it shows.
std::shared_ptr<engine::Sprite> FlagShown(Settings* s) { return s->buttonLanguage->image()->sprite; }
// Works backwards from the picture to its name: loads each candidate flag and returns the first
// that matches the one shown. A missing picture or an unlisted flag gives "?", so a comparison
// with a real flag name fails instead of crashing.
std::string FlagName(Settings* s) {
    auto shown = FlagShown(s);
    for (const char* flag : {"English", "American", "French", "Portuguese", "Brazilian"}) {
        auto sp = engine::Sprite::Load(std::string("Flags/") + flag);
        // Compares size and name, not pointers, so the match doesn't depend on both sides holding
        // the same sprite object. Both textures must be there first.
        if (shown && sp && sp->texture && shown->texture && sp->size() == shown->size() && sp->name == shown->name)
            return flag;
    }
    return "?";
}

TEST_F(SettingsTest, StartLanguageFromTheDeviceWithTheBrazilianRuleAndTheEnglishFallback) {
    // A null `stored` means the key is left unset and the device language decides.
    struct Case { const char* device; const char* stored; const char* expected; };
    const Case cases[] = {
        {"pt_BR.UTF-8", nullptr, "Brazilian"},
        {"pt_PT.UTF-8", nullptr, "Portuguese"},
        {"pt_Latn_BR.UTF-8", nullptr, "Portuguese"},  // three parts: not the Brazil rule
        {"pt_BR.UTF-8", "Portuguese", "Portuguese"},  // a stored choice rules
        {"fr_FR.UTF-8", nullptr, "French"},
        {"pl_PL.UTF-8", nullptr, "English"},          // accepted, but its button is hidden
        {"ja_JP.UTF-8", nullptr, "English"},          // not offered at all
    };
    for (const Case& c : cases) {
        Restart();
        // The start writes its choice to "locale", as the last check of this loop shows. Without
        // this wipe the "Brazilian" saved by the first row would count as a stored choice in the
        // second, and pt_PT would never be tried.
        engine::Prefs::DeleteAll();
        setenv("LC_ALL", c.device, 1);
        if (c.stored) engine::Prefs::SetString("locale", c.stored);
        ASSERT_NE(StartApp(), nullptr);
        EXPECT_EQ(Locale(), c.expected) << c.device;
        // The fallback is stored as well: ja_JP leaves "English" in the key, not an empty value.
        EXPECT_EQ(engine::Prefs::GetString("locale"), c.expected) << c.device;
    }
}

// American is not a locale of its own. The choice is split in two: "locale" holds English and
// "englishFlag" holds which flag to draw, so a restart has to read both keys to show the same
// button.
TEST_F(SettingsTest, AmericanFlagIsEnglishTextsAndSurvivesARestart) {
    ASSERT_NE(StartApp(), nullptr);
    Settings* s = settings();
    EXPECT_EQ(FlagName(s), "English");
    s->SetLanguage("American", false);
    EXPECT_EQ(Locale(), "English");
    EXPECT_EQ(engine::Prefs::GetString("englishFlag"), "American");
    EXPECT_EQ(FlagName(s), "American");

    Restart();
    ASSERT_NE(StartApp(), nullptr);
    EXPECT_EQ(Locale(), "English");
    EXPECT_EQ(FlagName(settings()), "American");
    // The locale is English before and after this call, so only the flag key can tell the two
    // choices apart. A shortcut that skips the work when the locale is unchanged would leave the
    // American flag up.
    settings()->SetLanguage("English", false);
    EXPECT_EQ(engine::Prefs::GetString("englishFlag"), "English");
    EXPECT_EQ(FlagName(settings()), "English");
}

TEST_F(SettingsTest, ChoosingALanguageInTheListLoadsItsTableAndClosesTheList) {
    ASSERT_NE(StartApp(), nullptr);
    Settings* s = settings();
    input.Click(s->buttonSettings->gameObject());
    ASSERT_TRUE(input.Click(s->buttonLanguage->gameObject()));
    EXPECT_TRUE(s->languageSelector->activeSelf());
    engine::GameObject* french = nullptr;
    for (auto* bt : s->languageScroll->GetComponentsInChildren<engine::Button>(true))
        if (bt->gameObject()->name == "French") french = bt->gameObject();
    ASSERT_NE(french, nullptr);
    ASSERT_TRUE(input.Click(french));
    EXPECT_EQ(Locale(), "French");
    // Reads a text from the table, since the locale name alone could change without the table
    // being loaded. A missing key becomes an empty string and fails the comparison.
    EXPECT_EQ(Nolvarine::LocalizationManager::instance()["ui_music"].value_or(""), "music French");
    EXPECT_FALSE(s->languageSelector->activeSelf());
    EXPECT_EQ(FlagName(s), "French");
}

// Chinese texts need the Chinese face: choosing either Chinese brings it as
// the text fallback, any other language lets it go.
TEST_F(SettingsTest, ChineseLanguagesBringTheChineseFace) {
    ASSERT_NE(StartApp(), nullptr);
    Settings* s = settings();
    struct Case { const char* language; bool chineseFace; };
    // The order matters: each row must undo the one before. Chinese brings the face, French has to
    // drop it, ChineseT has to bring it back and Russian has to drop it again.
    const Case cases[] = {{"Chinese", true}, {"French", false}, {"ChineseT", true}, {"Russian", false}};
    for (const Case& c : cases) {
        s->SetLanguage(c.language, false);
        EXPECT_EQ(Locale(), c.language);
        auto face = engine::Font::Fallback();
        EXPECT_EQ(face != nullptr, c.chineseFace) << c.language;
        if (face) {
            EXPECT_EQ(face->name, "Fonts/NotoSansCJK-Subset");
        }
    }
}

// The list reopens at its top with the language in use marked; the
// keyboard alone closes it, chooses in it and closes the panel.
TEST_F(SettingsTest, TheLanguageListReopensAtTheTopMarksTheCurrentOneAndKeysWorkIt) {
    ASSERT_NE(StartApp(), nullptr);
    Settings* s = settings();
    input.Click(s->buttonSettings->gameObject());
    ASSERT_TRUE(input.Click(s->buttonLanguage->gameObject()));
    auto* scroll = s->languageScroll->GetComponent<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // Gathers the name of each button whose mark is active, afresh on every call. Comparing the
    // whole list with a single name also catches an old mark left on beside the new one.
    auto marked = [s] {
        std::vector<std::string> out;
        for (auto* bt : s->languageScroll->GetComponentsInChildren<engine::Button>(true))
            if (auto* m = bt->transform()->Find(kavrin::LanguageSelector::kCurrentMark); m && m->gameObject()->activeSelf())
                out.push_back(bt->gameObject()->name);
        return out;
    };
    EXPECT_EQ(marked(), std::vector<std::string>{"English"});
    scroll->SetVerticalNormalizedPosition(0);  // scrolled down to the end
    input.PressKey(engine::KeyCode::Escape);
    EXPECT_FALSE(s->languageSelector->activeSelf()) << "Escape closes the list first";
    EXPECT_TRUE(s->IsOpen()) << "and leaves the panel open";
    ASSERT_TRUE(input.Click(s->buttonLanguage->gameObject()));
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3f) << "reopened at the top, English in view";

    // Tab to the third language button (English, English (US), French), Enter.
    for (int i = 0; i < 4; ++i) input.PressKey(engine::KeyCode::Tab);  // the close button comes first
    // The four presses land on the close button, English, English (US) and French in turn. A
    // language placed before French in the list would need one more press.
    ASSERT_NE(engine::KeyScope::focused(), nullptr);
    EXPECT_EQ(engine::KeyScope::focused()->gameObject()->name, "French");
    input.PressKey(engine::KeyCode::Return);
    EXPECT_EQ(Locale(), "French");
    EXPECT_FALSE(s->languageSelector->activeSelf());
    ASSERT_TRUE(input.Click(s->buttonLanguage->gameObject()));
    EXPECT_EQ(marked(), std::vector<std::string>{"French"});
    ASSERT_NE(s->languageSelector->GetComponentInChildren<engine::Button>(), nullptr);
    engine::Transform* close = s->languageSelector->transform()->Find("Frame/Close");
    ASSERT_NE(close, nullptr) << "the list has its own close button";
    ASSERT_TRUE(input.Click(close->gameObject()));
    EXPECT_FALSE(s->languageSelector->activeSelf());
    // The list is already closed here, so this Escape falls to the panel. It must be used up there
    // and not also ask the application to quit.
    input.PressKey(engine::KeyCode::Escape);
    EXPECT_FALSE(s->IsOpen());
    EXPECT_FALSE(engine::Application::quitRequested) << "one level at a time";
}

// A device with a push service, whose system answers `permission`.
template <kavrin::platform::PushPermission permission>
struct DevicePush : kavrin::platform::DesktopPushNotifications {
    kavrin::platform::PushPermission GetPermissionStatus() const override { return permission; }
    // Reporting a service makes the panel build its notification section, so the permission alone
    // decides how the switch stands.
    bool IsAvailable() const override { return true; }
};

TEST_F(SettingsTest, NotificationSwitchIsOnOnlyWhenTheSystemAllowsIt) {
    engine::Prefs::SetInt("notif", 1);
    kavrin::platform::Platform::SetPush(std::make_unique<DevicePush<kavrin::platform::PushPermission::Denied>>());
    ASSERT_NE(StartApp(), nullptr);
    ASSERT_NE(settings()->toggleNotif, nullptr);
    EXPECT_FALSE(settings()->toggleNotif->isOn());
    EXPECT_EQ(engine::Prefs::GetInt("notif", 0), 1);  // the players' wish is kept for later

    Restart();
    // "notif" is still 1 from the first run, so only the system's answer differs now: the same
    // wish shows off when denied and on when authorized.
    kavrin::platform::Platform::SetPush(std::make_unique<DevicePush<kavrin::platform::PushPermission::Authorized>>());
    ASSERT_NE(StartApp(), nullptr);
    Settings* s = settings();
    EXPECT_TRUE(s->toggleNotif->isOn());
    s->OnButtonSettings();
    backend.Step();
    ASSERT_TRUE(input.Click(s->toggleNotif->gameObject()));
    // The default of 1 is the opposite of the expected 0, so a click that wrote nothing would fail
    // here.
    EXPECT_EQ(engine::Prefs::GetInt("notif", 1), 0);
    EXPECT_FALSE(kavrin::platform::Platform::push().IsSubscribed());
}

// The looks: a press on a text size or the contrast switch changes how
// every screen is drawn at once, is kept, and comes back after a restart;
// the chosen size is marked by more than its colour.
TEST_F(SettingsTest, TextSizeAndContrastApplyAtOnceAndAreKept) {
    ASSERT_NE(StartApp(), nullptr);
    Settings* s = settings();
    ASSERT_EQ(s->textSizeButtons.size(), 3u);
    ASSERT_TRUE(s->toggleContrast);
    EXPECT_FLOAT_EQ(engine::look::TextScale(), 1);
    auto marked = [s](size_t i) { return s->textSizeButtons[i]->transform()->Find("Chosen")->gameObject()->activeSelf(); };
    EXPECT_TRUE(marked(0));
    s->OnButtonSettings();
    backend.Step();
    ASSERT_TRUE(input.Click(s->textSizeButtons[2].get()));
    EXPECT_FLOAT_EQ(engine::look::TextScale(), 1.6f);
    EXPECT_EQ(engine::Prefs::GetInt("text_scale"), 160);
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(marked(0));
    ASSERT_TRUE(input.Click(s->toggleContrast->gameObject()));
    EXPECT_TRUE(engine::look::HighContrast());
    EXPECT_EQ(engine::Prefs::GetInt("high_contrast"), 1);

    Restart();
    engine::look::Set(1, false);  // a new process starts in the plain look
    ASSERT_NE(StartApp(), nullptr);
    EXPECT_FLOAT_EQ(engine::look::TextScale(), 1.6f);
    EXPECT_TRUE(engine::look::HighContrast());
    EXPECT_TRUE(settings()->toggleContrast->isOn());
    // A stored size the settings do not offer reads as the plain size.
    engine::Prefs::SetInt("text_scale", 250);
    Settings::ApplyStoredLook();
    EXPECT_FLOAT_EQ(engine::look::TextScale(), 1);
    engine::look::Set(1, false);
}

// A desktop has no push service: a switch there could only ever show off.
TEST_F(SettingsTest, WithoutAPushServiceTheNotificationSectionIsLeftOut) {
    ASSERT_NE(StartApp(), nullptr);
    // The section is absent, not just hidden, so code that uses these pointers has to allow for
    // null.
    EXPECT_EQ(settings()->toggleNotif, nullptr);
    EXPECT_EQ(settings()->notifSection, nullptr);
    EXPECT_EQ(engine::GameObject::Find("NotifSection"), nullptr);
}

TEST_F(SettingsTest, SwitchesStartFromTheirKeysPersistAndTellTheGame) {
    engine::Prefs::SetInt("timer", 0);
    engine::Prefs::SetInt("hidden_auto", 7);  // anything but 1 is off
    ASSERT_NE(StartApp(), nullptr);
    Settings* s = settings();
    EXPECT_FLOAT_EQ(s->sliderMusic->value(), 100);
    EXPECT_FALSE(s->toggleTimer->isOn());
    EXPECT_FALSE(s->toggleHidden->isOn());
    EXPECT_FALSE(Settings::IsTimerOn());
    EXPECT_FALSE(Settings::IsHiddenAuto());

    std::vector<std::string> told;
    s->onTimerChanged = [&](bool on) { told.push_back(std::string("timer ") + (on ? "on" : "off")); };
    s->onHiddenAutoChanged = [&](bool on) { told.push_back(std::string("hidden ") + (on ? "on" : "off")); };
    s->OnButtonSettings();
    backend.Step();
    ASSERT_TRUE(input.Click(s->toggleTimer->gameObject()));
    ASSERT_TRUE(input.Click(s->toggleHidden->gameObject()));
    EXPECT_EQ(told, (std::vector<std::string>{"timer on", "hidden on"}));
    EXPECT_EQ(engine::Prefs::GetInt("timer", 0), 1);
    EXPECT_EQ(engine::Prefs::GetInt("hidden_auto", 0), 1);

    // A disabled section is dimmed and ignores touches.
    s->EnableHiddenControl(false);
    EXPECT_FLOAT_EQ(s->hiddenSection->alpha, 0.4f);
    input.Click(s->toggleHidden->gameObject());
    EXPECT_TRUE(s->toggleHidden->isOn());
    s->EnableHiddenControl(true);
    EXPECT_FLOAT_EQ(s->hiddenSection->alpha, 1);
}

TEST_F(SettingsTest, TheGearOpensThePanelAndPressedAgainClosesIt) {
    ASSERT_NE(StartApp(), nullptr);
    Settings* s = settings();
    EXPECT_FALSE(s->IsOpen());
    ASSERT_TRUE(input.Click(s->buttonSettings->gameObject()));
    EXPECT_TRUE(s->IsOpen());
    // The copy must exist once the panel is open; the checks below dereference it.
    ASSERT_TRUE(s->_buttonClone);
    EXPECT_TRUE(s->_buttonClone->activeSelf());
    // The copy of the gear lies above the shade, where the gear is.
    ASSERT_TRUE(input.Click(s->_buttonClone.get()));
    EXPECT_FALSE(s->IsOpen());
    EXPECT_FALSE(s->_buttonClone->activeSelf());
    EXPECT_FALSE(s->background->gameObject()->activeSelf());
}

TEST_F(SettingsTest, PrivacyLinkOpensTheAddressOfTheCurrentLanguage) {
    std::vector<std::string> opened;
    // Records the address instead of opening it. Both links are pressed before the comparison, so
    // one entry proves that privacy opened once and terms not at all.
    engine::Application::openUrlHandler = [&](const std::string& url) { opened.push_back(url); };
    engine::Prefs::SetString("locale", "French");
    ASSERT_NE(StartApp(), nullptr);
    settings()->OnPrivacyLink();
    settings()->OnTermsOfUseLink();  // no address in the table: nothing opens
    // The handler is static and refers to the local `opened`, so it has to be cleared before this
    // test returns, or a later link would write to a dead vector.
    engine::Application::openUrlHandler = nullptr;
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/French/privacy"}));
}

}  // namespace
