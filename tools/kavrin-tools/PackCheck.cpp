/*
 * Unpacks a pack into a temporary folder and runs the content check on what came out, or runs that
 * check alone on a pack that is already unpacked. Both routes pass the report through Relative, so
 * diagnostics name files by their path in the pack and not by where they were unpacked. The check
 * starts only after the reader has accepted the pack, because the adventure's ID comes from its
 * manifest.
 */
#include "PackCheck.h"

#include <unistd.h>

#include <atomic>

#include "ContentChecker.h"

namespace kavrin::tools {

namespace fs = std::filesystem;

namespace {

// The pack's files under a scratch folder, which goes with the object.
class Scratch {
public:
    Scratch() {
        static std::atomic<unsigned> n{0};
        // The process ID keeps apart programs that run at once, and the atomic counter keeps apart
        // checks within one process, even on several threads.
        _dir = fs::temp_directory_path() / ("kavrin-pack-check-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        // A folder left behind by an earlier process with the same ID would mix its files into
        // this pack.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const fs::path& dir() const { return _dir; }

private:
    fs::path _dir;
};

// Paths inside the scratch folder are told as they are inside the pack.
Report Relative(const Report& report, const fs::path& root) {
    Report out;
    const std::string prefix = root.lexically_normal().string() + "/";
    for (Diagnostic d : report.Sorted()) {
        // With the root /tmp/p, "/tmp/p/content/a.json" becomes "content/a.json"; a path outside
        // the root stays whole.
        if (d.path.rfind(prefix, 0) == 0) d.path = d.path.substr(prefix.size());
        out.Add(std::move(d));
    }
    for (const std::string& note : report.notes()) out.Note(note);
    return out;
}

}  // namespace

PackCheck CheckPackFile(const fs::path& pack, const fs::path& appContent, const fs::path& appResources) {
    PackCheck result;
    Scratch scratch;
    packs::FolderSink sink(scratch.dir().string());
    result.read = packs::ReadPackFile(pack.string(), sink);
    if (!result.read.ok()) return result;
    const Report report = CheckAdventure({appContent, appResources, scratch.dir() / "content", scratch.dir() / "resources",
                                          result.read.manifest->id});
    result.report = Relative(report, scratch.dir());
    return result;
}

std::vector<std::string> PackContentErrors(const fs::path& contentRoot, const fs::path& resourcesRoot, const std::string& id,
                                           const fs::path& appContent, const fs::path& appResources) {
    // The pack's root is the parent, so contentRoot must not end in a slash: the parent of
    // "p/content/" is "p/content", not "p".
    const fs::path packRoot = contentRoot.parent_path();
    const Report report = Relative(CheckAdventure({appContent, appResources, contentRoot, resourcesRoot, id}), packRoot);
    std::vector<std::string> lines;
    for (const Diagnostic& d : report.Sorted())
        if (d.severity == Severity::Error) lines.push_back(d.ToString());
    return lines;
}

}  // namespace kavrin::tools
