/*
 * Keeps the list of played games in one JSON file in the user's data folder and exports it as CSV.
 * Entries are made from a running adventure (Finished) or from the text of a save (Abandoned). Add
 * then loads the whole list, replaces or appends the entry and writes everything back. Reading is
 * strict, since one bad game makes the file unusable; Load moves such a file aside before a new
 * list may be written. Abandoned is lenient instead and keeps whatever the save can still tell.
 */
#include "game/History.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "content/AdventureCfg.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/UserFiles.h"
#include "game/Adventure.h"
#include "game/VictoryScreen.h"
#include "platform/Analytics.h"

namespace kavrin {

namespace fs = std::filesystem;
using nlohmann::json;

const char* const History::kFileName = "history.json";

namespace {

// Static, so that callers can bind a reference to it where a member is absent, without making a
// copy or leaving a dangling temporary.
const json& NoValue() {
    static const json none;
    return none;
}

json EntryToJson(const HistoryEntry& g) {
    json j;
    j["adventure"] = g.adventure;
    j["id"] = g.id;
    j["outcome"] = g.outcome;
    j["ended"] = g.ended;
    // Rounded to milliseconds: 12.34567 is stored as 12.346.
    j["elapsed"] = std::round(g.elapsed * 1000) / 1000;
    j["timeLeft"] = std::round(g.timeLeft * 1000) / 1000;
    j["stars"] = g.stars;
    j["hints"] = g.hints;
    j["wrongCodes"] = g.wrongCodes;
    j["story"] = g.timeline.ToJson();
    return j;
}

double Number(const json& j, const char* key, double lo, double hi) {
    // at() throws for a missing key, so an absent field fails the entry just as a wrong type or
    // range does.
    const json& v = j.at(key);
    if (!v.is_number()) throw std::runtime_error(std::string("\"") + key + "\" is not a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) throw std::runtime_error(std::string("\"") + key + "\" is out of range");
    return d;
}

std::string Text(const json& j, const char* key) {
    const json& v = j.at(key);
    if (!v.is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not a text");
    return v.get<std::string>();
}

HistoryEntry EntryFromJson(const json& j) {
    if (!j.is_object()) throw std::runtime_error("a game is not an object");
    HistoryEntry g;
    g.adventure = Text(j, "adventure");
    g.id = Text(j, "id");
    g.outcome = Text(j, "outcome");
    if (g.outcome != HistoryEntry::kFinished && g.outcome != HistoryEntry::kAbandoned)
        throw std::runtime_error("a game is neither finished nor abandoned");
    g.ended = Number(j, "ended", 0, 1e11);
    g.elapsed = Number(j, "elapsed", 0, 1e8);
    g.timeLeft = Number(j, "timeLeft", -1e8, 1e8);
    // The range check comes before the cast, so the value is known to fit an int; a fraction such
    // as 4.7 is cut to 4.
    g.stars = static_cast<int>(Number(j, "stars", 0, 5));
    g.hints = static_cast<int>(Number(j, "hints", 0, 1e6));
    g.wrongCodes = static_cast<int>(Number(j, "wrongCodes", 0, 1e6));
    // The timeline is optional: without "story" the reader is handed a null value.
    g.timeline = Timeline::FromJson(j.contains("story") ? j.at("story") : NoValue());
    return g;
}

// "mm:ss", minutes beyond 59 as they come.
std::string Clock(double seconds) { return VictoryScreen::TimeText(std::max(0.0, seconds)); }

std::string CsvField(const std::string& s) {
    // A field a spreadsheet would read as a formula is kept as text.
    std::string v = s;
    if (!v.empty() && (v[0] == '=' || v[0] == '+' || v[0] == '-' || v[0] == '@')) v = "'" + v;
    // Only a comma, a quote or a line break calls for quoting, and inner quotes are doubled: a "b"
    // becomes "a ""b""". The apostrophe added above stays part of the field.
    if (v.find_first_of(",\"\r\n") == std::string::npos) return v;
    std::string out = "\"";
    for (char c : v) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

void TellPlaytestFile(const HistoryEntry& g) {
    // A timeline without an id has no game to report against, so nothing is sent.
    if (g.timeline.id.empty()) return;
    const auto& entries = g.timeline.entries();
    platform::ReportTimeline({{"game", g.timeline.id},
                              {"adventure", g.id},
                              {"i", static_cast<int>(entries.size())},
                              {"t", entries.empty() ? 0.0 : entries.back().t},
                              {"kind", std::string("abandoned")}});
}

}  // namespace

std::vector<HistoryEntry> History::FromJson(const std::string& text) {
    // With exceptions switched off, broken JSON comes back as a discarded value, which the next
    // line turns into a plain reason for the log.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error("it is not a complete history");
    if (!doc.contains("format") || !doc["format"].is_number_integer())
        throw std::runtime_error("it is not a complete history");
    if (doc["format"].get<long long>() != kFormat)
        throw std::runtime_error("it was written by another version of the app (history format " + doc["format"].dump() + ")");
    const json& games = doc.at("games");
    if (!games.is_array()) throw std::runtime_error("its games are not a list");
    std::vector<HistoryEntry> out;
    for (size_t i = 0; i < games.size(); ++i) {
        try {
            out.push_back(EntryFromJson(games[i]));
        } catch (const std::exception& e) {
            // Adds the game's position, counted from 1, to the reason. The first bad game ends the
            // reading, and no partial list is returned.
            throw std::runtime_error("game " + std::to_string(i + 1) + ": " + e.what());
        }
    }
    return out;
}

std::string History::ToJson(const std::vector<HistoryEntry>& games) {
    json doc;
    doc["format"] = kFormat;
    json list = json::array();
    for (const HistoryEntry& g : games) list.push_back(EntryToJson(g));
    doc["games"] = std::move(list);
    return doc.dump(1);
}

History::Loaded History::Load() {
    Loaded loaded;
    const std::string& folder = engine::Application::persistentDataPath;
    // No data folder or no file yet is not a failure: the result is an empty history.
    if (folder.empty()) return loaded;
    const fs::path path = fs::path(folder) / kFileName;
    std::error_code ec;
    if (!fs::exists(path, ec)) return loaded;
    std::string problem;
    std::optional<std::string> text;
    // The size is checked before the file is read, so an oversized one is never loaded into
    // memory.
    if (fs::file_size(path, ec) > kMaxBytes)
        problem = "it is far larger than a history";
    else if (!(text = engine::UserFiles::Read(kFileName)))
        problem = "it cannot be read";
    if (problem.empty()) {
        try {
            loaded.games = FromJson(*text);
            return loaded;
        } catch (const std::exception& e) {
            problem = e.what();
        }
    }
    // The file stays whole beside it, under another name, before anything
    // new is written over it.
    const std::string head = "The history of plays cannot be read: " + problem;
    const std::string aside =
        fs::path(engine::FreeSideName(path.string(), ".set-aside", kSetAsideCopies)).filename().string();
    std::error_code moved;
    fs::rename(path, fs::path(folder) / aside, moved);
    if (moved) {
        engine::Log::Error(head + "; it could not be set aside as " + aside + " (" + moved.message() + ")");
        // Tells Add not to write: the unreadable file is still under its own name and would be
        // overwritten.
        loaded.failed = true;
        return loaded;
    }
    engine::UserFiles::Persist();
    engine::Log::Warning(head + "; it is kept as " + aside + " and a new history begins");
    loaded.setAside = aside;
    return loaded;
}

bool History::Add(const HistoryEntry& game) {
    Loaded loaded = Load();
    if (loaded.failed) return false;  // never written over a history that could not be kept
    auto& games = loaded.games;
    auto same = std::find_if(games.begin(), games.end(), [&game](const HistoryEntry& g) {
        // A game already listed under the same timeline id is replaced, so adding it twice leaves
        // one entry. Games without an id never match and are always appended.
        return !game.timeline.id.empty() && g.timeline.id == game.timeline.id;
    });
    if (same != games.end())
        *same = game;
    else
        games.push_back(game);
    if (!engine::UserFiles::Write(kFileName, ToJson(games))) {
        engine::Log::Error("The game could not be added to the history of plays");
        return false;
    }
    return true;
}

HistoryEntry History::Finished(const Adventure& a, int stars) {
    HistoryEntry g;
    g.adventure = a.adventureName;
    g.id = a.cfg ? a.cfg->ID : std::string();
    g.outcome = HistoryEntry::kFinished;
    g.ended = Timeline::wallClock();
    g.elapsed = a.elapsedTime();
    g.timeLeft = a.time();
    g.stars = stars;
    g.hints = a.requestedHintCount();
    // Traps are counted among the code penalties, so they are taken out: 7 penalties with 2 traps
    // make 5 wrong codes.
    g.wrongCodes = a.codePenaltyCount() - a.trapCount();
    g.timeline = a.timeline();
    // The entry holds a copy of the timeline, which must not go on calling the running game's
    // callback.
    g.timeline.onAdded = nullptr;
    return g;
}

std::optional<HistoryEntry> History::Abandoned(const std::string& saveText) {
    const json doc = json::parse(saveText, nullptr, false);
    // The adventure's name is the one thing an abandoned game cannot do without; a save that lacks
    // it gives no entry.
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("adventure") || !doc["adventure"].is_string())
        return std::nullopt;
    HistoryEntry g;
    g.adventure = doc["adventure"].get<std::string>();
    if (g.adventure.empty()) return std::nullopt;
    g.outcome = HistoryEntry::kAbandoned;
    g.ended = Timeline::wallClock();
    // What the save can still tell; a field it cannot is left at nothing.
    auto number = [](const json& j, const char* key) -> double {
        if (!j.is_object() || !j.contains(key) || !j[key].is_number()) return 0;
        const double d = j[key].get<double>();
        // The limit also keeps the later casts to int in range, including the difference of two
        // counts.
        return std::isfinite(d) && std::fabs(d) < 1e8 ? d : 0;
    };
    if (doc.contains("id") && doc["id"].is_string()) g.id = doc["id"].get<std::string>();
    // Looked at where they are: a copy of a damaged save's deeply nested
    // member would recurse as deep as its nesting.
    const json& clock = doc.contains("clock") ? doc.at("clock") : NoValue();
    const json& state = doc.contains("state") ? doc.at("state") : NoValue();
    g.elapsed = std::max(0.0, number(clock, "elapsed"));
    g.timeLeft = number(clock, "time");
    g.hints = std::max(0, static_cast<int>(number(state, "requestedHintCount")));
    g.wrongCodes = std::max(0, static_cast<int>(number(state, "codePenaltyCount") - number(state, "trapCount")));
    try {
        if (doc.contains("story")) g.timeline = Timeline::FromJson(doc["story"]);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("The abandoned game's timeline cannot be read: ") + e.what());
    }
    return g;
}

