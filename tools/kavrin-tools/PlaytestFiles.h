#pragma once
// The playtest files players send an author: the app's analytics files, one
// JSON object a line. The lines of event "timeline" are the entries of each
// game's timeline, named by the game's id and their index; other lines (the
// start and end summaries) are skipped. Any number of files merge: a game
// whose lines come twice (a file sent again) keeps one entry per index.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kavrin::tools {

struct PlayEntry {
    int index = 0;
    double t = 0;      // playing time, seconds
    std::string kind;  // play, pause, code, hint, machine, solved, failed, reminder, event, penalty, time_over, idle, leave, resume, abandoned
    int n = 0;
    std::string type, result;
    int level = 0, minutes = 0;
    std::string take, discard;
    double to = 0;      // an idle stretch's end
    double paused = 0;  // a play: real seconds the game stood before it
    bool idle = false;
};

struct PlayedGame {
    std::string id, adventure, language, mode;
    std::vector<PlayEntry> entries;  // by index
    bool Finished() const;   // an End code was taken
    bool Abandoned() const;  // the players gave it up (else it was left, or still runs)
};

struct PlaytestData {
    std::vector<PlayedGame> games;      // in the order first met
    std::vector<std::string> problems;  // "file:line: what is wrong" for each line skipped
    int timelineLines = 0;
    std::map<std::string, size_t> byId;  // a game's place in `games`
};

// Lines longer than this, or files larger, are no playtest file's.
constexpr size_t kMaxPlaytestLine = 64 * 1024;
constexpr unsigned long long kMaxPlaytestFile = 256ull * 1024 * 1024;

PlaytestData ReadPlaytestFiles(const std::vector<std::filesystem::path>& files);
// The lines of one text, as if read from a file of that name.
void ReadPlaytestText(const std::string& text, const std::string& name, PlaytestData& into);

}  // namespace kavrin::tools
