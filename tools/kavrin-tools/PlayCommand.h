#pragma once
// The command line of `play`.
#include <string>
#include <utility>
#include <vector>

namespace kavrin::tools {

int PlayCommand(const std::vector<std::pair<std::string, std::string>>& options,
                const std::vector<std::string>& plain, const std::string& argumentError);

}  // namespace kavrin::tools
