#pragma once
// Command-line options of the desktop program.
#include <optional>
#include <string>
#include <vector>

namespace kavrin {

struct AppOptions {
    std::string content;      // --content DIR
    std::string resources;    // --resources DIR
    std::string screenshot;   // --screenshot FILE
    std::string scene;        // --scene NAME
    std::string adventure;    // --adventure FOLDER
    std::string dataDir;      // --data DIR (else the user's data folder)
    bool fullscreen = false;  // --fullscreen
    bool alwaysRedraw = false;  // --always-redraw: draw every frame at 60 (measurements)
    bool mute = false;        // --mute: no audio device
    bool traceUi = false;     // --trace-ui: log every button pressed and key routed (checks, tests)
    bool watch = false;       // --watch: the open adventure follows its files as an author edits them
    int width = 1280, height = 800;  // --size WxH
    bool sizeGiven = false;   // --size was given: that size, else the window fits the screen
    std::vector<std::string> packs;  // FILE.kavrin: adventure packs to install
    // --table-view [ADDRESS:]PORT: the second screen for the table, on from the start
    std::string tableViewAddress;   // empty: every local network address
    int tableViewPort = 0;          // 0: not asked for
    bool help = false;
    bool version = false;     // --version
};

// Parses argv; nullopt (with the message in `error`) on a bad option.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();
std::string VersionText();

}  // namespace kavrin
