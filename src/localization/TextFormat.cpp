/*
 * Fills numbered placeholders such as {0} from a list of arguments in a single pass, so braces
 * inside an inserted argument are not expanded again.
 */
#include "localization/TextFormat.h"

namespace Nolvarine {

std::string FormatText(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t j = i + 1;
            size_t n = 0;
            // Reads at most three digits: {1234} has a digit where the closing brace must be, so
            // it is copied as written.
            while (j < pattern.size() && j - i <= 3 && pattern[j] >= '0' && pattern[j] <= '9')
                n = n * 10 + static_cast<size_t>(pattern[j++] - '0');
            if (j > i + 1 && j < pattern.size() && pattern[j] == '}' && n < args.size()) {
                out += args[n];
                i = j;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string FormatText(const std::string& pattern, std::initializer_list<std::string> args) {
    return FormatText(pattern, std::vector<std::string>(args));
}

}  // namespace Nolvarine
