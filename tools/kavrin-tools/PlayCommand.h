#pragma once
// The command line of `play`.
#include <string>
#include <utility>
#include <vector>

#include "PlaySession.h"

namespace kavrin::tools {

// `camera` draws the screenshots; null in a build that draws no pictures.
int PlayCommand(const std::vector<std::pair<std::string, std::string>>& options,
                const std::vector<std::string>& plain, const std::string& argumentError,
                PlayCameraFactory camera = nullptr);

}  // namespace kavrin::tools
