/*
 * Turns the command line of play into a PlayOptions and hands it to RunPlay, whose result becomes
 * the exit code. A wrong option only sets the error text, so the loop runs to its end and the
 * message is printed once with the usage. The data folders are settled last, and 2 is returned
 * when the arguments are wrong or the folders are not found.
 */
#include "PlayCommand.h"

#include <filesystem>
#include <iostream>
#include <sstream>

#include "PlaySession.h"
#include "DataFolders.h"

namespace kavrin::tools {

int PlayCommand(const std::vector<std::pair<std::string, std::string>>& options,
                const std::vector<std::string>& plain, const std::string& argumentError, PlayCameraFactory camera) {
    PlayOptions play;
    play.camera = std::move(camera);
    std::string error = argumentError;
    for (const auto& [name, value] : options) {
        if (name == "--adventure") play.adventure = value;
        else if (name == "--script") play.script = value;
        else if (name == "--content") play.contentDir = value;
        else if (name == "--resources") play.resourcesDir = value;
        else if (name == "--analytics") play.analytics = value;
        else if (name == "--data") play.dataDir = value;
        else if (name == "--size") {
            std::istringstream in(value);
            int w = 0, h = 0;
            char x = 0;
            // "540x960" reads as 540, x and 960 and reaches the end of the text; "540x960px"
            // leaves "px" unread and is refused.
            if (!(in >> w >> x >> h) || x != 'x' || !in.eof() || w < 100 || h < 100 || w > 4096 || h > 4096)
                error = "--size takes WIDTHxHEIGHT in pixels, 100 to 4096 each (540x960)";
            play.width = w;
            play.height = h;
        }
        else error = "unknown option " + name;
    }
    if (!plain.empty()) error = "unexpected argument " + plain[0];
    // Asked only when nothing else is wrong, so a misspelt --script is reported as an unknown
    // option and not as a missing one.
    if (error.empty() && (play.adventure.empty() || play.script.empty())) error = "--adventure and --script are needed";
    if (!error.empty()) {
        std::cerr << "kavrin-tools play: " << error << "\n"
                  << "usage: kavrin-tools play --adventure FOLDER --script FILE [--size WxH] [--content DIR] [--resources DIR]\n"
                  << "                         [--analytics FILE] [--data DIR]\n";
        return 2;
    }
    // The folders go in as strings and are copied back afterwards, so that RunPlay gets the ones
    // that were settled on.
    std::string content = play.contentDir.string(), resources = play.resourcesDir.string();
    if (!FindDataFolders("play", content, resources, std::cerr)) return 2;
    play.contentDir = content;
    play.resourcesDir = resources;
    return RunPlay(play, std::cout, std::cerr);
}

}  // namespace kavrin::tools
