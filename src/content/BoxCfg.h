#pragma once
// One box of the game in the catalogue: several adventures sold together.
#include <string>

#include "ContentTypes.h"
#include "Record.h"

namespace kavrin {

struct BoxCfg {
    bool visible = false;
    bool hideIfNotLocalized = false;
    // Lists: a JSON array or one comma-separated text ("French,English").
    List<std::string> languages;
    List<std::string> soonLanguages;
    std::string ID;
    std::string displayName;
    List<std::string> adventures;  // folder names under GameData/, in order

    static const RecordInfo& Fields();
};

}  // namespace kavrin
