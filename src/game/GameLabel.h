#pragma once
// A caption of the game screen named by a string-table key. The screen is
// built before the adventure's tables are loaded, so the controller refreshes
// every label once the tables are in; the built-in text stays when the key
// is missing.
#include <string>

#include "engine/core/Object.h"

namespace kavrin {

class GameLabel : public engine::Behaviour {
public:
    std::string key;
    std::string fallback;

    void Refresh();
    void OnEnable() override { Refresh(); }
    // Every label below `root`, inactive ones included.
    static void RefreshAll(engine::GameObject* root);
};

}  // namespace kavrin
