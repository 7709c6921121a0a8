#pragma once
namespace kavrin::scenes {
// The game screen's hand-over statics live above the front end: the menu
// reaches them through Menu::onLaunchAdventure, which this sets.
void InstallAdventureHandOver();
}  // namespace kavrin::scenes
