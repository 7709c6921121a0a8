#include "engine/core/BundledData.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace engine {

namespace {

// The source tree a build tree at `folder` was made from, when it is one.
fs::path SourceTreeOf(const fs::path& folder) {
    std::ifstream in(folder / kSourceTreeFile);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

}  // namespace

std::string ProgramFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec).string();
    return exe.parent_path().string();
}

std::string FindBundledDataFrom(const std::string& programFolder, const std::string& what,
                                const std::string& workingFolder) {
    std::error_code ec;
    fs::path bin(programFolder);
    // Installed: the data sits beside bin/ in share/, so a moved prefix still works.
    fs::path installed = bin.parent_path() / "share" / "kavrin" / what;
    if (fs::is_directory(installed, ec)) return installed.lexically_normal().string();
    for (fs::path p = bin; !p.empty(); p = p.parent_path()) {
        fs::path candidate = p / "assets" / what;
        if (fs::is_directory(candidate, ec)) return candidate.string();
        // A build made outside the source tree (`cmake -B ~/build/kavrin`)
        // holds no data of its own: it reads the tree it was built from.
        if (fs::path source = SourceTreeOf(p); !source.empty()) {
            fs::path fromSource = source / "assets" / what;
            if (fs::is_directory(fromSource, ec)) return fromSource.lexically_normal().string();
        }
        if (p == p.parent_path()) break;
    }
    return (fs::path(workingFolder) / "assets" / what).string();
}

std::string FindBundledData(const std::string& what) {
    std::error_code ec;
    return FindBundledDataFrom(ProgramFolder(), what, fs::current_path(ec).string());
}

}  // namespace engine
