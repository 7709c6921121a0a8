#pragma once
// One adventure file read whole or not at all: a file that cannot be read,
// does not parse, stops the binder half-way or gives a countdown the game
// refuses yields no record, and a sentence saying why.
#include <memory>
#include <string>

#include "AdventureCfg.h"

namespace kavrin {

// Read through the content loader confined to `contentRoot` (empty: the
// app's content folder).
std::shared_ptr<AdventureCfg> ReadAdventureFile(const std::string& path, std::string& problem,
                                                const std::string& contentRoot = {});

}  // namespace kavrin
