/*
 * Works out folder paths from the environment and the text of user-dirs.dirs, reading both afresh
 * on each call, so nothing is cached. The parser works on plain text and returns empty for no
 * usable entry, which sends the lookup on to its default. The folders are neither created nor
 * checked for existence.
 */
#include "platform/UserFolders.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kavrin::platform {

std::string UserFolders::ParsePicturesDir(const std::string& text, const std::string& home) {
    return ParseUserDir(text, home, "XDG_PICTURES_DIR");
}

std::string UserFolders::ParseUserDir(const std::string& text, const std::string& home, const std::string& name) {
    std::istringstream in(text);
    std::string line;
    // With the "=" in the key, a longer name that merely begins with this one does not match.
    const std::string key = name + "=";
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        if (line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) return {};
            // Drops the five characters of "$HOME": with home "/home/u", "$HOME/Pics" becomes
            // "/home/u/Pics".
            value = home + value.substr(5);
        }
        // Only absolute folders are meaningful here.
        if (value.empty() || value[0] != '/') return {};
        return value;
    }
    return {};
}

namespace {

// $NAME from the environment, else from user-dirs.dirs, else $HOME/fallback.
std::string UserDir(const std::string& name, const std::string& fallback) {
    // A relative value counts as unset.
    if (const char* env = std::getenv(name.c_str()); env && *env == '/') return env;
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) home = h;
    std::string config;
    if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && *c == '/')
        config = c;
    else if (!home.empty())
        config = home + "/.config";
    // Without HOME, an absolute entry found through XDG_CONFIG_HOME still works.
    if (!config.empty()) {
        std::ifstream f(config + "/user-dirs.dirs");
        if (f) {
            std::stringstream ss;
            ss << f.rdbuf();
            std::string dir = UserFolders::ParseUserDir(ss.str(), home, name);
            if (!dir.empty()) return dir;
        }
    }
    if (home.empty()) return {};
    return home + "/" + fallback;
}

}  // namespace

std::string UserFolders::PicturesDir() { return UserDir("XDG_PICTURES_DIR", "Pictures"); }
std::string UserFolders::DocumentsDir() { return UserDir("XDG_DOCUMENTS_DIR", "Documents"); }

}  // namespace kavrin::platform
