/*
 * Records one game as a list of timed entries and turns it into JSON and back. Entries made during
 * play go through Add, which enforces the limit and calls onAdded; FromJson fills the list
 * directly, so loading announces nothing. Idle stretches are measured from _lastInput. A stop
 * notes its moment on two clocks, and the next Played turns that into the length of the pause and
 * clears both.
 */
#include "game/Timeline.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>

namespace kavrin {

using nlohmann::json;

std::function<double()> Timeline::wallClock = [] {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
};

namespace {

struct KindName {
    TimelineEntry::Kind kind;
    const char* name;
};

// Read in both directions, by KindName and KindFromName. The names are what gets saved: change one
// and FromJson refuses entries written under the old name. A kind without a row would be written
// as "play".
constexpr KindName kKinds[] = {
    {TimelineEntry::Kind::Play, "play"},         {TimelineEntry::Kind::Pause, "pause"},
    {TimelineEntry::Kind::Code, "code"},         {TimelineEntry::Kind::Hint, "hint"},
    {TimelineEntry::Kind::Machine, "machine"},   {TimelineEntry::Kind::Solved, "solved"},
    {TimelineEntry::Kind::Failed, "failed"},     {TimelineEntry::Kind::Reminder, "reminder"},
    {TimelineEntry::Kind::Event, "event"},       {TimelineEntry::Kind::Penalty, "penalty"},
    {TimelineEntry::Kind::TimeOver, "time_over"}, {TimelineEntry::Kind::Idle, "idle"},
    {TimelineEntry::Kind::Leave, "leave"},       {TimelineEntry::Kind::Resume, "resume"},
};

// Times of a game: from its start to a few days of overtime.
constexpr double kMaxSeconds = 1e7;

double Seconds(const json& v, const char* what) {
    if (!v.is_number()) throw std::runtime_error(std::string(what) + " is not a number");
    const double d = v.get<double>();
    // NaN passes both comparisons, hence the separate finite test.
    if (!std::isfinite(d) || d < -kMaxSeconds || d > kMaxSeconds) throw std::runtime_error(std::string(what) + " is out of range");
    return d;
}

int Whole(const json& v, const char* what) {
    // The JSON library parses 3.0 as floating point, so it is refused just like 3.5.
    if (!v.is_number_integer()) throw std::runtime_error(std::string(what) + " is not a whole number");
    const long long n = v.get<long long>();
    // Checked while still a long long, so the cast to int below cannot lose anything.
    if (n < -1000000000LL || n > 1000000000LL) throw std::runtime_error(std::string(what) + " is out of range");
    return static_cast<int>(n);
}

std::string ShortText(const json& v, const char* what, size_t most = 200) {
    if (!v.is_string()) throw std::runtime_error(std::string(what) + " is not a text");
    std::string s = v.get<std::string>();
    // Counts bytes, not characters.
    if (s.size() > most) throw std::runtime_error(std::string(what) + " is far too long");
    return s;
}

// Whole seconds to the millisecond: enough for any table, and short lines.
double Rounded(double s) { return std::round(s * 1000) / 1000; }

// Pads to 16 hex digits, so even a draw of 0 gives a text that is not empty; started() relies on
// that.
std::string NewId() {
    std::random_device device;
    std::uniform_int_distribution<unsigned long long> draw;
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", draw(device));
    return buf;
}

}  // namespace

TimelineEntry TimelineEntry::Handing(Kind kind, int number, std::string take, std::string discard) {
    TimelineEntry e;
    e.kind = kind;
    e.number = number;
    e.take = std::move(take);
    e.discard = std::move(discard);
    return e;
}

const char* TimelineEntry::KindName(Kind kind) {
    for (const auto& k : kKinds)
        if (k.kind == kind) return k.name;
    return "play";
}

bool TimelineEntry::KindFromName(const std::string& name, Kind& kind) {
    for (const auto& k : kKinds)
        if (name == k.name) {
            kind = k.kind;
            return true;
        }
    return false;
}

// Members still at their defaults are mostly left out, which keeps lines short; FromJson gives a
// missing one the same default. Only "t" and "kind" are required when reading.
json TimelineEntry::ToJson() const {
    json j;
    j["t"] = Rounded(t);
    j["kind"] = KindName(kind);
    if (number != 0) j["n"] = number;
    if (!type.empty()) j["type"] = type;
    if (!result.empty()) j["result"] = result;
    if (level != 0) j["level"] = level;
    if (minutes != 0) j["minutes"] = minutes;
    if (!take.empty()) j["take"] = take;
    if (!discard.empty()) j["discard"] = discard;
    if (kind == Kind::Idle) j["to"] = Rounded(to);
    if (kind == Kind::Play && paused > 0) j["paused"] = Rounded(paused);
    if (idle) j["idle"] = true;
    if (automatic) j["auto"] = true;
    return j;
}

TimelineEntry TimelineEntry::FromJson(const json& j) {
    if (!j.is_object()) throw std::runtime_error("an entry is not an object");
    TimelineEntry e;
    e.t = Seconds(j.at("t"), "an entry's time");
    if (!KindFromName(ShortText(j.at("kind"), "an entry's kind"), e.kind)) throw std::runtime_error("an entry of no known kind");
    if (j.contains("n")) e.number = Whole(j["n"], "an entry's number");
    if (j.contains("type")) e.type = ShortText(j["type"], "a code's type");
    if (j.contains("result")) e.result = ShortText(j["result"], "a code's result");
    if (j.contains("level")) e.level = Whole(j["level"], "a hint's level");
    if (j.contains("minutes")) e.minutes = Whole(j["minutes"], "an entry's minutes");
    if (j.contains("take")) e.take = ShortText(j["take"], "the cards taken", 1000);
    if (j.contains("discard")) e.discard = ShortText(j["discard"], "the cards discarded", 1000);
    if (j.contains("to")) e.to = Seconds(j["to"], "an idle stretch's end");
    if (j.contains("paused")) e.paused = Seconds(j["paused"], "a pause");
    // Anything but a boolean reads as false here instead of refusing the entry.
    if (j.contains("idle")) e.idle = j["idle"].is_boolean() && j["idle"].get<bool>();
    if (j.contains("auto")) e.automatic = j["auto"].is_boolean() && j["auto"].get<bool>();
    return e;
}

bool Timeline::Add(TimelineEntry e) {
    if (_entries.size() >= kMaxEntries) {
        // Still counted, so revision() changes even when the entry is not kept.
        ++_dropped;
        return false;
    }
    _entries.push_back(std::move(e));
    // Called after the push with a reference into the vector, which a later Add may invalidate by
    // growing it.
    if (onAdded) onAdded(_entries.back());
    return true;
}

void Timeline::Input(double t) {
    // Strictly longer than the limit: with the last input at 100, a press at 750 adds an idle
    // entry from 100 to 750, while one at 700 (exactly 600 seconds) adds none.
    if (t - _lastInput > kIdleSeconds) {
        TimelineEntry e;
        e.kind = TimelineEntry::Kind::Idle;
        e.t = _lastInput;
        e.to = t;
        Add(e);
    }
    // Never moves back, so an earlier time cannot lengthen the next quiet stretch.
    _lastInput = std::max(_lastInput, t);
}

void Timeline::Over(double t) { Input(t); }

void Timeline::Played(double t, double mono) {
    // Only the first play draws the id and date; later plays keep them, and so does a game loaded
    // with its id.
    if (!started()) {
        id = NewId();
        date = wallClock();
    }
    TimelineEntry e;
    e.kind = TimelineEntry::Kind::Play;
    e.t = t;
    // The monotonic clock is preferred because the wall clock can be changed during a pause. After
    // Restored only the wall time is left, and at a first play neither is set, so the pause stays
    // 0.
    if (_stoppedMono >= 0)
        e.paused = mono - _stoppedMono;
    else if (_stoppedWall >= 0)
        e.paused = wallClock() - _stoppedWall;
    // A wall clock set back during the pause would give a negative length.
    e.paused = std::max(0.0, e.paused);
    e.idle = e.paused > kIdleSeconds;
    // Both must be cleared, or a later Leave would take the old stop for its own start.
    _stoppedMono = _stoppedWall = -1;
    // The time paused is not playing time: the quiet stretch starts anew.
    _lastInput = t;
    Add(e);
}

void Timeline::Stopped(TimelineEntry::Kind kind, double t, double mono) {
    // Comes first so that an idle stretch stands in the list before the stop that ended it.
    Input(t);
    TimelineEntry e;
    e.kind = kind;
    e.t = t;
    // Leaving a paused game keeps the pause's start: the game has stood since then.
    if (kind == TimelineEntry::Kind::Pause || _stoppedWall < 0) {
        _stoppedMono = mono;
        _stoppedWall = wallClock();
    }
    Add(e);
}

void Timeline::Paused(double t, double mono) { Stopped(TimelineEntry::Kind::Pause, t, mono); }
void Timeline::Left(double t, double mono) { Stopped(TimelineEntry::Kind::Leave, t, mono); }

void Timeline::Restored(double t, double wall) {
    _stoppedMono = -1;  // another process's clock
    // A game saved while stopped keeps its own start; one saved while running counts from the time
    // of the save.
    if (_stoppedWall < 0) _stoppedWall = wall;
    TimelineEntry e;
    e.kind = TimelineEntry::Kind::Resume;
    e.t = t;
    Add(e);
}

// A run of spaces or control characters is only remembered, and becomes one space when a kept
// character follows: " Red \t Fox " becomes "Red Fox". The limit counts characters, while i walks
// over bytes.
std::string Timeline::CleanTeamName(const std::string& typed) {
    std::string out;
    size_t characters = 0;
    bool space = false;
    for (size_t i = 0; i < typed.size() && characters < kMaxTeamName;) {
        const unsigned char c = static_cast<unsigned char>(typed[i]);
        // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes. 0 marks a byte
        // that cannot start a character.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The length test also keeps the loop below from reading past the end.
        if (len == 0 || i + len > typed.size()) {  // not UTF-8: skipped
            ++i;
            continue;
        }
        bool whole = true;
        // Each following byte must have 10 as its top bits. If one does not, only the lead byte is
        // skipped, so in 0xC3 followed by "A" the "A" is kept.
        for (size_t k = 1; k < len; ++k) whole = whole && (static_cast<unsigned char>(typed[i + k]) >> 6) == 2;
        if (!whole) {
            ++i;
            continue;
        }
        if (len == 1 && (c <= 0x20 || c == 0x7f)) {  // spaces and control characters part words
            space = true;
            ++i;
            continue;
        }
        if (space && !out.empty()) {
            out += ' ';
            ++characters;
            if (characters >= kMaxTeamName) break;
        }
        space = false;
        out.append(typed, i, len);
        ++characters;
        i += len;
    }
    return out;
}

json Timeline::ToJson() const {
    json j;
    j["id"] = id;
    j["date"] = date;
    j["team"] = team;
    j["mode"] = mode;
    json list = json::array();
    for (const TimelineEntry& e : _entries) list.push_back(e.ToJson());
    j["entries"] = std::move(list);
    if (_dropped > 0) j["dropped"] = _dropped;
    j["lastInput"] = Rounded(_lastInput);
    // The monotonic stop time is not saved, as it means nothing to another process.
    j["stoppedWall"] = _stoppedWall;
    return j;
}

Timeline Timeline::FromJson(const json& j) {
    Timeline tl;
    // No timeline at all reads as a game not yet started.
    if (j.is_null()) return tl;
    if (!j.is_object()) throw std::runtime_error("the timeline is not an object");
    if (j.contains("id")) tl.id = ShortText(j["id"], "the game's id", 64);
    if (j.contains("date")) {
        tl.date = j["date"].is_number() ? j["date"].get<double>() : 0;
        if (!std::isfinite(tl.date) || tl.date < 0 || tl.date > 1e11) throw std::runtime_error("the game's date is out of range");
    }
    // Cleaned again, so a name changed in the save keeps to the same rules. 24 characters of at
    // most 4 bytes fit well within the 200 bytes allowed.
    if (j.contains("team")) tl.team = CleanTeamName(ShortText(j["team"], "the team name"));
    if (j.contains("mode")) tl.mode = ShortText(j["mode"], "the mode", 40);
    if (j.contains("entries")) {
        const json& list = j["entries"];
        if (!list.is_array()) throw std::runtime_error("the timeline's entries are not a list");
        // Exactly kMaxEntries is accepted, since Add fills the list up to that number.
        if (list.size() > kMaxEntries) throw std::runtime_error("the timeline holds far too many entries");
        for (const json& e : list) tl._entries.push_back(TimelineEntry::FromJson(e));
    }
    // Raised to 0 before the cast, which would turn -1 into a huge count.
    if (j.contains("dropped")) tl._dropped = static_cast<size_t>(std::max(0, Whole(j["dropped"], "the entries dropped")));
    if (j.contains("lastInput")) tl._lastInput = Seconds(j["lastInput"], "the last input");
    if (j.contains("stoppedWall")) {
        const double w = j["stoppedWall"].is_number() ? j["stoppedWall"].get<double>() : -1;
        // An unusable time becomes -1, as if play had not stopped, so Restored then falls back on
        // the time of the save.
        tl._stoppedWall = std::isfinite(w) && w <= 1e11 ? w : -1;
    }
    return tl;
}

}  // namespace kavrin
