/*
 * Keeps installed adventures as folders on disk and mirrors them in one in-process list. Stage
 * unpacks and checks a pack in a dot-named folder inside the store, then Commit renames that
 * folder to its ID, or Discard deletes it. Commit and Remove end in Scan, which tidies leftovers,
 * rebuilds the list from disk and hands the roots to AdventureFolders. The list is therefore only
 * as fresh as the last Scan, and Scan has to run once before Find or Installed can return
 * anything.
 */
#include "packs/PackStore.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "content/AdventureFolders.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/UserFiles.h"
#include "packs/PackNames.h"

namespace kavrin::packs {

namespace fs = std::filesystem;

PackStore::ContentCheck PackStore::contentCheck;
std::function<void(const std::string&)> PackStore::beforeChange;

namespace {

// The leading dot of these three prefixes keeps such folders out of Scan, which skips names
// starting with a dot. Tidy tells the states apart by prefix alone.
const std::string kIncoming = ".incoming-";
constexpr const char* kReplaced = ".replaced-";
constexpr const char* kRemoved = ".removed-";

// Being a function-local static, the list is built on first use, whatever order the static objects
// of other files are set up in.
std::vector<InstalledPack>& List() {
    static std::vector<InstalledPack> list;
    return list;
}

bool StartsWith(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }

// A name no other folder of the store has, for a pack on its way in or out.
std::string FreshName(const std::string& root, const std::string& prefix) {
    // The process ID separates running processes and the counter separates calls within one,
    // giving names such as ".incoming-4211-0". The existence test covers a leftover from an
    // earlier process that had the same ID.
    static std::atomic<unsigned> counter{0};
    for (;;) {
        std::string name = prefix + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        std::error_code ec;
        if (!fs::exists(fs::path(root) / name, ec)) return (fs::path(root) / name).string();
    }
}

// A missing manifest or one above 4 MiB gives nullopt without a word; only a parse failure is
// logged.
std::optional<PackManifest> ReadManifest(const fs::path& folder) {
    std::ifstream in(folder / PackManifest::kFileName, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (text.str().size() > 4 * 1024 * 1024) return std::nullopt;
    std::string error;
    auto m = PackManifest::Parse(text.str(), error);
    if (!m) engine::Log::Warning("Installed adventure " + folder.filename().string() + " left out: " + error);
    return m;
}

// A failure is logged and not reported to the caller, since by then the folder no longer counts as
// an adventure.
void RemoveTree(const fs::path& p) {
    std::error_code ec;
    fs::remove_all(p, ec);
    if (ec) engine::Log::Warning("Cannot remove " + p.string() + ": " + ec.message());
}

// Passes on the whole list, so an adventure gone from it is gone from the roots passed on too.
void Publish() {
    std::vector<AdventureFolders::Installed> roots;
    for (const InstalledPack& p : List()) roots.push_back({p.manifest.id, p.contentRoot(), p.resourcesRoot()});
    AdventureFolders::SetInstalled(std::move(roots));
}

// What an interrupted install or removal left: a folder on its way in is
// dropped; one on its way out comes back when nothing took its place.
void Tidy(const fs::path& root) {
    std::error_code ec;
    // Names are collected first because the loop below renames and deletes entries of the very
    // directory being listed.
    std::vector<fs::path> entries;
    for (const auto& e : fs::directory_iterator(root, ec)) entries.push_back(e.path());
    for (const fs::path& p : entries) {
        const std::string name = p.filename().string();
        if (StartsWith(name, kIncoming)) {
            // This process's own may be a pack waiting for the player's answer.
            if (!StartsWith(name, kIncoming + std::to_string(::getpid()) + "-")) RemoveTree(p);
        } else if (StartsWith(name, kReplaced) || StartsWith(name, kRemoved)) {
            // ".replaced-<ID>-<pid>-<n>": a replaced adventure whose new
            // version never arrived is put back.
            const bool replaced = StartsWith(name, kReplaced);
            const std::string rest = name.substr(std::string(replaced ? kReplaced : kRemoved).size());
            // For ".replaced-Foo-4211-3" the rest is "Foo-4211-3" and the ID is "Foo".
            const std::string id = rest.substr(0, rest.find('-'));
            // A free ID means Commit stopped between its two renames, so the old version goes
            // back. If the ID is taken, the new version arrived and the old copy is deleted. A
            // ".removed-" folder is never restored: its removal is simply finished.
            if (replaced && IsAdventureId(id) && !fs::exists(root / id, ec)) {
                fs::rename(p, root / id, ec);
                if (!ec) continue;
            }
            RemoveTree(p);
        }
    }
}

}  // namespace

// True for an equal version as well, and false when nothing is installed under the ID.
bool StagedPack::replacesNewer() const {
    return installedVersion && manifest && CompareVersions(manifest->version, *installedVersion) <= 0;
}

std::string PackStore::Root() {
    const std::string& data = engine::Application::persistentDataPath;
    return data.empty() ? std::string() : (fs::path(data) / "adventures").string();
}

// Clears the list first, so pointers from Find and references to its elements do not outlive this
// call. Without a data folder the empty list is still published.
void PackStore::Scan() {
    List().clear();
    const std::string root = Root();
    std::error_code ec;
    if (!root.empty() && fs::is_directory(root, ec)) {
        Tidy(root);
        std::vector<fs::path> folders;
        for (const auto& e : fs::directory_iterator(root, ec))
            if (e.is_directory() && !StartsWith(e.path().filename().string(), ".")) folders.push_back(e.path());
        // Directory order is unspecified; sorting gives the list the same order on each run.
        std::sort(folders.begin(), folders.end());
        const std::vector<std::string> builtIn = BuiltInIds();
        for (const fs::path& f : folders) {
            auto m = ReadManifest(f);
            if (!m) continue;
            // Commit and Tidy both take the folder name to be the ID, so a folder under another
            // name would escape replacement.
            if (m->id != f.filename().string()) {
                engine::Log::Warning("Installed adventure folder " + f.string() + " holds " + m->id + ": left out");
                continue;
            }
            // An adventure the app has since been given built in plays as built in.
            bool shadowed = false;
            for (const std::string& b : builtIn) shadowed = shadowed || FoldCase(b) == FoldCase(m->id);
            if (shadowed) continue;
            List().push_back({std::move(*m), f.string()});
        }
    }
    Publish();
}

const std::vector<InstalledPack>& PackStore::Installed() { return List(); }

const InstalledPack* PackStore::Find(const std::string& id) {
    for (const InstalledPack& p : List())
        if (p.manifest.id == id) return &p;
    return nullptr;
}

std::vector<std::string> PackStore::BuiltInIds() {
    std::vector<std::string> ids;
    const fs::path gameData = fs::path(engine::Application::contentPath) / "GameData";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(gameData, ec)) {
        if (!e.is_directory(ec)) continue;
        const std::string name = e.path().filename().string();
        // Foo counts as built in only if GameData/Foo/Foo.json exists.
        if (fs::is_regular_file(e.path() / (name + ".json"), ec)) ids.push_back(name);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

StagedPack PackStore::Stage(const std::string& packFile) {
    StagedPack staged;
    const std::string root = Root();
    std::error_code ec;
    // create_directories returns false when the folder is already there, so the error code is
    // tested instead of the result.
    if (root.empty() || (fs::create_directories(root, ec), ec)) {
        staged.fault = PackFault::Unwritable;
        staged.findings.push_back("there is no data folder to install adventures in");
        return staged;
    }
    staged.folder = FreshName(root, kIncoming);
    // False without an error means the name already existed; that is refused too, because
    // FolderSink needs a folder made for this pack alone.
    if (!fs::create_directory(staged.folder, ec) || ec) {
        staged.fault = PackFault::Unwritable;
        staged.findings.push_back("cannot make a folder in " + root + ": " + ec.message());
        staged.folder.clear();
        return staged;
    }
    // Deletes the unpacked files but keeps the manifest and findings, so the caller can still say
    // which pack was refused and why.
    auto refuse = [&](PackFault fault, std::vector<std::string> findings) {
        staged.fault = fault;
        staged.findings = std::move(findings);
        Discard(staged);
        return std::move(staged);
    };
    FolderSink sink((fs::path(staged.folder)).string());
    PackReadResult read = ReadPackFile(packFile, sink);
    staged.manifest = read.manifest;
    staged.requiredFormat = read.requiredFormat;
    if (!read.ok()) return refuse(read.fault, read.findings);
    const PackManifest& m = *read.manifest;
    for (const std::string& b : BuiltInIds())
        if (FoldCase(b) == FoldCase(m.id))
            return refuse(PackFault::BuiltIn, {"the pack's ID " + m.id + " is an adventure built into the app (" + b +
                                               "): a pack cannot replace it"});
    // The manifest goes with the files: it is what the store reads later.
    {
        // Written from the parsed manifest, not copied from the pack. The flush brings a failed
        // write to light here, while the pack can still be refused.
        std::ofstream out(fs::path(staged.folder) / PackManifest::kFileName, std::ios::binary);
        out << m.ToJson();
        if (!out.flush()) return refuse(PackFault::Unwritable, {"cannot write the manifest into " + staged.folder});
    }
    if (contentCheck) {
        std::vector<std::string> errors = contentCheck((fs::path(staged.folder) / "content").string(),
                                                       (fs::path(staged.folder) / "resources").string(), m.id);
        if (!errors.empty()) return refuse(PackFault::Content, std::move(errors));
    }
    // Taken from the list as of the last Scan; replacesNewer compares against it.
    if (const InstalledPack* installed = Find(m.id)) staged.installedVersion = installed->manifest.version;
    return staged;
}

// Harmless to call twice or after Commit, as an empty folder name means there is nothing to
// delete.
void PackStore::Discard(StagedPack& staged) {
    if (!staged.folder.empty()) RemoveTree(staged.folder);
    staged.folder.clear();
}

// Swaps by two renames inside the store: the old version goes aside, then the new one takes its
// name. On failure the staged folder is kept, so the caller can retry or must Discard it.
bool PackStore::Commit(StagedPack& staged, std::string& error) {
    if (!staged.ok() || staged.folder.empty() || !staged.manifest) {
        error = "nothing to install";
        return false;
    }
    const std::string& id = staged.manifest->id;
    const fs::path root = Root(), target = root / id;
    std::error_code ec;
    std::string aside;
    // Asks the disk and not the list, so a folder Scan left out, for instance for an unreadable
    // manifest, is moved aside as well.
    if (fs::exists(target, ec)) {
        if (beforeChange) beforeChange(id);
        aside = FreshName(root.string(), std::string(kReplaced) + id + "-");
        fs::rename(target, aside, ec);
        if (ec) {
            error = "cannot move the installed " + id + " aside: " + ec.message();
            return false;
        }
    }
    fs::rename(staged.folder, target, ec);
    if (ec) {
        error = "cannot put " + id + " in place: " + ec.message();
        std::error_code back;
        // Should this fail too, the old version keeps its ".replaced-" name and Tidy tries again
        // at the next Scan.
        if (!aside.empty()) fs::rename(aside, target, back);
        return false;
    }
    staged.folder.clear();
    // The old version is deleted only once the new one is in place.
    if (!aside.empty()) RemoveTree(aside);
    engine::UserFiles::Persist();
    engine::Log::Info("Installed the adventure " + id + " " + staged.manifest->version);
    Scan();
    return true;
}

bool PackStore::Remove(const std::string& id, std::string& error) {
    // Points into the list that Scan rebuilds, so it must not be used past that call.
    const InstalledPack* p = Find(id);
    if (!p) {
        error = id + " is not an installed adventure";
        return false;
    }
    if (beforeChange) beforeChange(id);
    const std::string gone = FreshName(Root(), std::string(kRemoved) + id + "-");
    std::error_code ec;
    // The rename takes the adventure out in one step before the slower delete, so an interruption
    // leaves a ".removed-" folder for Tidy instead of a half-deleted adventure.
    fs::rename(p->folder, gone, ec);
    if (ec) {
        error = "cannot remove " + id + ": " + ec.message();
        return false;
    }
    RemoveTree(gone);
    engine::UserFiles::Persist();
    engine::Log::Info("Removed the adventure " + id);
    Scan();
    return true;
}

}  // namespace kavrin::packs
