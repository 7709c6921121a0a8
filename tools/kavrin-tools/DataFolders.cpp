/*
 * Settles the two folders a command works from: the content path is made absolute and tested for
 * GameData/, and an empty resources path then defaults to its sibling, so the content has to be
 * settled first.
 */
#include "DataFolders.h"

#include <filesystem>
#include <ostream>

#include "engine/core/BundledData.h"

namespace kavrin::tools {

namespace fs = std::filesystem;

bool FindDataFolders(const std::string& command, std::string& content, std::string& resources, std::ostream& err,
                     bool adventuresFolder) {
    const bool given = !content.empty();
    if (!given) content = engine::FindBundledData("content");
    std::error_code ec;
    fs::path folder = fs::absolute(content, ec).lexically_normal();
    // "/a/content/" has an empty last part, so the name test below would miss a GameData/ given
    // with a slash.
    if (folder.filename().empty()) folder = folder.parent_path();  // a trailing slash
    // A GameData folder itself is taken too (as authors often point at it).
    if (folder.filename() == "GameData" && fs::is_directory(folder, ec)) folder = folder.parent_path();
    const bool holdsGameData = fs::is_directory(folder / "GameData", ec);
    // A folder without GameData/ passes only if the caller allows it and the user named it; a
    // bundled one never does.
    if (!holdsGameData && !(adventuresFolder && given && fs::is_directory(folder, ec))) {
        err << "kavrin-tools " << command << ": no content in " << folder.string()
            << (given ? "" : " (none is installed, nor in a source tree the tools were built from; give --content DIR)")
            << "\n";
        return false;
    }
    content = folder.string();
    if (resources.empty()) {
        const fs::path beside = folder.parent_path() / "resources";
        resources = fs::is_directory(beside, ec) ? beside.string() : engine::FindBundledData("resources");
    }
    resources = fs::absolute(resources, ec).lexically_normal().string();
    return true;
}

}  // namespace kavrin::tools
