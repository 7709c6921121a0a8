#pragma once
// The group's own story of one game: who played (an optional team name),
// when it started, in which mode, and every event with the playing time it
// came at: play and pause, codes typed (right, wrong, trap, with the minutes
// they cost), hints and their levels, machines opened, solved and failed,
// reminders and events shown, penalties, the countdown's zero. The save keeps
// it, the history keeps it once the game is over, the victory screen draws
// it, and with the players' consent its lines go to the playtest file.
//
// Pauses do not run the playing time: each play after a pause says how long
// the game stood (real seconds). A pause, or a stretch of play without any
// touch or key, longer than kIdleSeconds is marked idle: a group that went
// for dinner did not spend that time on a card.
#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace kavrin {

struct TimelineEntry {
    enum class Kind {
        Play,      // the countdown runs (the first one starts the game)
        Pause,
        Code,      // a code typed or shown: `number`, `type`, `result`, `minutes`, its cards
        Hint,      // `number` is the card, `level` 1, 2 or 3 (the answer)
        Machine,   // a machine opened
        Solved,    // a machine solved, with the cards it hands out
        Failed,    // a wrong answer in a machine, with its minutes
        Reminder,  // a hidden-object reminder shown (`automatic` when it came by itself)
        Event,     // a timed or coded event shown, with its cards
        Penalty,   // the penalty button, with its minutes
        TimeOver,  // the countdown reached zero
        Idle,      // play without any input from `t` to `to`
        Leave,     // the players left the game (it is kept)
        Resume,    // the kept game came back
    };

    double t = 0;  // playing time, seconds
    Kind kind = Kind::Play;
    int number = 0;
    std::string type;    // a code's kind of code ("Code", "End", "Penal", ...)
    std::string result;  // a code's: "right", "wrong", "trap", "early"
    int level = 0;
    int minutes = 0;     // what it took off the countdown
    std::string take, discard;  // the cards it handed out and took back
    double to = 0;       // an idle stretch's end
    double paused = 0;   // a play: real seconds the game stood before it
    bool idle = false;   // a play after a pause longer than kIdleSeconds
    bool automatic = false;

    // An entry that hands out and takes back cards (a code, a solved machine, an event).
    static TimelineEntry Handing(Kind kind, int number, std::string take, std::string discard);
    static const char* KindName(Kind kind);
    static bool KindFromName(const std::string& name, Kind& kind);
    nlohmann::json ToJson() const;
    // Throws std::runtime_error for an entry that is not one.
    static TimelineEntry FromJson(const nlohmann::json& j);
};

class Timeline {
public:
    // A game of an hour holds a few hundred entries; a game left running for
    // days with a machine that counts every wrong answer keeps its first
    // kMaxEntries, so no save or history grows without bound.
    static constexpr size_t kMaxEntries = 2000;
    static constexpr double kIdleSeconds = 600;
    static constexpr size_t kMaxTeamName = 24;  // characters

    // Seconds since 1970 (a test sets its own clock).
    static std::function<double()> wallClock;

    // ---- who and when ----
    std::string id;      // drawn at the first play; names the game in every line it writes
    double date = 0;     // wall-clock seconds of the first play
    std::string team;    // as typed before the first play, at most kMaxTeamName characters
    std::string mode;    // the time mode, when the game has one

    // Adds the entry (dropped beyond kMaxEntries, counted); true when kept.
    // Every kept entry is handed to `onAdded` (the playtest file's lines).
    bool Add(TimelineEntry e);
    std::function<void(const TimelineEntry&)> onAdded;
    const std::vector<TimelineEntry>& entries() const { return _entries; }
    size_t dropped() const { return _dropped; }
    // Changes with every entry (the save notices it).
    size_t revision() const { return _entries.size() + _dropped; }

    // ---- what the game screen tells it (each adds its entries) ----
    // `t` is the playing time, `mono` the monotonic clock: a pause is
    // measured on it within a process, on the wall clock across a restart.
    // Each is a press, so a long quiet stretch before it is added first.
    void Played(double t, double mono);
    void Paused(double t, double mono);
    void Left(double t, double mono);
    // A touch, press or key at playing time `t`.
    void Input(double t);
    // The game is over: a quiet stretch up to its end counts too.
    void Over(double t);
    // Put back from a save written at `wall` (seconds since 1970), at playing
    // time `t`: a game that was running then has stood since.
    void Restored(double t, double wall);
    bool started() const { return !id.empty(); }

    // The team name as it may be kept: control characters dropped, spaces
    // folded, at most kMaxTeamName characters (whole UTF-8 characters).
    static std::string CleanTeamName(const std::string& typed);

    // ---- kept ----
    nlohmann::json ToJson() const;
    // A missing member reads as empty; anything that is no timeline throws
    // std::runtime_error with the reason.
    static Timeline FromJson(const nlohmann::json& j);

private:
    void Stopped(TimelineEntry::Kind kind, double t, double mono);

    std::vector<TimelineEntry> _entries;
    size_t _dropped = 0;
    double _lastInput = 0;      // playing time of the last input
    double _stoppedWall = -1;   // wall clock when play last stopped; -1 playing or never
    double _stoppedMono = -1;   // the same on this process's monotonic clock
};

}  // namespace kavrin
