/*
 * Splits the search for the pictures folder in two: PicturesDir reads the environment and the
 * config file, and ParsePicturesDir works on plain text alone, with the home folder passed in. An
 * empty answer from the parser sends the search on to the default under home.
 */
#include "platform/UserFolders.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kavrin::platform {

std::string UserFolders::ParsePicturesDir(const std::string& text, const std::string& home) {
    std::istringstream in(text);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        // The key includes the "=", so a longer variable name that merely begins the same way does
        // not match.
        if (line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) return {};
            // Drops the five characters of "$HOME": with home "/home/u", "$HOME/Images" becomes
            // "/home/u/Images".
            value = home + value.substr(5);
        }
        // Only absolute folders are meaningful here.
        if (value.empty() || value[0] != '/') return {};
        // The first matching line decides; later ones are not read.
        return value;
    }
    return {};
}

std::string UserFolders::PicturesDir() {
    // An empty or relative value counts as unset.
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env == '/') return env;
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) home = h;
    std::string config;
    if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && *c == '/')
        config = c;
    else if (!home.empty())
        config = home + "/.config";
    if (!config.empty()) {
        std::ifstream f(config + "/user-dirs.dirs");
        if (f) {
            std::stringstream ss;
            ss << f.rdbuf();
            std::string dir = ParsePicturesDir(ss.str(), home);
            if (!dir.empty()) return dir;
        }
    }
    if (home.empty()) return {};
    return home + "/Pictures";
}

}  // namespace kavrin::platform
