#pragma once
// `play`: runs the real game screen headless on the virtual clock and plays
// a script against it, pressing the buttons the players would press.
#include <filesystem>
#include <iosfwd>
#include <string>

namespace kavrin::tools {

struct PlayOptions {
    std::string adventure;             // folder name under GameData/
    std::filesystem::path script;
    std::filesystem::path contentDir;  // holds GameData/
    std::filesystem::path resourcesDir;
    std::filesystem::path analytics;  // where the game's playtest lines go (none when empty)
};

// Prints each step on `out`; 0 when every step passed, 1 at the first
// failed step (reported with what the screen shows), 2 when the script or
// the options are wrong.
int RunPlay(const PlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kavrin::tools
