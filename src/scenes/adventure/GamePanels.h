#pragma once
// Builders of the game screen's hint, event, sound-alert, victory and
// time-debugger panels. Each places its panel under `parent` (the
// controller's object), hidden, and returns the panel's root object.
#include <functional>

#include "engine/core/Object.h"

namespace kavrin {
class Adventure;
}
namespace engine {
class RectTransform;
}

namespace kavrin::scenes {

using PanelBuilder = std::function<engine::GameObject*(engine::GameObject* parent)>;

engine::GameObject* BuildHintScreen(engine::GameObject* parent);
engine::GameObject* BuildHintList(engine::GameObject* parent);
// The event cards seen, to read again; its button goes on the hint list
// built before it.
engine::GameObject* BuildEventList(engine::GameObject* parent);
// The event screen holds its own card screen: `buildCardScreen` places the
// code result card (CodeScreen) under the given parent.
engine::GameObject* BuildEventScreen(engine::GameObject* parent, const PanelBuilder& buildCardScreen);
engine::GameObject* BuildSoundAlert(engine::GameObject* parent);
engine::GameObject* BuildVictoryScreen(engine::GameObject* parent);
// The button that says and chooses the table's time before the first play,
// and its sheet (hidden); `button` receives the button's place for the
// screen's layout.
engine::GameObject* BuildTimeModeSheet(engine::GameObject* parent, kavrin::Adventure* adventure,
                                       engine::RectTransform** button);
// Starts inactive; Ctrl+Shift+T (or F9) opens and closes it.
engine::GameObject* BuildTimeDebugger(engine::GameObject* parent);

// All of the above in the order they are drawn (the victory screen and the
// debugger on top), for a scene that wants them all.
void BuildGamePanels(engine::GameObject* parent, const PanelBuilder& buildCardScreen);

}  // namespace kavrin::scenes
