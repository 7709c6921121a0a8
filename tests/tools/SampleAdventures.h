#pragma once
// The sample adventures and the rules each one is held to. Every row's walk
// reaches its End and every row has a play script. `hour` turns on the rules
// of a 60-minute game: 45 to 60 cards, at least 80 % of them and at least
// ten puzzles on the shortest way to the End, every puzzle card hinted, and
// nothing for `check` to report. The tutorial keeps rules of its own: short,
// every card but its trap on the shortest way, every puzzle card hinted,
// nothing to report.
namespace kavrin::tools {

struct SampleAdventure {
    const char* id;
    bool hour;
    bool tutorial;
};

inline constexpr SampleAdventure kSampleAdventures[] = {
    {"Tuto", false, true},
    {"Ostravel", true, false},
    {"Vosk", true, false},
    {"Talmor", true, false},
    {"Bruvane", true, false},
};

}  // namespace kavrin::tools
