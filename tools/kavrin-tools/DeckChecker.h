#pragma once
// `check` on an adventure's deck: the deck's own form, every card the
// content names, the texts of the cards, and the solvability walk from the
// starting cards to the End code. An adventure without a deck is left alone.
#include <filesystem>
#include <string>
#include <vector>

#include "Diagnostics.h"
#include "MachineCatalog.h"
#include "SourceFile.h"
#include "content/AdventureCfg.h"

namespace kavrin::tools {

// `adventureFolder` holds {ID}.json (read into `cfg` from `file`), Locale/ and Deck/;
// the walk knows what each machine yields from `catalog` (the built-in machines
// plus the adventure's own data-form machines).
struct DeckCheckOptions {
    // The languages whose card texts are measured as the deck prints them
    // (each falling back on English); none: the texts are not measured.
    std::vector<std::string> locales;
    std::filesystem::path fontsDir;  // the printer's fonts
};

void CheckDeck(const AdventureCfg& cfg, const std::filesystem::path& adventureFolder, const SourceFile& file,
               const MachineCatalog& catalog, Report& report, const DeckCheckOptions& options = {});

// The line `check` prints for the deck of an adventure folder ("Talmor:
// shortest way to the End: ..."), read afresh from its files; empty when the
// adventure or its deck cannot be read.
std::string ShortestWaySummary(const std::filesystem::path& adventureFolder, const std::filesystem::path& contentRoot);

}  // namespace kavrin::tools
