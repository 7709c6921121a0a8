/*
 * Maps adventure ids and paths to the folders their files are read from. One process-wide list of
 * installed adventures backs every lookup, and an id or path that matches none of them gets the
 * app's content folder. SetInstalled therefore has to run before lookups that should find an
 * installed adventure.
 */
#include "content/AdventureFolders.h"

#include "engine/core/Engine.h"
#include "engine/core/FileLoader.h"

namespace kavrin {

namespace {
std::vector<AdventureFolders::Installed>& List() {
    static std::vector<AdventureFolders::Installed> list;
    return list;
}
}  // namespace

void AdventureFolders::SetInstalled(std::vector<Installed> installed) { List() = std::move(installed); }

const std::vector<AdventureFolders::Installed>& AdventureFolders::installed() { return List(); }

// The pointer refers into the shared list, so don't keep it across SetInstalled, which replaces
// the elements.
const AdventureFolders::Installed* AdventureFolders::FindInstalled(const std::string& id) {
    for (const Installed& i : List())
        if (i.id == id) return &i;
    return nullptr;
}

std::string AdventureFolders::ContentRoot(const std::string& id) {
    const Installed* i = FindInstalled(id);
    return i ? i->contentRoot : engine::Application::contentPath;
}

std::string AdventureFolders::Folder(const std::string& id) { return ContentRoot(id) + "/GameData/" + id + "/"; }

std::optional<std::string> AdventureFolders::ResourcesRoot(const std::string& id) {
    const Installed* i = FindInstalled(id);
    if (!i) return std::nullopt;
    return i->resourcesRoot;
}

std::string AdventureFolders::RootHolding(const std::string& urlOrPath) {
    const std::string url = urlOrPath.find("://") == std::string::npos ? "file://" + urlOrPath : urlOrPath;
    // (A relative path is the app's content.)
    if (url.rfind("file:///", 0) == 0)
        for (const Installed& i : List())
            if (engine::FileLoader(i.contentRoot).Resolve(url)) return i.contentRoot;
    return engine::Application::contentPath;
}

}  // namespace kavrin
