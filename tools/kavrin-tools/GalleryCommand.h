#pragma once
// `gallery OUTDIR`: photographs every state of every screen in every offered
// language at both screen sizes with the desktop renderer (offscreen, no
// window), into PNG files and one HTML contact sheet, index.html.
#include <string>
#include <utility>
#include <vector>

namespace kavrin::tools {

int GalleryCommand(const std::vector<std::pair<std::string, std::string>>& options,
                   const std::vector<std::string>& plain, const std::string& argumentError);

}  // namespace kavrin::tools
