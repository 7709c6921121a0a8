#pragma once
// What the playtest files say of one adventure, for its author: how many
// groups played and finished, how long the game took them, and where they
// got stuck: the time each card and each code took from the moment its card
// was taken, the wrong codes and hints per card, each machine's attempts,
// and where unfinished games stopped. Times are playing time with the idle
// stretches left out (a game left running during dinner says nothing of a
// card); pauses are counted apart.
//
// The adventure's printed deck (when the author has it) says which card
// shows which code, which cards the groups start with and which numbers are
// hidden on which card; without it the report gives each code's time from
// the start of the game.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Deck.h"
#include "PlaytestFiles.h"

namespace kavrin::tools {

// The median and spread of a set of durations (seconds).
struct Spread {
    int n = 0;
    double median = 0, p25 = 0, p75 = 0, min = 0, max = 0;
    static Spread Of(std::vector<double> values);
};

struct CardRow {
    int card = 0;
    int games = 0;      // games in which the card was taken
    Spread time;        // taken to done (everything it shows solved)
    int wrongCodes = 0; // wrong codes typed while it was the closest open card
    int firstHints = 0, secondHints = 0, answers = 0;  // games that asked each level
};

struct CodeRow {
    int code = 0;
    int card = 0;      // the card that shows it (0: the deck does not say)
    Spread sinceCard;  // from the card taken to the code typed
    Spread at;         // from the start of the game
    int traps = 0;     // games in which it was a trap that cost minutes
};

struct MachineRow {
    int machine = 0;
    int games = 0;     // games that opened it
    int opens = 0, failures = 0, solved = 0;
    Spread toSolve;    // first opened to solved
};

struct AbandonRow {
    std::string where;  // "after code 342", "after machine 14", "before any code"
    int games = 0;
    Spread at;          // playing time when the game stopped
};

struct AdventureReport {
    std::string adventure;
    bool hasDeck = false;
    int plays = 0, finished = 0;
    Spread finishTime;
    std::vector<double> finishTimes;  // one a finished game, in order
    int idleStretches = 0;
    double idleLeftOut = 0;  // seconds of play left out as idle
    int pauses = 0, idlePauses = 0;
    double paused = 0;       // real seconds paused
    std::vector<CardRow> cards;
    std::vector<CodeRow> codes;
    std::vector<MachineRow> machines;
    std::vector<AbandonRow> abandoned;
    int unattributedWrongCodes = 0;
};

// One report per adventure (only `adventure` when it is not empty), in the
// order of their names; `deckOf` gives the deck of an adventure ID, if any.
std::vector<AdventureReport> BuildReports(const PlaytestData& data, const std::string& adventure,
                                          const std::function<std::optional<Deck>(const std::string&)>& deckOf);

// "mm:ss", truncated like the game's own countdown.
std::string Clock(double seconds);

}  // namespace kavrin::tools
