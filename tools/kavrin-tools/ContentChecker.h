#pragma once
// `check`: reads the catalogue, every adventure and every string table the
// app would read from a content folder, binds them as the app does and
// reports every problem found.
#include <filesystem>
#include <string>

#include "Diagnostics.h"

namespace kavrin::tools {

struct CheckOptions {
    std::filesystem::path contentDir;    // holds GameData/ (GameData itself is accepted too)
    std::filesystem::path resourcesDir;  // the engine resources; empty: <contentDir>/../resources
};

Report CheckContent(const CheckOptions& options);

// One adventure from outside the content folder (a pack, unpacked), held to
// the same rules against the content folder's global tables: the players
// get it beside the built-in adventures, so it may not take one's number.
struct AdventureCheckOptions {
    std::filesystem::path contentDir;             // the app's content: global tables, built-in adventures
    std::filesystem::path resourcesDir;           // the app's resources
    std::filesystem::path adventureContentDir;    // holds GameData/{id}/
    std::filesystem::path adventureResourcesDir;  // its own sounds and pictures, found first
    std::string id;
};

// The findings are the adventure's alone (the app's own files are not
// judged); the engine's resource folders are as before afterwards.
Report CheckAdventure(const AdventureCheckOptions& options);

}  // namespace kavrin::tools
