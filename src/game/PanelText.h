#pragma once
// Small text helpers shared by the hint, event and victory panels.
#include <string>
#include <vector>

namespace kavrin::panel_text {

// The text of a string-table key in the current locale; empty when missing.
std::string Lookup(const std::string& key);
// Replaces "{0}", "{1}", "{2}" with the arguments given.
std::string Format(const std::string& pattern, const std::string& a0, const std::string& a1 = {},
                   const std::string& a2 = {});
// A card list split at every comma, entries kept as written (no trimming).
std::vector<std::string> SplitCards(const std::string& cards);
// A named interface sound ("click", "beep", "chime", "xilo", "boom").
void PlayInterfaceSound(const std::string& name);

}  // namespace kavrin::panel_text
