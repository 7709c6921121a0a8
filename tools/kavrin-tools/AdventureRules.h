#pragma once
// What an adventure file must get right beyond binding: its ID, references
// between its entries, Dial codes, card lists, the names of sounds, fonts
// and screens, and the rules that single out one adventure number.
#include <filesystem>
#include <string>

#include "Diagnostics.h"
#include "MachineCatalog.h"
#include "SourceFile.h"
#include "content/AdventureCfg.h"

namespace kavrin::tools {

struct AdventureRuleOptions {
    // A missing machine or event screen is a warning: the game goes on (the
    // screen stays empty) and screens land one by one. When the build has
    // none of a kind at all, the warning says so.
    bool machineTemplatesKnown = false;
    bool eventTemplatesKnown = false;
    // The machine templates the adventure can open (built in or its own data form).
    const MachineCatalog* catalog = nullptr;
    // The content folder (holding GameData/, Covers/, Skins/); empty: the
    // pictures it names are not looked for.
    std::filesystem::path contentRoot;
};

void CheckAdventureRules(AdventureCfg& cfg, const std::string& folder, const SourceFile& file,
                         const AdventureRuleOptions& options, Report& report);

// Whether a four-digit code reads as a day and a month in either order
// (29 February included); `reading` gets the dates it reads as.
bool ReadsAsDate(int code, std::string& reading);

}  // namespace kavrin::tools
