/*
 * Finds a shipped data folder by probing places relative to the running program; the working
 * folder is the last resort and is returned unchecked, so the result may not exist.
 */
#include "engine/core/BundledData.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace engine {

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
        // From /a/b this tries /a/b/assets, /a/assets and /assets, so the nearest match wins.
        fs::path candidate = p / "assets" / what;
        if (fs::is_directory(candidate, ec)) return candidate.string();
        // The root is its own parent, so without this an absolute path would loop forever; a
        // relative one ends by becoming empty.
        if (p == p.parent_path()) break;
    }
    return (fs::path(workingFolder) / "assets" / what).string();
}

std::string FindBundledData(const std::string& what) {
    std::error_code ec;
    return FindBundledDataFrom(ProgramFolder(), what, fs::current_path(ec).string());
}

}  // namespace engine
