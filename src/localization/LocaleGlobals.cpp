#include "LocaleGlobals.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "ILocalizedText.h"
#include "LocaleInfos.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"

namespace Nolvarine {

namespace {

std::optional<std::string> g_locale;  // cached for the whole process

bool Accepted(const std::string& name) {
    auto langs = LocaleGlobals::languages();
    return std::find(langs.begin(), langs.end(), name) != langs.end();
}

// The desktop's locale setting, with the usual precedence.
std::string EnvironmentLocale() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return v;
    }
    return {};
}

// "fr_FR.UTF-8@euro" -> "fr_FR"; "C" and "POSIX" name no language.
std::string StripCodeset(const std::string& raw) {
    std::string s = raw.substr(0, raw.find_first_of(".@"));
    if (s == "C" || s == "POSIX") return {};
    return s;
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Language code (ISO 639-1) to the English language name the app uses for
// locales. Chinese is split the way phones report it: Traditional for
// Taiwan, Hong Kong and Macau (or the Hant script), Simplified otherwise;
// neither is a locale name of the app, so such devices start in the default
// locale. Brazilian Portuguese reports "Portuguese"; the settings panel looks
// at the country part of GetDeviceFullLocale() for that.
struct LanguageName {
    const char* code;
    const char* name;
};
constexpr LanguageName kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},    {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},    {"nl", "Dutch"},      {"en", "English"},
    {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},   {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},     {"he", "Hebrew"},     {"hu", "Hungarian"}, {"is", "Icelandic"},  {"id", "Indonesian"},
    {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},    {"lv", "Latvian"},    {"lt", "Lithuanian"},
    {"nb", "Norwegian"}, {"nn", "Norwegian"},  {"no", "Norwegian"}, {"pl", "Polish"},     {"pt", "Portuguese"},
    {"ro", "Romanian"},  {"ru", "Russian"},    {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
    {"sk", "Slovak"},    {"sl", "Slovenian"},  {"es", "Spanish"},   {"sv", "Swedish"},    {"th", "Thai"},
    {"tr", "Turkish"},   {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
};

// Held by weak handles: a text's refresh may rebuild a list and destroy
// texts collected after it (a box view refilling its boxes).
void CollectLocalized(engine::GameObject* go, std::vector<engine::Ref<engine::Component>>& out) {
    if (!go->activeInHierarchy()) return;
    for (auto& c : go->components())
        if (dynamic_cast<ILocalizedText*>(c.get())) out.emplace_back(c.get());
    for (auto& child : go->children()) CollectLocalized(child.get(), out);
}

}  // namespace

std::string LocaleGlobals::locale() {
    if (g_locale) return *g_locale;
    std::string value = engine::Prefs::GetString("locale", GetDeviceLanguage());
    if (!Accepted(value)) value = defaultLocale();
    g_locale = value;
    return value;
}

void LocaleGlobals::SetLocale(const std::string& value) {
    g_locale = Accepted(value) ? value : std::string("English");
    engine::Prefs::SetString("locale", *g_locale);
    std::vector<engine::Ref<engine::Component>> texts;
    for (engine::Scene* scene : {engine::SceneManager::GetActiveScene(), engine::SceneManager::DontDestroyScene()})
        for (auto& root : scene->rootObjects()) CollectLocalized(root.get(), texts);
    for (auto& ref : texts) {
        engine::Component* c = ref.get();
        if (!c || c->IsDestroyRequested()) continue;
        if (auto* t = dynamic_cast<ILocalizedText*>(c)) t->OnLocaleChanged();
    }
}

std::vector<std::string> LocaleGlobals::languages() {
    if (LocaleInfos* infos = LocaleInfos::instance()) return infos->languages;
    return {"English", "French"};
}

std::string LocaleGlobals::defaultLocale() {
    if (LocaleInfos* infos = LocaleInfos::instance()) return infos->defaultLocale;
    return "French";
}

std::string LocaleGlobals::translatorLocale() {
    if (LocaleInfos* infos = LocaleInfos::instance()) return infos->translatorLocale;
    return "English";
}

std::string LocaleGlobals::GetDeviceFullLocale() { return StripCodeset(EnvironmentLocale()); }

std::string LocaleGlobals::GetDeviceLanguage() {
    std::string full = GetDeviceFullLocale();
    std::string code = Lower(full.substr(0, full.find('_')));
    if (code.empty()) return "Unknown";
    if (code == "zh") {
        std::string rest = full.size() > 3 ? full.substr(3) : std::string();
        bool traditional = rest == "TW" || rest == "HK" || rest == "MO" || full.find("Hant") != std::string::npos;
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    for (const LanguageName& l : kLanguages)
        if (code == l.code) return l.name;
    return "Unknown";
}

void LocaleGlobals::ResetCachedLocale() { g_locale.reset(); }

}  // namespace Nolvarine
