#pragma once
// Builders of the game screen's own parts: the keypad, the result card and
// the dialogs. The scene "Adventure" places them; the event screen places a
// result card of its own with BuildCodeScreen.
#include "engine/core/Object.h"
#include "engine/core/Math.h"

namespace kavrin {
class Adventure;
class NumberInput;
}

namespace kavrin::scenes {

// Colours of the game screen (dark, warm, high contrast for a table-top read).
namespace game_look {
inline constexpr engine::Color kBackground{0.10f, 0.07f, 0.05f, 1};
inline constexpr engine::Color kBar{0.07f, 0.05f, 0.035f, 0.85f};
inline constexpr engine::Color kButton{0.36f, 0.23f, 0.13f, 1};
inline constexpr engine::Color kButtonStrong{0.62f, 0.36f, 0.14f, 1};
inline constexpr engine::Color kKey{0.26f, 0.18f, 0.11f, 1};
inline constexpr engine::Color kCard{0.17f, 0.12f, 0.085f, 1};
inline constexpr engine::Color kBackdrop{0.03f, 0.02f, 0.015f, 0.82f};
inline constexpr engine::Color kText{0.98f, 0.93f, 0.84f, 1};
inline constexpr engine::Color kAccent{0.96f, 0.70f, 0.32f, 1};
inline constexpr engine::Color kAlert{1.0f, 0.33f, 0.22f, 1};
inline constexpr engine::Color kDim{0.72f, 0.62f, 0.50f, 1};
}  // namespace game_look

// Everything below is built hidden under `parent` and returns its root.
engine::GameObject* BuildKeypad(engine::GameObject* parent);
engine::GameObject* BuildCodeScreen(engine::GameObject* parent);
engine::GameObject* BuildAlertDialog(engine::GameObject* parent);
engine::GameObject* BuildChoiceDialog(engine::GameObject* parent);
engine::GameObject* BuildErrorDialog(engine::GameObject* parent);

}  // namespace kavrin::scenes
