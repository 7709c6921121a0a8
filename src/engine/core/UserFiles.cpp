/*
 * Keeps named files in the folder set by Application::persistentDataPath. Write, Read and Remove
 * first turn the name into a path through PathOf, which logs and refuses a bad name or an unset
 * folder, so the disk is not touched then. A successful Write or Remove ends in Persist, which
 * acts only in the web build. WriteAtomically takes a ready path and does neither the name check
 * nor Persist, so a direct caller must see to both.
 */
#include "engine/core/UserFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"

#if KAVRIN_WEB
#include <emscripten.h>
#endif

namespace engine {

namespace fs = std::filesystem;

// Both separators are refused on every platform, so "a\b" fails even where a backslash is legal in
// names. The limit of 255 counts bytes, not characters.
bool UserFiles::IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

namespace {
std::optional<fs::path> PathOf(const std::string& name) {
    if (!UserFiles::IsPlainName(name)) {
        Log::Error("Not a file name in the data folder: '" + name + "'");
        return std::nullopt;
    }
    if (Application::persistentDataPath.empty()) {
        Log::Error("No data folder to keep '" + name + "' in");
        return std::nullopt;
    }
    return fs::path(Application::persistentDataPath) / name;
}
}  // namespace

bool UserFiles::WriteAtomically(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    // The error code is not looked at: a folder that could not be made shows up as a failed write
    // below.
    if (!parent.empty()) fs::create_directories(parent, ec);
    std::string why;
    if (WriteFileAtomically(path, bytes, &why)) return true;
    Log::Warning("Cannot write " + path + ": " + why);
    return false;
}

bool UserFiles::Write(const std::string& name, const std::string& bytes) {
    auto path = PathOf(name);
    if (!path) return false;
    if (!WriteAtomically(path->string(), bytes)) {
        Log::Error("Cannot write " + path->string());
        return false;
    }
    Persist();
    return true;
}

std::optional<std::string> UserFiles::Read(const std::string& name) {
    auto path = PathOf(name);
    if (!path) return std::nullopt;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link goes on to the reader instead of
    // passing for a missing file.
    if (!fs::exists(fs::symlink_status(*path, ec))) return std::nullopt;  // nothing kept yet
    // The rules of content files: a regular file (a pipe left there would
    // hold up the start) within the size limit (what the app writes is small).
    FileResult r = FileLoader::ReadRegularFile(path->string(), FileLoader::kMaxTextFileBytes, path->string(), "a file of the data folder");
    if (!r.ok) {
        Log::Warning(r.error);
        return std::nullopt;
    }
    return std::move(r.data);
}

bool UserFiles::Remove(const std::string& name) {
    auto path = PathOf(name);
    if (!path) return false;
    std::error_code ec;
    // Removing a file that does not exist gives false without an error, so the caller gets false
    // and nothing is logged.
    bool removed = fs::remove(*path, ec);
    if (removed) Persist();
    return removed && !ec;
}

void UserFiles::Persist() {
#if KAVRIN_WEB
    // The page batches these: one copy into IndexedDB at a time, one more queued.
    EM_ASM({
        if (Module.kavrinPersist) Module.kavrinPersist();
    });
#endif
}

}  // namespace engine
