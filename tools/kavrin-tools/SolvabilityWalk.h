#pragma once
// The solvability walk: what a group that reads every card it holds can
// reach, starting from the deck's starting cards. Cards show codes, machine
// numbers and other cards; codes give cards and events; machines give what
// their templates yield (the machine catalogue); events give cards and the
// next event. The walk is generous about order and time (everything that can
// happen, happens) but keeps the rules that lock a step behind another.
//
// The critical path is the shortest way through the same steps: the fewest
// cards, typed codes and solved machines that together reach an End.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Deck.h"
#include "MachineCatalog.h"
#include "StepGraph.h"
#include "content/AdventureCfg.h"

namespace kavrin::tools {

struct WalkResult {
    std::set<int> cards;           // cards the players come to hold
    std::set<int> codesSeen;       // code numbers read off held cards
    std::set<int> machinesSeen;    // machine numbers read off held cards
    std::vector<bool> codeShown;   // per entry of cfg.codes: its result can be shown
    std::vector<bool> machineSolved;  // per entry of cfg.machines
    std::vector<bool> eventShown;     // per entry of cfg.events
    std::set<int> reminders;          // hidden-object reminders that can be armed
    bool typing = false;  // the players can type codes (the Code button, or a keypad machine)
    bool endReached = false;
};

// `ignored`, when given, is one reveal of the deck that the walk leaves unread
// (what the players miss when its card is gone before they used it).
WalkResult Walk(const AdventureCfg& cfg, const Deck& deck, const MachineCatalog& catalog,
                const DeckReveal* ignored = nullptr);
WalkResult Walk(const AdventureCfg& cfg, const Deck& deck, const MachineCatalog& catalog, const WalkOptions& options);

struct CriticalPath {
    bool found = false;
    std::set<int> cards;        // the starting cards and every card the way needs
    std::set<int> puzzles;      // the cards among them that hold a puzzle
    std::set<int> codes;        // the code numbers typed on the way
    std::set<size_t> machines;  // the entries of cfg.machines solved on the way
    int endCode = 0;            // the End code it ends with
};

// The shortest way from the starting cards to any End code, or to the End
// code of entry `endEntry` of cfg.codes.
CriticalPath ShortestWay(const AdventureCfg& cfg, const Deck& deck, const MachineCatalog& catalog,
                         std::optional<size_t> endEntry = std::nullopt);

// "Talmor: shortest way to the End: 44 of 52 cards (85 %), 14 puzzles, 11 codes, 3 machines"
std::string SummaryLine(const std::string& adventure, const Deck& deck, const CriticalPath& path);

// A code variant (75671, 50491) stands for the code of its first four digits.
int BaseCode(int number);

}  // namespace kavrin::tools
