#pragma once
// The menu's offer to resume a saved game, over everything else.
#include "engine/core/Object.h"

namespace kavrin {
class Menu;
}

namespace kavrin::scenes {

void BuildResumePanel(engine::GameObject* root, engine::Ref<Menu> menu);

}  // namespace kavrin::scenes
