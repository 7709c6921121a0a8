#include "app/AppOptions.h"

#include <cstdio>

namespace kavrin {

std::string UsageText() {
    return "usage: kavrin [--content DIR] [--resources DIR] [--data DIR] [--scene NAME] [--adventure FOLDER]\n"
           "              [--screenshot FILE] [--size WxH] [--fullscreen] [--always-redraw] [--mute]\n"
           "              [--trace-ui]\n";
}

std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (a == "--content") { if (!value(o.content)) return std::nullopt; }
        else if (a == "--resources") { if (!value(o.resources)) return std::nullopt; }
        else if (a == "--data") { if (!value(o.dataDir)) return std::nullopt; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return std::nullopt; }
        else if (a == "--scene") { if (!value(o.scene)) return std::nullopt; }
        else if (a == "--adventure") {
            if (!value(o.adventure)) return std::nullopt;
            // A folder name under GameData, never a path.
            if (o.adventure.find('/') != std::string::npos || o.adventure.find('\\') != std::string::npos ||
                o.adventure == "." || o.adventure == "..") {
                error = "--adventure takes a folder name, not a path";
                return std::nullopt;
            }
        } else if (a == "--size") {
            std::string v;
            if (!value(v)) return std::nullopt;
            int w = 0, h = 0;
            if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 100 || h < 100 || w > 10000 || h > 10000) {
                error = "--size takes WIDTHxHEIGHT, e.g. 450x800";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--always-redraw") o.alwaysRedraw = true;
        else if (a == "--mute") o.mute = true;
        else if (a == "--trace-ui") o.traceUi = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace kavrin
