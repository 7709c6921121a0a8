/*
 * Clamps a requested mode into the image indexes: with three images, 7 becomes 2.
 */
#include "media/ButtonWithModes.h"

#include <algorithm>

#include "engine/ui/Image.h"

namespace kavrin {

void ButtonWithModes::SetMode(int value) {
    if (value == _mode) return;
    // Never below 0, because std::clamp needs its lower bound not above its upper.
    const int last = std::max(0, static_cast<int>(images.size()) - 1);
    _mode = std::clamp(value, 0, last);
}

}  // namespace kavrin
