#pragma once
// `new ID`: a new adventure folder that the app plays and `check` passes: its
// file with a countdown, a budget and one End code, a string table for every
// language the app offers, a play script from play to that End code, and an
// entry in the catalogue so the menu shows it.
#include <filesystem>
#include <ostream>
#include <string>

namespace kavrin::tools {

struct NewAdventureOptions {
    std::string id;
    std::filesystem::path contentDir;  // holds GameData/
};

// 0 on success (what was written goes to `out`), 2 with a message on `err`.
int NewAdventure(const NewAdventureOptions& options, std::ostream& out, std::ostream& err);

// Whether `id` can name an adventure: its folder, its file, its resources.
bool ValidAdventureID(const std::string& id);

}  // namespace kavrin::tools
