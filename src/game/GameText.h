#pragma once
// Texts the game screen, its panels and the machines show: string-table
// lookups, "{0}" placeholders and card lists.
#include <initializer_list>
#include <string>
#include <vector>

namespace kavrin {

// The text of `key` in the current locale, or the empty text.
std::string Tr(const std::string& key);
// The text of `key`, or of `fallbackKey` where a table has no `key` yet.
std::string TrOr(const std::string& key, const std::string& fallbackKey);
// Replaces "{0}", "{1}", ... by the arguments in one pass: an argument that
// holds "{1}" (a typed name, a folder) is shown as it is. A placeholder
// without its argument stays as written.
std::string Format(const std::string& text, std::initializer_list<std::string> args);
// "minute_lost" for one minute, else "minutes_lost" with the count (a
// relaxed game's 1.5 minutes read as the language writes them).
std::string MinutesLostText(double minutes);
// A card list split at every comma, its entries kept as written (never
// trimmed; "A,,C" has three, the empty list none).
std::vector<std::string> SplitCards(const std::string& cards);

}  // namespace kavrin
