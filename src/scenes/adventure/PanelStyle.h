#pragma once
// The look shared by the hint, event, victory and debugger panels: a dark,
// warm palette readable on a phone laid flat on the table.
#include <string>

#include "engine/core/Object.h"
#include "scenes/Builder.h"
#include "scenes/Palette.h"

namespace kavrin::scenes::style {

inline constexpr engine::Color kBackdrop = palette::kPanelBackdrop;
using palette::kAccent;
using palette::kButton;
using palette::kCard;
using palette::kDim;
using palette::kText;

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
