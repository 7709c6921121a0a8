#include "scenes/frontend/HandOver.h"

#include <memory>
#include <string>

#include "frontend/Menu.h"
#include "game/Adventure.h"

namespace kavrin::scenes {

void InstallAdventureHandOver() {
    Menu::onLaunchAdventure = [](const std::string& folder, std::shared_ptr<AdventureCfg> cfg) {
        Adventure::AdventureName = folder;
        Adventure::Config = std::move(cfg);
        // The menu leaves the language to the current locale.
    };
}

}  // namespace kavrin::scenes
