#pragma once
// Filling a string-table text: "{0}", "{1}", ... stand for the arguments.
#include <initializer_list>
#include <string>
#include <vector>

namespace Nolvarine {

// Replaces every "{N}" of `pattern` by the N-th argument in one pass over
// the pattern: what an argument brings ("{1}" typed into a name) is never
// read as a placeholder again. A "{N}" without its argument stays as written.
std::string FormatText(const std::string& pattern, const std::vector<std::string>& args);
std::string FormatText(const std::string& pattern, std::initializer_list<std::string> args);

}  // namespace Nolvarine
