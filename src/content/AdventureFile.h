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

// "{its folder}/{id}.json": in the app's content folder, or in its own
// folder when it was installed from a pack.
std::string AdventureFilePath(const std::string& id);

// Read through the content loader confined to `contentRoot` (empty: the
// content folder that holds the path, the app's or an installed
// adventure's). A file that names no ID takes its folder's name: the folder
// is the adventure.
std::shared_ptr<AdventureCfg> ReadAdventureFile(const std::string& path, std::string& problem,
                                                const std::string& contentRoot = {});

// The "title" of the adventure's string table in `locale`; nothing when the
// table is missing, broken (logged) or has no title.
std::optional<std::string> ReadAdventureTitle(const std::string& id, const std::string& locale);

// What the menu and the boxes call an adventure: its table's title, else the
// display name of its file, else its ID (`cfg` may be null: the folder's).
std::string AdventureTitle(const AdventureCfg* cfg, const std::string& id, const std::string& locale);

}  // namespace kavrin
