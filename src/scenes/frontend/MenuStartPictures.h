#pragma once
// The picture files the menu shows on its first frame (covers, title,
// subtitle, the settings icon), for decoding ahead of the first frame.
#include <string>
#include <vector>

namespace kavrin::scenes {

std::vector<std::string> MenuStartPictures();

}  // namespace kavrin::scenes
