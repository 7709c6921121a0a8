#pragma once
// A pack held to the app's rules: read with the app's own reader (every
// refusal of a hostile pack) into a folder of its own, then its adventure
// checked as `check` checks one, against the app's global tables. The app
// runs the same before it installs a pack; `check FILE.kavrin` runs it for
// an author.
#include <filesystem>
#include <string>
#include <vector>

#include "Diagnostics.h"
#include "packs/PackReader.h"

namespace kavrin::tools {

struct PackCheck {
    packs::PackReadResult read;  // the reader's verdict and the manifest
    Report report;               // the content check (empty when the reader refused)
    bool ok() const { return read.ok() && !report.hasErrors(); }
};

PackCheck CheckPackFile(const std::filesystem::path& pack, const std::filesystem::path& appContent,
                        const std::filesystem::path& appResources);

// The content errors of an unpacked pack, one line each, as the app shows them.
std::vector<std::string> PackContentErrors(const std::filesystem::path& contentRoot,
                                           const std::filesystem::path& resourcesRoot, const std::string& id,
                                           const std::filesystem::path& appContent,
                                           const std::filesystem::path& appResources);

}  // namespace kavrin::tools
