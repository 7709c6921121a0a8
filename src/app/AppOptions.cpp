/*
 * Turns the words of the command line into one AppOptions record, and holds the usage and version
 * texts. ParseOptions goes through the words from left to right and matches each against a chain
 * of comparisons; an option that needs a value also consumes the word after it. The first word it
 * cannot accept ends the parse with nullopt and a message in `error`. Otherwise the caller gets
 * the record, with the header's defaults for whatever was not given. Asking for help or the
 * version only sets a flag here; nothing is printed.
 */
#include "app/AppOptions.h"

#include <cstdio>

namespace kavrin {

// This list is kept by hand beside the comparisons in ParseOptions, so an option added or renamed
// there must be changed here as well.
std::string UsageText() {
    return "usage: kavrin [OPTION]... [FILE.kavrin]...\n"
           "The game master of the KAVRIN card game: countdown, codes, hints, machines.\n"
           "An adventure pack (FILE.kavrin) given is checked and offered for installing on the menu.\n"
           "\n"
           "  --adventure FOLDER  open this adventure's game screen straight away (a folder of GameData)\n"
           "  --scene NAME        open this scene first (Splash, Menu, Adventure, ToolkitDemo)\n"
           "  --content DIR       read the adventures from DIR (default: the installed or bundled content)\n"
           "  --resources DIR     read sounds, fonts and pictures from DIR (default: installed or bundled)\n"
           "  --data DIR          keep preferences and the game in progress in DIR (default: ~/.local/share/kavrin)\n"
           "  --size WxH          open a window of W by H pixels (default: as large as fits the screen,\n"
           "                      landscape, or as it was left last time)\n"
           "  --fullscreen        fill the screen\n"
           "  --mute              open no audio device\n"
           "  --screenshot FILE   write a PNG of the first frames to FILE and quit\n"
           "  --always-redraw     draw every frame even when nothing changed (for measurements)\n"
           "  --trace-ui          log every button pressed and every key routed, with its path\n"
           "  --watch             build the game screen again when one of its adventure's files changes,\n"
           "                      keeping the game in progress where it still fits (for authors)\n"
           "  --table-view [ADDRESS:]PORT\n"
           "                      show the countdown and the last card on other screens of the local network\n"
           "                      (open http://THIS-COMPUTER:PORT/ there); ADDRESS limits it to one address\n"
           "  --version           print the version and quit\n"
           "  -h, --help          print this help and quit\n";
}

std::string VersionText() {
#ifdef KAVRIN_VERSION
    // Starting from a std::string makes each + an append; two plain literals could not be added.
    return std::string("kavrin ") + KAVRIN_VERSION + "\n";
#else
    return "kavrin (development build)\n";
#endif
}

namespace {
// An adventure pack, as a file manager hands one over: a path ending in
// .kavrin (any letter case), or a file:// URL of one.
bool IsPackFile(const std::string& a) {
    // The length test must come first: with fewer than 7 characters the subtraction below would
    // wrap round and substr would throw. Words starting with two dashes are refused, so
    // "--foo.kavrin" ends as an unknown option and not as a pack.
    if (a.size() < 7 || a.rfind("--", 0) == 0) return false;
    std::string tail = a.substr(a.size() - 7);
    // Only A to Z are shifted, whatever the locale: 'K' is 75 and becomes 107, 'k'.
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return tail == ".kavrin";
}
}  // namespace

std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the word after the option. A missing or empty one sets `error` and leaves `out`
        // as it was, so each caller only has to return nullopt.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs a value";
                return false;
            }
            // Moving `i` on here keeps the loop from reading the value again as an option of its
            // own.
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
            // Both numbers must convert: "450x800" gives 2 and is accepted, "450" gives 1 and is
            // refused. Each side may be 100 to 10000, both ends included.
            if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 100 || h < 100 || w > 10000 || h > 10000) {
                error = "--size takes WIDTHxHEIGHT, e.g. 450x800";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
            // Tells a typed 1280x800 from the same numbers standing as defaults.
            o.sizeGiven = true;
        } else if (a == "--table-view") {
            std::string v;
            if (!value(v)) return std::nullopt;
            const size_t colon = v.rfind(':');
            const std::string portText = colon == std::string::npos ? v : v.substr(colon + 1);
            if (colon != std::string::npos) o.tableViewAddress = v.substr(0, colon);
            int port = 0;
            char extra = 0;
            // `extra` catches anything straight after the number: "8390" converts one item and
            // passes, "8390x" converts two and is refused. Port 0 is refused because 0 in the
            // record means the table view was not asked for. ":8390" fails too, since a colon
            // promises an address.
            if (std::sscanf(portText.c_str(), "%d%c", &port, &extra) != 1 || port < 1 || port > 65535 ||
                (colon != std::string::npos && o.tableViewAddress.empty())) {
                error = "--table-view takes a port (1-65535), or ADDRESS:PORT, e.g. 8390 or 127.0.0.1:8390";
                return std::nullopt;
            }
            o.tableViewPort = port;
        } else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--always-redraw") o.alwaysRedraw = true;
        else if (a == "--mute") o.mute = true;
        else if (a == "--trace-ui") o.traceUi = true;
        else if (a == "--watch") o.watch = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (IsPackFile(a)) o.packs.push_back(a);
        else {
            // Plain words end here as well as misspelt options, for instance a file whose name
            // lacks the pack ending.
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // Reached only when every word was accepted: "--help" does not stop the loop, so a bad option
    // after it still fails the parse.
    return o;
}

}  // namespace kavrin
