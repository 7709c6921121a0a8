#pragma once
// Pictures of the screen for `play`: the desktop renderer, offscreen (no
// window, no display server, no sound), draws the scene the headless backend
// steps. It must exist before the game screen is built, so that text is
// measured as it is drawn from the first frame on.
#include <memory>
#include <string>

#include "PlaySession.h"

namespace kavrin::tools {

// A camera for a screen of `width` x `height` pixels; null with `error`
// when the renderer cannot start.
std::unique_ptr<PlayCamera> MakeScreenCamera(int width, int height, std::string& error);

}  // namespace kavrin::tools
