#pragma once
// `check`: reads the catalogue, every adventure and every string table the
// app would read from a content folder, binds them as the app does and
// reports every problem found.
#include <filesystem>

#include "Diagnostics.h"

namespace kavrin::tools {

struct CheckOptions {
    std::filesystem::path contentDir;    // holds GameData/ (GameData itself is accepted too)
    std::filesystem::path resourcesDir;  // the engine resources; empty: <contentDir>/../resources
};

Report CheckContent(const CheckOptions& options);

}  // namespace kavrin::tools
