#pragma once
// The look shared by the hint, event, victory and debugger panels: a dark,
// warm palette readable on a phone laid flat on the table.
#include <string>

#include "engine/core/Object.h"
#include "scenes/Builder.h"

namespace kavrin::scenes::style {

inline constexpr engine::Color kBackdrop{0.09f, 0.06f, 0.045f, 1};
inline constexpr engine::Color kCard{0.17f, 0.12f, 0.085f, 1};
inline constexpr engine::Color kButton{0.36f, 0.23f, 0.13f, 1};
inline constexpr engine::Color kAccent{0.96f, 0.70f, 0.32f, 1};
inline constexpr engine::Color kText{0.98f, 0.93f, 0.84f, 1};
inline constexpr engine::Color kDim{0.72f, 0.62f, 0.50f, 1};

ButtonLook Look(int fontSize = 44);
ButtonLook IconLook(const std::string& iconPath);

// A text that shows the string-table text of `key` each time it is shown,
// or `fallback` when the tables do not have it.
engine::Text* MakeCaption(engine::GameObject* parent, const std::string& name, const std::string& key,
                          const std::string& fallback, int fontSize, const Place& place,
                          engine::Color color = kText, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

// A round icon button ("Icons/back", ...) with a plain colour behind it.
engine::Button* MakeIconButton(engine::GameObject* parent, const std::string& name, const std::string& icon,
                               std::function<void()> onClick, const Place& place);

}  // namespace kavrin::scenes::style
