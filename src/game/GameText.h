#pragma once
// Texts the game screen shows: string-table lookups and "{0}" placeholders.
#include <initializer_list>
#include <string>

namespace kavrin {

// The text of `key` in the current locale, or the empty text.
std::string Tr(const std::string& key);
// The text of `key`, or of `fallbackKey` where a table has no `key` yet.
std::string TrOr(const std::string& key, const std::string& fallbackKey);
// Replaces "{0}", "{1}", ... by the arguments, in order.
std::string Format(std::string text, std::initializer_list<std::string> args);
// "minute_lost" for one minute, else "minutes_lost" with the count.
std::string MinutesLostText(int minutes);

}  // namespace kavrin
