#pragma once
// `deck ADVENTURE [--lang L] [--paper A4|Letter] --out FILE.pdf [--content DIR] [--resources DIR]`:
// prints an adventure's deck, in one language, for cutting out.
#include <string>
#include <utility>
#include <vector>

namespace kavrin::tools {

int DeckCommand(const std::vector<std::pair<std::string, std::string>>& options,
                const std::vector<std::string>& plain, const std::string& argumentError);

}  // namespace kavrin::tools
