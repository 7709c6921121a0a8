#pragma once
// The "how to play" carousel of the menu: three pages swiped sideways, with
// a row of dots.
#include "scenes/Builder.h"

namespace kavrin {
class PagedScrollView;
}

namespace kavrin::scenes {

PagedScrollView* BuildHowto(engine::GameObject* parent, const Place& place);

}  // namespace kavrin::scenes
