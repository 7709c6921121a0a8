#pragma once
// Where a record's message key is looked up. The records name their keys
// ("code_12", "hint_3_first"); the string tables, which sit above the
// records, say here that they answer for them while they exist. With no
// tables every key is missing, as it is with tables that lack it.
#include <functional>
#include <optional>
#include <string>

namespace kavrin {

using MessageSource = std::function<std::optional<std::string>(const std::string& key)>;

// Replaces the source; an empty one leaves every key missing.
void SetMessageSource(MessageSource source);

// The text of `key` in the current locale, nothing when it is missing.
std::optional<std::string> LookUpMessage(const std::string& key);

}  // namespace kavrin
