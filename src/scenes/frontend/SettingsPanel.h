#pragma once
// Builds the settings panel (gear button, dim background, dialog with its
// switches, language list) under a scene's canvas. Both main scenes use it;
// the game screen leaves the language section out, since changing the
// language there would load only the global texts and blank the adventure's.
#include "engine/core/Object.h"

namespace kavrin {
class Settings;
}

namespace kavrin::scenes {

struct SettingsPanelOptions {
    bool languageSection = true;  // the flag button and the list of languages
    bool timerSection = true;
    bool hiddenSection = true;
    bool notifSection = true;
    // "Show on another screen": the game screen's, where a table view exists.
    bool tableSection = false;
    // The consent to the playtest file, with what it keeps: the menu's.
    bool analyticsSection = false;
    // Where the gear button sits, in canvas units from the top-right corner
    // of a 1080x1920 portrait canvas (x leftwards, y downwards).
    float buttonRight = 40;
    float buttonTop = 40;
    float buttonSize = 120;
};

// `canvas` is the scene's canvas object. The panel draws above what was
// built before it, so build it last. Returns the panel's controller.
Settings* BuildSettingsPanel(engine::GameObject* canvas, const SettingsPanelOptions& options = {});

}  // namespace kavrin::scenes
