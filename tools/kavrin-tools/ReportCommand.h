#pragma once
// `report FILE... [--adventure ID] [--out report.html] [--content DIR]`: the
// playtest files players sent, merged into one report per adventure.
#include <string>
#include <utility>
#include <vector>

namespace kavrin::tools {

int ReportCommand(const std::vector<std::pair<std::string, std::string>>& options,
                  const std::vector<std::string>& plain, const std::string& argumentError);

}  // namespace kavrin::tools
