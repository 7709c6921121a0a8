/*
 * Looks up, fills in and splits the short strings the panels show, and passes sound names on to
 * the sound bank; no function here keeps state between calls.
 */
#include "game/PanelText.h"

#include "localization/LocalizationManager.h"
#include "media/SoundBank.h"

namespace kavrin::panel_text {

std::string Lookup(const std::string& key) {
    return Nolvarine::LocalizationManager::instance()[key].value_or("");
}

std::string Format(const std::string& pattern, const std::string& a0, const std::string& a1, const std::string& a2) {
    std::string out;
    out.reserve(pattern.size() + a0.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Only a whole "{0}" to "{2}" is replaced; "{3}" or a brace near the end is copied as it
        // is. Inserted text is not searched again, so an argument may itself contain "{1}".
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
            pattern[i + 1] <= '2') {
            int n = pattern[i + 1] - '0';
            out += n == 0 ? a0 : n == 1 ? a1 : a2;
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::vector<std::string> SplitCards(const std::string& cards) {
    std::vector<std::string> out;
    if (cards.empty()) return out;
    size_t start = 0;
    while (true) {
        size_t comma = cards.find(',', start);
        out.push_back(cards.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        // "12,,7" gives "12", "" and "7", and a trailing comma gives a final empty entry.
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

void PlayInterfaceSound(const std::string& name) { SoundBank::Play(name); }

}  // namespace kavrin::panel_text
