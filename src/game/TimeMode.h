#pragma once
// How much time a table gives itself. Standard plays the adventure as
// written; Relaxed and Family stretch every amount of time the countdown
// deals in (its start, penalties, bonuses, restarts and final countdowns) by
// the same factor, so a wrong code costs the same share of the game in every
// mode; Untimed has no countdown at all: the clock counts the time used up
// from zero and nothing happens when it passes the adventure's time.
// A table's choice is remembered per adventure.
#include <optional>
#include <string>

namespace kavrin {

enum class TimeMode { Standard, Relaxed, Family, Untimed };

namespace time_mode {

inline constexpr TimeMode kAll[] = {TimeMode::Standard, TimeMode::Relaxed, TimeMode::Family, TimeMode::Untimed};

// What the countdown's amounts are multiplied by (1 for Untimed: its clock
// adds penalties as they are written).
double Scale(TimeMode mode);
// The name kept in saves and preferences ("Standard", "Relaxed", ...).
const char* Name(TimeMode mode);
std::optional<TimeMode> Parse(const std::string& name);
// String-table keys of the mode's name and of its one-line description.
std::string NameKey(TimeMode mode);
std::string DescriptionKey(TimeMode mode);
// The name in the current language (the built-in English one without a table).
std::string ShownName(TimeMode mode);
// "Time: Relaxed": the line that names the table's time.
std::string ModeLine(TimeMode mode);
// The cues at 10, 5 and 1 minutes left come by themselves in the modes made
// for slower tables; there is nothing to cue without a countdown.
bool CuesByDefault(TimeMode mode);
bool CuesOffered(TimeMode mode);

// The mode this adventure was last played in (Standard the first time).
TimeMode Stored(const std::string& adventureId);
// Choosing a mode also sets the cues to that mode's default.
void Store(const std::string& adventureId, TimeMode mode);
bool StoredCues(const std::string& adventureId);
void StoreCues(const std::string& adventureId, bool on);

// "4.5" or "4,5" as the current language writes a number of minutes
// (whole numbers without a decimal part).
std::string MinutesNumber(double minutes);

}  // namespace time_mode
}  // namespace kavrin
