#include "DataFolders.h"

#include <filesystem>
#include <ostream>

#include "engine/core/BundledData.h"

namespace kavrin::tools {

namespace fs = std::filesystem;

bool FindDataFolders(const std::string& command, std::string& content, std::string& resources, std::ostream& err) {
    const bool given = !content.empty();
    if (!given) content = engine::FindBundledData("content");
    std::error_code ec;
    content = fs::absolute(content, ec).lexically_normal().string();
    // A GameData folder itself is taken too (as authors often point at it).
    const fs::path gameData = fs::path(content).filename() == "GameData" ? fs::path(content) : fs::path(content) / "GameData";
    if (!fs::is_directory(gameData, ec)) {
        err << "kavrin-tools " << command << ": no content in " << content
            << (given ? "" : " (none is installed, nor in a source tree the tools were built from; give --content DIR)") << "\n";
        return false;
    }
    content = gameData.parent_path().string();
    if (resources.empty()) {
        const fs::path beside = gameData.parent_path().parent_path() / "resources";
        resources = fs::is_directory(beside, ec) ? beside.string() : engine::FindBundledData("resources");
    }
    resources = fs::absolute(resources, ec).lexically_normal().string();
    return true;
}

}  // namespace kavrin::tools
