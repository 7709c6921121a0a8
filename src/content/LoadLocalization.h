#pragma once
// One string-table file (locale.json) as bound from its JSON text:
// {"language": "French", "localizations": {"key": "text", ...}}.
#include <string>

#include "ContentTypes.h"
#include "Record.h"

namespace Nolvarine {

struct LoadLocalization {
    std::string language;
    kavrin::Dictionary<std::string, std::string> localizations;

    static const kavrin::RecordInfo& Fields();
};

}  // namespace Nolvarine
