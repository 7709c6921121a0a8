#pragma once
// The colours of the game screen, its panels and the machines: dark and
// warm, high contrast for a phone read on the table. Each part of the screen
// names the ones it uses (scenes::game_look, scenes::style,
// scenes::machine_look); the front end keeps a softer palette of its own.
#include "engine/core/Math.h"

namespace kavrin::scenes::palette {

// Shared by every part.
inline constexpr engine::Color kText{0.98f, 0.93f, 0.84f, 1};
inline constexpr engine::Color kAccent{0.96f, 0.70f, 0.32f, 1};
inline constexpr engine::Color kDim{0.72f, 0.62f, 0.50f, 1};
inline constexpr engine::Color kCard{0.17f, 0.12f, 0.085f, 1};
inline constexpr engine::Color kButton{0.36f, 0.23f, 0.13f, 1};
inline constexpr engine::Color kButtonStrong{0.62f, 0.36f, 0.14f, 1};

// The game screen itself.
inline constexpr engine::Color kBackground{0.10f, 0.07f, 0.05f, 1};
inline constexpr engine::Color kBar{0.07f, 0.05f, 0.035f, 0.85f};
inline constexpr engine::Color kKey{0.26f, 0.18f, 0.11f, 1};
inline constexpr engine::Color kAlert{1.0f, 0.33f, 0.22f, 1};
inline constexpr engine::Color kShade{0.03f, 0.02f, 0.015f, 0.82f};  // behind the dialogs

// The opaque backdrop of the hint, event, victory and debugger panels.
inline constexpr engine::Color kPanelBackdrop{0.09f, 0.06f, 0.045f, 1};

// The machines.
inline constexpr engine::Color kMachineFace{0.13f, 0.09f, 0.06f, 1};   // the machine's body
inline constexpr engine::Color kMachinePanel{0.20f, 0.14f, 0.09f, 1};  // a sunken part of it
inline constexpr engine::Color kMachineDisplay{0.05f, 0.035f, 0.025f, 1};
inline constexpr engine::Color kMachineKey{0.30f, 0.20f, 0.12f, 1};

}  // namespace kavrin::scenes::palette
