/*
 * Turns playtest files into games whose entries are sorted by index. ReadPlaytestFiles checks each
 * file and reads it whole, ReadPlaytestText cuts the text into lines and passes over what is no
 * timeline line, and AddLine checks one entry and merges it into the game it names. All of them
 * write to one PlaytestData, so texts can be added to it one after another. Whatever is refused
 * becomes a problem with its file name, and reading goes on with the next line or file.
 */
#include "PlaytestFiles.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Diagnostics.h"

namespace kavrin::tools {

namespace fs = std::filesystem;
using nlohmann::json;

bool PlayedGame::Finished() const {
    return std::any_of(entries.begin(), entries.end(),
                       [](const PlayEntry& e) { return e.kind == "code" && e.type == "End"; });
}

bool PlayedGame::Abandoned() const {
    return std::any_of(entries.begin(), entries.end(), [](const PlayEntry& e) { return e.kind == "abandoned"; });
}

namespace {

// A missing key counts as 0, but a value of the wrong kind throws, which makes ReadPlaytestText
// skip the line. Negative values pass as long as they stay within the bound.
double Seconds(const json& data, const char* key) {
    if (!data.contains(key)) return 0;
    const json& v = data[key];
    if (!v.is_number()) throw std::runtime_error(std::string("\"") + key + "\" is not a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e8) throw std::runtime_error(std::string("\"") + key + "\" is out of range");
    return d;
}

// A number written as 3.0 is refused, since the parser keeps it as floating point. The bounds fit
// in an int, so the cast at the end loses nothing.
int Whole(const json& data, const char* key) {
    if (!data.contains(key)) return 0;
    const json& v = data[key];
    if (!v.is_number_integer()) throw std::runtime_error(std::string("\"") + key + "\" is not a whole number");
    const long long n = v.get<long long>();
    if (n < -1000000000LL || n > 1000000000LL) throw std::runtime_error(std::string("\"") + key + "\" is out of range");
    return static_cast<int>(n);
}

std::string Text(const json& data, const char* key) {
    if (!data.contains(key)) return {};
    const json& v = data[key];
    if (!v.is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not a text");
    return v.get<std::string>();
}

void AddLine(const json& data, PlaytestData& into) {
    PlayEntry e;
    const std::string game = Text(data, "game");
    if (game.empty()) throw std::runtime_error("it names no game");
    e.index = Whole(data, "i");
    if (e.index < 0) throw std::runtime_error("its index is below zero");
    e.t = Seconds(data, "t");
    e.kind = Text(data, "kind");
    if (e.kind.empty()) throw std::runtime_error("it has no kind");
    e.n = Whole(data, "n");
    e.type = Text(data, "type");
    e.result = Text(data, "result");
    e.level = Whole(data, "level");
    e.minutes = Whole(data, "minutes");
    e.take = Text(data, "take");
    e.discard = Text(data, "discard");
    e.to = Seconds(data, "to");
    e.paused = Seconds(data, "paused");
    // Anything but a true reads as false here; unlike the fields above, this one never gets the
    // line skipped.
    e.idle = data.contains("idle") && data["idle"].is_boolean() && data["idle"].get<bool>();

    // The map holds a place in the vector and not a pointer, because games move when the vector
    // grows. The size before emplace_back is the new game's index.
    auto [at, fresh] = into.byId.emplace(game, into.games.size());
    if (fresh) {
        into.games.emplace_back();
        into.games.back().id = game;
    }
    PlayedGame& g = into.games[at->second];
    if (g.adventure.empty()) g.adventure = Text(data, "adventure");
    if (g.language.empty()) g.language = Text(data, "language");
    if (g.mode.empty()) g.mode = Text(data, "mode");
    auto place = std::lower_bound(g.entries.begin(), g.entries.end(), e.index,
                                  [](const PlayEntry& x, int i) { return x.index < i; });
    if (place != g.entries.end() && place->index == e.index)
        *place = e;  // the same line again
    else
        g.entries.insert(place, e);
}

}  // namespace

void ReadPlaytestText(const std::string& text, const std::string& name, PlaytestData& into) {
    size_t start = 0;
    for (int line = 1; start < text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view row(text.data() + start, end - start);
        // A last line without a line break ends at the text's size, which puts start past the end
        // and stops the loop.
        start = end + 1;
        if (row.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        auto problem = [&](const std::string& what) {
            into.problems.push_back(EscapeControls(name) + ":" + std::to_string(line) + ": " + what);
        };
        if (row.size() > kMaxPlaytestLine) {
            problem("the line is far too long for a playtest line");
            continue;
        }
        // With exceptions turned off, a broken line comes back as a discarded value, which is
        // tested next.
        const json doc = json::parse(row, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            problem("not a line of a playtest file");
            continue;
        }
        if (!doc.contains("event") || doc["event"] != "timeline") continue;  // a start or end summary
        if (!doc.contains("data") || !doc["data"].is_object()) {
            problem("a timeline line without its data");
            continue;
        }
        try {
            AddLine(doc["data"], into);
            // Counts the lines taken in, repeats included, so it can exceed the number of entries.
            ++into.timelineLines;
        } catch (const std::exception& e) {
            problem(std::string("skipped: ") + e.what());
        }
    }
}

PlaytestData ReadPlaytestFiles(const std::vector<fs::path>& files) {
    PlaytestData data;
    for (const fs::path& f : files) {
        std::error_code ec;
        const std::string name = f.string();
        if (!fs::is_regular_file(f, ec)) {
            data.problems.push_back(EscapeControls(name) + ": no such file");
            continue;
        }
        // A failed size query gives the largest value of its type, so such a file stops here too.
        if (fs::file_size(f, ec) > kMaxPlaytestFile) {
            data.problems.push_back(EscapeControls(name) + ": far too large for a playtest file");
            continue;
        }
        std::ifstream in(f, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        if (!in.good() && !in.eof()) {
            data.problems.push_back(EscapeControls(name) + ": cannot be read");
            continue;
        }
        ReadPlaytestText(text, name, data);
    }
    return data;
}

}  // namespace kavrin::tools
