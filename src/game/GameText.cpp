/*
 * Looks up texts in the string tables and fills in their placeholders. A key the tables lack ends
 * as an empty text rather than an error, which is what lets TrOr notice it and try the other key.
 */
#include "game/GameText.h"

#include "game/TimeMode.h"
#include "localization/LocalizationManager.h"
#include "localization/TextFormat.h"

namespace kavrin {

std::string Tr(const std::string& key) {
    return Nolvarine::LocalizationManager::instance()[key].value_or("");
}

std::string Format(const std::string& text, std::initializer_list<std::string> args) {
    return Nolvarine::FormatText(text, args);
}

std::string MinutesLostText(double minutes) {
    if (minutes == 1) return Tr("minute_lost");
    return Format(Tr("minutes_lost"), {time_mode::MinutesNumber(minutes)});
}

std::string TrOr(const std::string& key, const std::string& fallbackKey) {
    std::string t = Tr(key);
    return t.empty() ? Tr(fallbackKey) : t;
}

std::vector<std::string> SplitCards(const std::string& cards) {
    std::vector<std::string> out;
    if (cards.empty()) return out;
    for (size_t start = 0;;) {
        // "A,,C" has commas at 1 and 2 and gives "A", "" and "C"; the last entry is the one with
        // no comma after it.
        const size_t comma = cards.find(',', start);
        out.push_back(cards.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

}  // namespace kavrin
