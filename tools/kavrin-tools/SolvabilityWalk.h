#pragma once
// The solvability walk: what a group that reads every card it holds can
// reach, starting from the deck's starting cards. Cards show codes, machine
// numbers and other cards; codes give cards and events; machines give what
// their templates yield (the machine catalogue); events give cards and the
// next event. The walk is generous about order and time (everything that can
// happen, happens) but keeps the rules that lock a step behind another.
#include <set>
#include <vector>

#include "Deck.h"
#include "MachineCatalog.h"
#include "content/AdventureCfg.h"

namespace kavrin::tools {

struct WalkResult {
    std::set<int> cards;           // cards the players come to hold
    std::set<int> codesSeen;       // code numbers read off held cards
    std::set<int> machinesSeen;    // machine numbers read off held cards
    std::vector<bool> codeShown;   // per entry of cfg.codes: its result can be shown
    std::vector<bool> machineSolved;  // per entry of cfg.machines
    std::vector<bool> eventShown;     // per entry of cfg.events
    bool typing = false;  // the players can type codes (the Code button, or a keypad machine)
    bool endReached = false;
};

// `ignored`, when given, is one reveal of the deck that the walk leaves unread
// (what the players miss when its card is gone before they used it).
WalkResult Walk(const AdventureCfg& cfg, const Deck& deck, const MachineCatalog& catalog,
                const DeckReveal* ignored = nullptr);

// A code variant (75671, 50491) stands for the code of its first four digits.
int BaseCode(int number);

}  // namespace kavrin::tools
