#pragma once
// The machines of one adventure against what their templates need: the
// data-form machines in its Machines/ folder (every field, picture and
// name), and each machine record's card-hint entries, codes, other
// machines, solutions, sounds and string-table keys.
#include <filesystem>
#include <string>
#include <vector>

#include "Diagnostics.h"
#include "MachineCatalog.h"
#include "MessageKeys.h"
#include "SourceFile.h"
#include "content/AdventureCfg.h"

namespace kavrin::tools {

// Checks every "Machines/*.json" under `adventureDir` and adds the
// well-formed ones to `catalog`. Reports name the files under `displayDir`;
// files are read through the app's loader under `contentRoot`.
void CheckMachineForms(const std::filesystem::path& adventureDir, const std::filesystem::path& contentRoot,
                       const std::string& displayDir, MachineCatalog& catalog, Report& report);

// Each machine record of the adventure against its template's needs.
void CheckMachineNeeds(const AdventureCfg& cfg, const SourceFile& file, const MachineCatalog& catalog,
                       Report& report);

// Warns about data-form machines that no machine record opens.
void CheckMachineFormsUsed(const AdventureCfg& cfg, const MachineCatalog& catalog, Report& report);

// The keys the adventure's machines look up: `required` ones have no text to
// fall back on; the others are captions with a built-in English text.
std::vector<MessageKey> MachineKeys(const AdventureCfg& cfg, const MachineCatalog& catalog, bool required);

}  // namespace kavrin::tools
