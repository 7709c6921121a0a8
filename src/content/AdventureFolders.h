#pragma once
// Where an adventure's own files are. A built-in adventure lives in the
// read-only content folder; an installed one in its own folder of the data
// folder, which holds a content folder and a resources folder of its own
// (the same shape as the app's). Every loader asks here, so an installed
// adventure reads exactly like a built-in one, and the content loader reads
// inside those folders and nowhere else.
#include <optional>
#include <string>
#include <vector>

namespace kavrin {

class AdventureFolders {
public:
    struct Installed {
        std::string id;
        std::string contentRoot;    // holds GameData/{id}/, Covers/, Skins/
        std::string resourcesRoot;  // holds Sounds/, Covers/
    };
    static void SetInstalled(std::vector<Installed> installed);
    static const std::vector<Installed>& installed();
    static const Installed* FindInstalled(const std::string& id);

    // The content folder that holds GameData/{id}/: the installed adventure's
    // own, else the app's.
    static std::string ContentRoot(const std::string& id);
    // "{content root}/GameData/{id}/"
    static std::string Folder(const std::string& id);
    // The installed adventure's resources folder, or nothing for a built-in one.
    static std::optional<std::string> ResourcesRoot(const std::string& id);
    // The content folder a path or "file://" URL lies in: an installed
    // adventure's (an absolute path inside it), else the app's. The content
    // loader is rooted there, so a path reads inside one of them or not at all.
    static std::string RootHolding(const std::string& urlOrPath);
};

}  // namespace kavrin
