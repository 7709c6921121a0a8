#pragma once
// What makes a deck fair to the group at the table, beyond being winnable:
// no code a group could type by chance or by habit opens a step early; a
// question's answers are in hand before it is asked, and a wrong answer
// never leaves the game unwinnable; a code's digits can all be in hand at
// once; a hidden number's reminder can come before the group needs it.
#include "Deck.h"
#include "Diagnostics.h"
#include "MachineCatalog.h"
#include "SourceFile.h"
#include "content/AdventureCfg.h"

namespace kavrin::tools {

// `file` is the adventure file, the deck's own file is in `deck`. Run only
// on an adventure whose End can be reached.
void CheckFairness(const AdventureCfg& cfg, const Deck& deck, const SourceFile& file, const MachineCatalog& catalog,
                   Report& report);

// Why a group could type the number without reading it anywhere: "four
// equal digits", "a run of digits", ...; empty when it is no such number.
std::string GuessableBecause(int number);

}  // namespace kavrin::tools
