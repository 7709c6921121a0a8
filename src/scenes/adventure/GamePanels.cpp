/*
 * Runs the panel builders in drawing order under one parent; the event list needs the hint list
 * built before it.
 */
#include "scenes/adventure/GamePanels.h"

namespace kavrin::scenes {

void BuildGamePanels(engine::GameObject* parent, const PanelBuilder& buildCardScreen) {
    BuildHintScreen(parent);
    BuildHintList(parent);
    BuildEventList(parent);
    BuildEventScreen(parent, buildCardScreen);
    BuildSoundAlert(parent);
    BuildVictoryScreen(parent);
    BuildTimeDebugger(parent);
}

}  // namespace kavrin::scenes
