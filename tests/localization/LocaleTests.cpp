// Choosing the current locale: preference, device language, fall-backs, and
// the refresh of localized components.
#include "LocalizationFixture.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "localization/ILocalizedText.h"
#include "localization/LocaleInfos.h"
#include "localization/LocalizedTextBase.h"

using Nolvarine::LocaleGlobals;

namespace {

using Locale = LocalizationTest;

// LC_ALL wins over LANG, and anything after "." or "@" is dropped. The region matters where it
// changes the language, as with zh_TW and zh_CN. An unknown language still keeps its full locale
// ("xx_YY"), while "C" or no setting gives an empty one.
TEST_F(Locale, DeviceLanguageFromTheEnvironment) {
    struct Case { const char* lcAll; const char* lang; const char* language; const char* full; };
    const Case cases[] = {
        {nullptr, "fr_FR.UTF-8", "French", "fr_FR"},
        {nullptr, "de_DE@euro", "German", "de_DE"},
        {nullptr, "pt_BR.UTF-8", "Portuguese", "pt_BR"},
        {nullptr, "zh_TW.UTF-8", "ChineseTraditional", "zh_TW"},
        {nullptr, "zh_CN.UTF-8", "ChineseSimplified", "zh_CN"},
        {"nl_NL.UTF-8", "fr_FR.UTF-8", "Dutch", "nl_NL"},
        {nullptr, "C", "Unknown", ""},
        {nullptr, "xx_YY", "Unknown", "xx_YY"},
        {nullptr, nullptr, "Unknown", ""},
    };
    for (const Case& c : cases) {
        SetDeviceLocale(c.lang);
        // Set after SetDeviceLocale, which is relied on to clear it: the rows after the Dutch one
        // expect LANG to count again.
        if (c.lcAll) ::setenv("LC_ALL", c.lcAll, 1);
        EXPECT_EQ(LocaleGlobals::GetDeviceLanguage(), c.language) << (c.lang ? c.lang : "(none)");
        EXPECT_EQ(LocaleGlobals::GetDeviceFullLocale(), c.full) << (c.lang ? c.lang : "(none)");
    }
}

TEST_F(Locale, TheAppsLocaleSettings) {
    // The whole list is compared, order included. These are the app's own names, and they differ
    // in part from the device's: a device says "ChineseSimplified" where the app has "Chinese".
    EXPECT_EQ(LocaleGlobals::languages(),
              (std::vector<std::string>{"English", "French", "German", "Dutch", "Russian", "Portuguese", "Brazilian",
                                        "Chinese", "ChineseT", "Polish"}));
    EXPECT_EQ(LocaleGlobals::defaultLocale(), "English");
    EXPECT_EQ(LocaleGlobals::translatorLocale(), "French");
    ASSERT_NE(Nolvarine::LocaleInfos::instance(), nullptr);
    EXPECT_EQ(Nolvarine::LocaleInfos::instance(), Nolvarine::LocaleInfos::instance()) << "read once and kept";
    EXPECT_EQ(Nolvarine::LocaleInfos::instance()->patchVersion, "1.0");
}

TEST_F(Locale, ATemplateWithoutTheRecordGivesTheBuiltInFallBacks) {
    // Puts a bare object in place of the settings record, so there is nothing to read and the
    // built-in values apply. Default and translator are then the other way round from the app's
    // settings.
    engine::Resources::RegisterTemplate("LocaleInfos", [](engine::Transform* parent) {
        return engine::GameObject::Create("Empty", parent);
    });
    EXPECT_EQ(LocaleGlobals::languages(), (std::vector<std::string>{"English", "French"}));
    EXPECT_EQ(LocaleGlobals::defaultLocale(), "French");
    EXPECT_EQ(LocaleGlobals::translatorLocale(), "English");
    // Restores the real template. The failed read must not have been remembered, or the defaults
    // would stay French.
    engine::Resources::RegisterTemplate("LocaleInfos", &Nolvarine::LocaleInfos::BuildTemplate);
    EXPECT_EQ(LocaleGlobals::defaultLocale(), "English") << "read again once a record exists";
}

TEST_F(Locale, ReadingChoosesOnceAndPersistsNothing) {
    struct Case { const char* device; const char* persisted; const char* expected; };
    // The zh_CN row ends in English because the device's name for the language,
    // "ChineseSimplified", is not among the accepted names.
    const Case cases[] = {
        {"fr_FR.UTF-8", nullptr, "French"},
        {"ja_JP.UTF-8", nullptr, "English"},   // not accepted: the default locale
        {"zh_CN.UTF-8", nullptr, "English"},
        {"fr_FR.UTF-8", "German", "German"},   // the preference comes first
        {"fr_FR.UTF-8", "Klingon", "English"},
        {"fr_FR.UTF-8", "french", "English"},  // names are exact
    };
    for (const Case& c : cases) {
        // Both the stored preference and the cached choice have to go, since the end of the
        // previous row leaves "Dutch" stored and a locale cached.
        engine::Prefs::DeleteAll();
        LocaleGlobals::ResetCachedLocale();
        SetDeviceLocale(c.device);
        if (c.persisted) engine::Prefs::SetString("locale", c.persisted);
        EXPECT_EQ(LocaleGlobals::locale(), c.expected) << c.device << " / " << (c.persisted ? c.persisted : "-");
        if (!c.persisted) {
            EXPECT_FALSE(engine::Prefs::HasKey("locale")) << "first start persists nothing";
        }
        // Changes both sources after the first read. The answer has to stay the same, which shows
        // that it comes from the cache.
        SetDeviceLocale("de_DE.UTF-8");
        engine::Prefs::SetString("locale", "Dutch");
        EXPECT_EQ(LocaleGlobals::locale(), c.expected) << "read once per process";
    }
}

// An unknown name neither keeps the earlier Dutch nor gets stored itself: English becomes current
// and is also what the preference holds.
TEST_F(Locale, SettingAnUnknownLocaleMakesEnglishCurrent) {
    LocaleGlobals::SetLocale("Dutch");
    EXPECT_EQ(LocaleGlobals::locale(), "Dutch");
    EXPECT_EQ(engine::Prefs::GetString("locale"), "Dutch");
    LocaleGlobals::SetLocale("Italian");
    EXPECT_EQ(LocaleGlobals::locale(), "English");
    EXPECT_EQ(engine::Prefs::GetString("locale"), "English");
}

// Records what a localized component would show.
class ShownText : public Nolvarine::LocalizedTextBase {
public:
    // One entry per SetText call: the last is what stands on screen, and an empty list means the
    // component was not refreshed.
    std::vector<std::string> shown;
    void SetText(const std::string& text) override { shown.push_back(text); }
};

ShownText* MakeText(const std::string& key, bool active = true, const std::string& original = "",
                    const std::string& translator = "") {
    auto* go = engine::GameObject::Create("Text " + key);
    go->SetActive(false);  // fields first, then creation, as a template would
    auto* t = go->AddComponent<ShownText>();
    t->initialID = key;
    t->originalText = original;
    t->translatorText = translator;
    // Becoming active is what makes the component show its first text. With `active` false it
    // stays silent until the test switches it on.
    go->SetActive(active);
    return t;
}

// A component whose refresh destroys others (a list rebuilt for the new
// language): the destroyed ones are not refreshed, the rest are.
class Rebuilder : public engine::Behaviour, public Nolvarine::ILocalizedText {
public:
    std::vector<engine::Ref<engine::GameObject>> victims;
    // Points to the test's own list and has to be set before the first change of locale, which
    // writes through it.
    std::vector<std::string>* log = nullptr;
    std::vector<Nolvarine::LocalizationManager::Text> GetTexts() override { return {}; }
    void OnLocaleChanged() override {
        log->push_back(gameObject()->name);
        // The object is destroyed at once, while the refresh is still going through the
        // components. The Ref is tested first because it turns empty when its object is gone.
        for (auto& v : victims)
            if (v) engine::Object::DestroyImmediate(v.get());
    }
    // This component has no text of its own; it takes part for the sake of the notification.
    bool useThisText() const override { return false; }
    void SetUseThisText(bool) override {}
};

// First destroys Doomed before its turn comes. The log shows that the refresh passes over the dead
// entry and still reaches Last.
TEST_F(Locale, ARefreshThatDestroysOtherTextsSkipsThem) {
    std::vector<std::string> log;
    auto make = [&](const char* name) {
        auto* go = engine::GameObject::Create(name);
        auto* r = go->AddComponent<Rebuilder>();
        r->log = &log;
        return r;
    };
    Rebuilder* first = make("First");
    Rebuilder* doomed = make("Doomed");
    make("Last");
    first->victims.emplace_back(doomed->gameObject());
    LocaleGlobals::SetLocale("French");
    EXPECT_EQ(log, (std::vector<std::string>{"First", "Last"}));
}

// The table of the current locale comes first. For a missing key, English shows the original text
// and French the translator's text; any other locale, or an empty original, gives the marker with
// the key in lower case. An empty key shows nothing, even with built-in texts at hand.
TEST_F(Locale, TextComponentsShowTextsBuiltInTextsOrMarkers) {
    Add(R"({"language":"English","localizations":{"ok":"OK {0}"}})");
    Add(R"({"language":"French","localizations":{"ok":"D'accord {0}"}})");
    // An empty table: German is loaded, yet every key is missing from it, and it is neither the
    // default nor the translator locale.
    Add(R"({"language":"German","localizations":{}})");
    struct Case { const char* locale; const char* key; const char* original; const char* translator; const char* shown; };
    const Case cases[] = {
        {"English", "ok", "", "", "OK {0}"},
        {"French", "ok", "", "", "D'accord {0}"},
        {"English", "", "x", "y", ""},
        {"English", "Missing_Key", "Built in", "Traduit", "Built in"},   // default locale
        {"French", "Missing_Key", "Built in", "Traduit", "Traduit"},     // translator locale
        {"German", "Missing_Key", "Built in", "Traduit", "??missing_key??"},
        {"English", "Missing_Key", "", "Traduit", "??missing_key??"},
    };
    for (const Case& c : cases) {
        LocaleGlobals::SetLocale(c.locale);
        ShownText* t = MakeText(c.key, true, c.original, c.translator);
        ASSERT_FALSE(t->shown.empty());
        EXPECT_EQ(t->shown.back(), c.shown) << c.locale << " " << c.key;
    }
}

// Follows one component through key and locale changes, beside an inactive one that has to catch
// up later.
TEST_F(Locale, TextComponentsFollowTheirKeyAndTheLocale) {
    Add(R"({"language":"English","localizations":{"ok":"OK","no":"No"}})");
    Add(R"({"language":"French","localizations":{"ok":"D'accord"}})");
    LocaleGlobals::SetLocale("English");
    ShownText* t = MakeText("ok");
    ShownText* hidden = MakeText("ok", false);
    // Given to `t` alone, so brackets are expected in its texts and not in those of `hidden`.
    t->formatHandler = [](const std::string& s) { return "[" + s + "]"; };

    t->SetID("no");
    EXPECT_EQ(t->shown.back(), "[No]");
    // French has no "no", so a marker appears. It names "ok", the key the component was made with,
    // although French does have a text for that one.
    LocaleGlobals::SetLocale("French");
    EXPECT_EQ(t->shown.back(), "[??ok??]") << "the marker names the initial key";
    t->SetID("ok");
    EXPECT_EQ(t->shown.back(), "[D'accord]");
    EXPECT_TRUE(hidden->shown.empty()) << "inactive components are not refreshed";
    // The locale changed while this component was off; on waking it shows the French text, so the
    // missed refresh is made good.
    hidden->gameObject()->SetActive(true);
    EXPECT_EQ(hidden->shown.back(), "D'accord");
    t->SetID("");
    EXPECT_EQ(t->shown.back(), "") << "an empty key shows nothing, unformatted";
    ASSERT_EQ(t->GetTexts().size(), 1u);
    // SetID leaves the initial key alone: after "no", "ok" and "" it is still the first one.
    EXPECT_EQ(t->GetTexts()[0].initialID, "ok");
}

// Here the object is active when the component is added, so the key is still empty at that moment.
// It is set before the first frame, and that frame has to pick it up.
TEST_F(Locale, KeyGivenAfterTheComponentWasAddedIsTakenAtStart) {
    Add(R"({"language":"English","localizations":{"ok":"OK"}})");
    LocaleGlobals::SetLocale("English");
    auto* go = engine::GameObject::Create("Late");
    auto* t = go->AddComponent<ShownText>();
    t->initialID = "ok";
    engine::Engine::Get().Frame(1.0f / 60);
    ASSERT_FALSE(t->shown.empty());
    EXPECT_EQ(t->shown.back(), "OK");
}

}  // namespace
