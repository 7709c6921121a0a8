#pragma once
// The game in progress, kept on the disk so that a phone call, a flat battery
// or the system ending the app costs the players at most a few seconds of
// play: the countdown and the playing time, the counters and penalties, what
// has been used and asked, the hint list, the armed reminder and event, the
// machines' flags and texts, the music and the panel or machine that is open.
//
// The game screen writes it whenever something of that changes (it looks
// kCheckInterval after the last look), at least every kSaveInterval seconds
// while the countdown runs (the loop wakes for it), and once more when the
// players leave the game, the window closes or a quit signal comes; the menu
// offers to resume it; resuming puts everything back with the game paused.
// Leaving keeps it, as a kill would; a finished game clears it. A save that cannot be used (broken, written by
// another format, or for an adventure whose content changed since) is set
// aside beside it, with a log line, and the menu says so.
#include <cstddef>
#include <optional>
#include <string>

#include "game/TimeMode.h"

namespace kavrin {

class Adventure;

// Every byte of the save goes through this pair, so another platform (the
// browser keeps its files elsewhere) swaps just these two. `name` is a file
// name in the user's data folder; with no data folder nothing is kept.
namespace save_store {
// Replaces the file atomically (flushed temporary file, rename, folder
// flushed); an empty text removes it. False when it could not be done.
bool Write(const std::string& name, const std::string& text);
// The whole file, or nothing when there is none.
std::optional<std::string> Read(const std::string& name);
}  // namespace save_store

struct AdventureCfg;

// What became of a save that cannot be used.
enum class SaveAside {
    Kept,    // copied beside it under another name, the save itself removed
    Failed,  // the data folder could not take it: it stays where it is
};

// What the menu shows of a save it may offer.
struct SavedGame {
    std::string adventure;  // the adventure's folder under GameData/
    double timeLeft = 0;    // seconds; below zero in overtime
    std::string text;       // the whole save, handed to the game screen
    SaveAside aside = SaveAside::Kept;  // when it was set aside
    TimeMode mode = TimeMode::Standard;
    double timeUsed = 0;    // the playing time and every penalty: what an untimed game's clock shows
};

class GameSave {
public:
    static constexpr int kFormat = 1;             // raised whenever the layout changes
    // Seconds of real time between writes while playing: with frames at most
    // a second apart, a kill costs at most five seconds of play.
    static constexpr double kSaveInterval = 4;
    static constexpr double kCheckInterval = 0.25;  // how often a change is looked for
    static const char* const kFileName;           // "game-save.json"
    static constexpr size_t kMaxBytes = 4u * 1024 * 1024;  // a save is a few kilobytes
    static constexpr int kSetAsideCopies = 10;  // the newest saves set aside that are kept
    using Aside = SaveAside;

    // ---- the menu ----
    enum class Found { None, Usable, SetAside };
    // Reads the save. Usable: `out` says what it is. SetAside: it could not
    // be used and is now beside the save under another name (logged; `out`
    // says whether that worked).
    static Found Inspect(SavedGame& out);
    // Why a usable save cannot be this adventure's game (every field within
    // what the adventure can hold), or an empty text when it can.
    static std::string Fits(const SavedGame& game, AdventureCfg& cfg);
    // Sets the save aside with a log line giving `reason` and what was done
    // (the menu does this when the adventure is no longer offered). Only the
    // newest kSetAsideCopies copies are kept; a copy that cannot be written
    // leaves the save where it is.
    static Aside SetAside(const std::string& text, const std::string& reason);
    // What the players are told of a save that could not be resumed.
    static std::string UnusableText(Aside aside);
    // The players chose to resume: the next game screen for that adventure
    // starts from it.
    static void Resume(const SavedGame& game);
    // The game ended: no save any more.
    static void Clear();
    // The players chose a new game instead: the kept game joins the history
    // as abandoned, and the save goes.
    static void Abandon();

    // ---- the game screen ----
    // At the start of the screen: puts a chosen save back when it is for
    // this adventure (the game then waits, paused, for play). True when it did.
    static bool Restore(Adventure& adventure);
    // Every frame: writes the save when the game changed or when it is due.
    static void Step(Adventure& adventure);
    // Seconds until the next write is due while playing (the loop wakes then).
    static double NextWriteIn(const Adventure& adventure);
    // Writes the game as it is now, whatever changed (the players leave, the
    // program ends); nothing for a game that has not started or is over.
    static void Flush(Adventure& adventure);
    // The fingerprint of an adventure's configuration file as it is now.
    static std::string ContentHash(const std::string& adventureFolder);

    // Forgets what the process knows of saves (a test's fresh process).
    static void Reset();
};

}  // namespace kavrin
