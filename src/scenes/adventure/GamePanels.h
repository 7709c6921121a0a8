#pragma once
// Builders of the game screen's hint, event, sound-alert, victory and
// time-debugger panels. Each places its panel under `parent` (the
// controller's object), hidden, and returns the panel's root object.
#include <functional>

#include "engine/core/Object.h"

namespace kavrin::scenes {

using PanelBuilder = std::function<engine::GameObject*(engine::Transform* parent)>;

engine::GameObject* BuildHintScreen(engine::Transform* parent);
engine::GameObject* BuildHintList(engine::Transform* parent);
// The event screen holds its own card screen: `buildCardScreen` places the
// code result card (CodeScreen) under the given parent.
engine::GameObject* BuildEventScreen(engine::Transform* parent, const PanelBuilder& buildCardScreen);
engine::GameObject* BuildSoundAlert(engine::Transform* parent);
engine::GameObject* BuildVictoryScreen(engine::Transform* parent);
// Starts inactive; Ctrl+Shift+T (or F9) opens and closes it.
engine::GameObject* BuildTimeDebugger(engine::Transform* parent);

// All of the above in the order they are drawn (the victory screen and the
// debugger on top), for a scene that wants them all.
void BuildGamePanels(engine::Transform* parent, const PanelBuilder& buildCardScreen);

}  // namespace kavrin::scenes
