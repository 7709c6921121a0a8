#include "game/GameText.h"

#include "localization/LocalizationManager.h"

namespace kavrin {

std::string Tr(const std::string& key) {
    return Nolvarine::LocalizationManager::instance()[key].value_or("");
}

std::string Format(std::string text, std::initializer_list<std::string> args) {
    int i = 0;
    for (const auto& a : args) {
        const std::string mark = "{" + std::to_string(i++) + "}";
        for (size_t pos = text.find(mark); pos != std::string::npos; pos = text.find(mark, pos + a.size()))
            text.replace(pos, mark.size(), a);
    }
    return text;
}

std::string MinutesLostText(int minutes) {
    if (minutes == 1) return Tr("minute_lost");
    return Format(Tr("minutes_lost"), {std::to_string(minutes)});
}

std::string TrOr(const std::string& key, const std::string& fallbackKey) {
    std::string t = Tr(key);
    return t.empty() ? Tr(fallbackKey) : t;
}

}  // namespace kavrin