bool History::AddAbandoned(const std::string& saveText) {
    std::optional<HistoryEntry> g = Abandoned(saveText);
    if (!g) return false;
    // Reported before the entry is stored, so the report goes out even when the history cannot be
    // written.
    TellPlaytestFile(*g);
    return Add(*g);
}

std::string History::DateText(double wallSeconds) {
    // Whole seconds, shown in the device's local time zone.
    const std::time_t t = static_cast<std::time_t>(wallSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &local);
    return buf;
}

std::string History::ToCsv(const std::vector<HistoryEntry>& games) {
    std::string out = "date,adventure,mode,outcome,time used,overtime,stars,hints,wrong codes,team\r\n";
    for (const HistoryEntry& g : games) {
        // Time left of -90 is 90 seconds of overtime; a game that ended in time leaves the column
        // empty.
        const std::string overtime = g.timeLeft < 0 ? Clock(-g.timeLeft) : std::string();
        // The order must match the header line above, as the columns are tied to it only by
        // position.
        const std::vector<std::string> fields = {DateText(g.Date()),
                                                 g.adventure,
                                                 g.timeline.mode,
                                                 g.outcome,
                                                 Clock(g.elapsed),
                                                 overtime,
                                                 g.stars > 0 ? std::to_string(g.stars) : std::string(),
                                                 std::to_string(g.hints),
                                                 std::to_string(g.wrongCodes),
                                                 g.timeline.team};
        for (size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + CsvField(fields[i]);
        out += "\r\n";
    }
    return out;
}

}  // namespace kavrin
