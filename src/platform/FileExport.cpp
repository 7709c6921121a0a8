/*
 * Saves bytes for the player under a plain file name and answers with a sentence about the
 * outcome. The web build hands them to a function of the page; other builds pick a free name in
 * the documents folder, or in folderOverride when that is set, and write the file atomically.
 * Failures are told through the returned text.
 */
#include "platform/FileExport.h"

#include <filesystem>

#if KAVRIN_WEB
#include <emscripten.h>
#endif

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "platform/UserFolders.h"

namespace kavrin::platform {

namespace fs = std::filesystem;

std::string FileExport::folderOverride;

namespace {

// A plain file name: what is exported never names a path.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

std::string FileExport::Export(const std::string& name, const std::string& bytes, const std::string& mimeType) {
    if (!PlainName(name)) return "not saved: " + name + " is not a file name";
#if KAVRIN_WEB
    // slice makes a copy, so the page may keep the data after this call returns and `bytes` is
    // gone.
    const int started = EM_ASM_INT({
        if (!Module.kavrinDownload) return 0;
        return Module.kavrinDownload(HEAPU8.slice($0, $0 + $1), UTF8ToString($2), UTF8ToString($3)) ? 1 : 0;
    }, bytes.data(), static_cast<int>(bytes.size()), name.c_str(), mimeType.c_str());
    return started ? "downloaded: " + name : std::string("not saved: this page cannot download files");
#else
    (void)mimeType;
    const std::string dir = folderOverride.empty() ? UserFolders::DocumentsDir() : folderOverride;
    if (dir.empty()) return "not saved: no documents folder is known";
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The folder itself is tested instead of the error from creating it, so an existing folder is
    // fine and a plain file in its place is refused.
    if (!fs::is_directory(dir, ec)) return "not saved: cannot create " + dir;
    const fs::path wanted = fs::path(dir) / name;
    fs::path target = wanted;
    // An earlier export of the same day keeps its file.
    for (int n = 2; fs::exists(target, ec); ++n)
        target = fs::path(dir) / (wanted.stem().string() + "-" + std::to_string(n) + wanted.extension().string());
    std::string why;
    if (!engine::WriteFileAtomically(target.string(), bytes, &why)) {
        engine::Log::Error("export: cannot write " + target.string() + ": " + why);
        return "not saved: " + why;
    }
    engine::Log::Info("export: " + target.string());
    return "saved: " + target.string();
#endif
}

}  // namespace kavrin::platform
