#include "PlayCommand.h"

#include <filesystem>
#include <iostream>

#include "PlaySession.h"
#include "DataFolders.h"

namespace kavrin::tools {

int PlayCommand(const std::vector<std::pair<std::string, std::string>>& options,
                const std::vector<std::string>& plain, const std::string& argumentError) {
    PlayOptions play;
    std::string error = argumentError;
    for (const auto& [name, value] : options) {
        if (name == "--adventure") play.adventure = value;
        else if (name == "--script") play.script = value;
        else if (name == "--content") play.contentDir = value;
        else if (name == "--resources") play.resourcesDir = value;
        else error = "unknown option " + name;
    }
    if (!plain.empty()) error = "unexpected argument " + plain[0];
    if (error.empty() && (play.adventure.empty() || play.script.empty())) error = "--adventure and --script are needed";
    if (!error.empty()) {
        std::cerr << "kavrin-tools play: " << error << "\n"
                  << "usage: kavrin-tools play --adventure FOLDER --script FILE [--content DIR] [--resources DIR]\n";
        return 2;
    }
    std::string content = play.contentDir.string(), resources = play.resourcesDir.string();
    if (!FindDataFolders("play", content, resources, std::cerr)) return 2;
    play.contentDir = content;
    play.resourcesDir = resources;
    return RunPlay(play, std::cout, std::cerr);
}

}  // namespace kavrin::tools
