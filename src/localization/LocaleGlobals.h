#pragma once
// The current locale and the accepted locales (the toolkit's Globals locale
// properties). Locale names are English language names: "French", "English",
// "German", ..., plus "ChineseT" and "Brazilian". Comparisons are exact.
#include <string>
#include <vector>

namespace Nolvarine {

struct LocaleGlobals {
    // The current locale: read once per process from the preference "locale"
    // (default: the device language) and replaced by defaultLocale when not
    // accepted. Reading persists nothing.
    static std::string locale();
    // Caches and persists the value ("English" when it is not accepted), then
    // tells every active localized component of the loaded scenes. Add the
    // locale's table first.
    static void SetLocale(const std::string& value);

    static std::vector<std::string> languages();  // LocaleInfos, else {"English", "French"}
    static std::string defaultLocale();           // LocaleInfos, else "French"
    static std::string translatorLocale();        // LocaleInfos, else "English"

    // The device's locale as language_COUNTRY ("fr_FR"), possibly empty.
    static std::string GetDeviceFullLocale();
    // The device language as an English name ("French"; "Unknown" when the
    // device does not say or the language has no name here).
    static std::string GetDeviceLanguage();

    // Forgets the cached locale (a new process, for tests).
    static void ResetCachedLocale();
};

}  // namespace Nolvarine
