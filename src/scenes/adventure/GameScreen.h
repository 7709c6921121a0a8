#pragma once
// Builders of the game screen's own parts: the keypad, the result card and
// the dialogs. The scene "Adventure" places them; the event screen places a
// result card of its own with BuildCodeScreen.
#include "engine/core/Object.h"
#include "engine/core/Math.h"
#include "scenes/Builder.h"
#include "scenes/Palette.h"

namespace kavrin {
class Adventure;
class NumberInput;
}

namespace kavrin::scenes {

// Colours of the game screen (dark, warm, high contrast for a table-top read).
namespace game_look {
using palette::kAccent;
using palette::kAlert;
using palette::kBackground;
using palette::kBar;
using palette::kButton;
using palette::kButtonStrong;
using palette::kCard;
using palette::kDim;
using palette::kKey;
using palette::kText;
inline constexpr engine::Color kBackdrop = palette::kShade;
}  // namespace game_look

// Everything below is built hidden under `parent` and returns its root.
engine::GameObject* BuildKeypad(engine::GameObject* parent);
engine::GameObject* BuildCodeScreen(engine::GameObject* parent);
engine::GameObject* BuildAlertDialog(engine::GameObject* parent);
engine::GameObject* BuildChoiceDialog(engine::GameObject* parent);
engine::GameObject* BuildErrorDialog(engine::GameObject* parent);

// The small copy of the countdown in a panel's header (HeaderCountdown); it
// dims while the game is paused and, with `sayPaused`, says so under itself.
engine::Text* MakeHeaderCountdown(engine::GameObject* parent, const Place& place, int fontSize = 52, bool sayPaused = true);

}  // namespace kavrin::scenes
