#pragma once
// The adventures the player installed from packs, each in its own folder of
// the data folder:
//   <data>/adventures/<ID>/manifest.json
//   <data>/adventures/<ID>/content/GameData/<ID>/...   (and its covers, skin)
//   <data>/adventures/<ID>/resources/Sounds/...        (and its cover sprite)
// A pack is unpacked into a fresh folder beside them and renamed into place
// only when every check has passed, so a refused or interrupted install
// leaves nothing behind and never touches what was installed before.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "packs/PackManifest.h"
#include "packs/PackReader.h"

namespace kavrin::packs {

struct InstalledPack {
    PackManifest manifest;
    std::string folder;
    std::string contentRoot() const { return folder + "/content"; }
    std::string resourcesRoot() const { return folder + "/resources"; }
};

// A pack read, checked and waiting in its folder to be put into place.
struct StagedPack {
    PackFault fault = PackFault::None;
    std::vector<std::string> findings;  // why it is refused, the first line first
    std::optional<PackManifest> manifest;
    std::string folder;  // the unpacked files; empty once committed or discarded
    std::optional<std::string> installedVersion;  // the same ID is installed in this version
    int requiredFormat = 0;  // NewerFormat: the format the pack is written in
    bool ok() const { return fault == PackFault::None; }
    // A version older than the installed one (or the same) is put in place
    // only when the player says so.
    bool replacesNewer() const;
};

class PackStore {
public:
    // "<data>/adventures"; empty without a data folder.
    static std::string Root();

    // Reads what is installed (and tidies what an interrupted install left),
    // then tells the content loader where each adventure's files are.
    static void Scan();
    static const std::vector<InstalledPack>& Installed();
    static const InstalledPack* Find(const std::string& id);

    // Reads and checks `packFile` into a new folder of the store.
    static StagedPack Stage(const std::string& packFile);
    // Puts a staged pack in place of any installed version of its ID.
    static bool Commit(StagedPack& staged, std::string& error);
    static void Discard(StagedPack& staged);
    static bool Remove(const std::string& id, std::string& error);

    // The adventures built into the app (folders of the content folder with
    // their adventure file): a pack may not take one's ID.
    static std::vector<std::string> BuiltInIds();

    // The content check run on every staged pack, the same rules as the
    // authors' check: it gets the unpacked content and resources folders and
    // the ID, and returns the errors found (an empty list passes). Unset,
    // packs pass on the reader's checks alone.
    using ContentCheck = std::function<std::vector<std::string>(const std::string& contentRoot,
                                                                const std::string& resourcesRoot, const std::string& id)>;
    static ContentCheck contentCheck;
    // Called before an installed adventure is replaced or removed (the game
    // in progress of it is set aside then).
    static std::function<void(const std::string& id)> beforeChange;

    // Findings shown to the player are cut to this many lines.
    static constexpr size_t kShownFindings = 6;
};

}  // namespace kavrin::packs
