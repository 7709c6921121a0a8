#pragma once
// `check` on an adventure's deck: the deck's own form, every card the
// content names, the texts of the cards, and the solvability walk from the
// starting cards to the End code. An adventure without a deck is left alone.
#include <filesystem>

#include "Diagnostics.h"
#include "MachineCatalog.h"
#include "SourceFile.h"
#include "content/AdventureCfg.h"

namespace kavrin::tools {

// `adventureFolder` holds {ID}.json (read into `cfg` from `file`), Locale/ and Deck/;
// the walk knows what each machine yields from `catalog` (the built-in machines
// plus the adventure's own data-form machines).
void CheckDeck(const AdventureCfg& cfg, const std::filesystem::path& adventureFolder, const SourceFile& file,
               const MachineCatalog& catalog, Report& report);

}  // namespace kavrin::tools
