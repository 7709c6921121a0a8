#pragma once
// One way to read an adventure, for the menu, the boxes, the game screen and
// the tools: its file read whole or not at all (a file that cannot be read,
// does not parse, stops the binder half-way or gives a countdown the game
// refuses yields no record, and a sentence saying why), and its title as the
// players see it.
#include <memory>
#include <optional>
#include <string>

#include "AdventureCfg.h"

namespace kavrin {

// "{gameData}/{folder}/{folder}.json" (`gameData` ends with "/").
std::string AdventureFilePath(const std::string& gameData, const std::string& folder);

// Read through the content loader confined to `contentRoot` (empty: the
// app's content folder). A file that names no ID takes its folder's name:
// the folder is the adventure.
std::shared_ptr<AdventureCfg> ReadAdventureFile(const std::string& path, std::string& problem,
                                                const std::string& contentRoot = {});

// The "title" of the adventure's string table in `locale`; nothing when the
// table is missing, broken (logged) or has no title.
std::optional<std::string> ReadAdventureTitle(const std::string& gameData, const std::string& folder,
                                              const std::string& locale);

// What the menu and the boxes call an adventure: its table's title, else the
// display name of its file, else its ID (`cfg` may be null: the folder).
std::string AdventureTitle(const AdventureCfg* cfg, const std::string& gameData, const std::string& folder,
                           const std::string& locale);

}  // namespace kavrin
