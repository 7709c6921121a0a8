#pragma once
// `keys ADVENTURE`: every text the adventure needs (the keys the game looks
// up for its codes, hints, machines and events, its machines' captions, and
// the title and text of every card of its deck) added to each of its string
// tables that lacks it, as the English text, and listed in the table's
// "untranslated" member, which the app's binder passes over and `check`
// counts. The game shows such a text as the table holds it (in English)
// until a translator writes it and takes the key off the list.
//
// Each table keeps its layout: the new keys go at the end of its
// "localizations", one a line, and the rest of the file is untouched, but
// for a stand-in still listed as untranslated whose English text has changed
// since: it is set to the English text again.
#include <filesystem>
#include <ostream>
#include <string>

namespace kavrin::tools {

struct KeysOptions {
    std::string adventure;             // its folder under GameData/
    std::filesystem::path contentDir;  // holds GameData/
};

// 0 when every table holds every key afterwards; 1 when a key has no
// English text to copy (or a table cannot be read or written); 2 when the
// adventure cannot be read at all. What was added goes to `out`.
int AddMissingKeys(const KeysOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kavrin::tools
