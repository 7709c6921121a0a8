#pragma once
// The group's history of plays, kept in "history.json" in the data folder
// (the browser's storage in the browser) with the same durable writes as the
// game in progress: every game that was finished, and every game that was
// abandoned (replaced by "New game", or a kept game that could not be
// resumed and was set aside), with its date, adventure, mode, time used or
// overtime, stars, hints, wrong codes, the team name typed at the start and
// its whole timeline. A history file that cannot be read is set aside beside
// it (history.json.set-aside, ...) and a new one begins: nothing is lost
// without a word.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/Timeline.h"

namespace kavrin {

class Adventure;

struct HistoryEntry {
    std::string adventure;  // the adventure's folder under GameData/
    std::string id;         // its ID, as the playtest files name it
    std::string outcome;    // kFinished or kAbandoned
    double ended = 0;       // wall-clock seconds when it was finished or abandoned
    double elapsed = 0;     // playing time, seconds
    double timeLeft = 0;    // the countdown at the end; below zero: overtime
    int stars = 0;          // 2 to 5 for a finished game, 0 otherwise
    int hints = 0;
    int wrongCodes = 0;     // codes that opened nothing (traps apart)
    Timeline timeline;      // date, team, mode and every entry

    static constexpr const char* kFinished = "finished";
    static constexpr const char* kAbandoned = "abandoned";

    // The date the group shows for the game: its first play, else its end.
    double Date() const { return timeline.date > 0 ? timeline.date : ended; }
};

class History {
public:
    static const char* const kFileName;  // "history.json"
    static constexpr int kFormat = 1;
    // A history is some kilobytes a game; a file beyond this is no history.
    static constexpr size_t kMaxBytes = 64u * 1024 * 1024;
    static constexpr int kSetAsideCopies = 10;

    struct Loaded {
        std::vector<HistoryEntry> games;  // oldest first
        std::string setAside;  // the name a broken file was set aside as (empty: none)
        bool failed = false;   // a broken file could not be set aside: it is left as it was
    };
    // Reads the history; a broken file is set aside (logged) and reads as empty.
    static Loaded Load();
    // Adds a game (a game already there under its id is replaced) and writes
    // the history again; false (logged) when it could not be written.
    static bool Add(const HistoryEntry& game);

    // ---- where entries come from ----
    // The game on the screen, now that it is over (`stars` from its score).
    static HistoryEntry Finished(const Adventure& game, int stars);
    // A kept game (the text of a save) that the players leave for good;
    // nothing for a save too broken to tell which game it was.
    static std::optional<HistoryEntry> Abandoned(const std::string& saveText);
    // Adds the kept game as abandoned (and tells the playtest file); false
    // when there was nothing to add.
    static bool AddAbandoned(const std::string& saveText);

    // ---- export ----
    // One line a game: date, adventure, mode, outcome, time used, overtime,
    // stars, hints, wrong codes, team (RFC 4180 quoting, a header line).
    static std::string ToCsv(const std::vector<HistoryEntry>& games);
    // The whole history as the file keeps it.
    static std::string ToJson(const std::vector<HistoryEntry>& games);
    // Throws std::runtime_error with the reason for a text that is no history.
    static std::vector<HistoryEntry> FromJson(const std::string& text);

    // "2025-03-14 20:31" in local time.
    static std::string DateText(double wallSeconds);
};

}  // namespace kavrin
