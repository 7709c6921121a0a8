#pragma once
// `pack ADVENTURE --out NAME.kavrin --author NAME [--version V] [--content DIR] [--resources DIR]`:
// one file that holds an adventure for players to install: its folder (the
// adventure file, string tables, data-form machines, deck), its covers and
// skin, the sounds it names, and the manifest of them all. Content that
// `check` rejects is not packed.
#include <string>
#include <utility>
#include <vector>

namespace kavrin::tools {

int PackCommand(const std::vector<std::pair<std::string, std::string>>& options,
                const std::vector<std::string>& plain, const std::string& argumentError);

}  // namespace kavrin::tools
