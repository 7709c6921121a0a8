#pragma once
// The menu's box browser (with its tutorial entry) and the tab labels of the
// menu, built in code.
#include <string>

#include "scenes/Builder.h"

namespace kavrin {
class BoxView;
}

namespace kavrin::scenes {

// Box item and adventure cell sizes, in canvas units.
inline constexpr float kBoxDelta = 420;
inline constexpr float kAdventureCellWidth = 340;
inline constexpr float kAdventureCellHeight = 390;

// The browser fills `place` inside `parent`: the tutorial entry on top, the
// scrolling stack of boxes below it. Its alert dialog goes under `dialogs`.
BoxView* BuildBoxView(engine::GameObject* parent, const Place& place, engine::GameObject* dialogs);

// A text showing the string of `key`, or `fallback` when no table has it
// (new keys reach the translations later than the code), following
// language changes.
engine::Text* MakeTabText(engine::GameObject* parent, const std::string& key, const std::string& fallback,
                          int fontSize, Color color);

}  // namespace kavrin::scenes
