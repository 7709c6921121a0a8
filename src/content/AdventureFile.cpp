/*
 * Loads an adventure's configuration record and picks the title shown for it. ReadAdventureFile
 * loads, parses, binds and checks in that order, and a failed step ends it with a null record.
 * Titles come from a separate string table per locale, so AdventureTitle works with a null record
 * too.
 */
#include "AdventureFile.h"

#include <exception>
#include <filesystem>

#include "AdventureFolders.h"
#include "Binder.h"
#include "ContentFiles.h"
#include "GameTimes.h"
#include "LoadLocalization.h"
#include "engine/core/Engine.h"
#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"
#include "engine/json/JsonReader.h"

namespace kavrin {

std::string AdventureFilePath(const std::string& id) { return AdventureFolders::Folder(id) + id + ".json"; }

std::shared_ptr<AdventureCfg> ReadAdventureFile(const std::string& path, std::string& problem,
                                                const std::string& contentRoot) {
    engine::FileLoader loader(contentRoot.empty() ? AdventureFolders::RootHolding(path) : contentRoot);
    engine::FileResult read = loader.LoadText(path.find("://") == std::string::npos ? "file://" + path : path);
    if (!read.ok) {
        problem = read.error;
        return nullptr;
    }
    engine::JsonDocument doc = engine::ParseJson(read.data);
    if (doc.error || !doc.root) {
        problem = doc.error ? "it does not parse (" + doc.error->ToString() + ")" : std::string("it is empty");
        return nullptr;
    }
    auto cfg = std::make_shared<AdventureCfg>();
    try {
        // Binding can throw with some fields already stored, so the half-filled record is dropped
        // here rather than returned.
        NodeToObject(*cfg, doc.root.get());
    } catch (const std::exception& e) {
        problem = std::string("it does not bind: ") + e.what();
        return nullptr;
    }
    // This overwrites problem even on success, so a returned record comes with an empty text.
    problem = GameTimesProblem(cfg->maxTime, cfg->totalTime);
    if (!problem.empty()) return nullptr;
    if (cfg->ID.empty()) {
        const std::string file = path.substr(path.find("://") == std::string::npos ? 0 : path.find("://") + 3);
        cfg->ID = std::filesystem::path(file).parent_path().filename().string();
    }
    return cfg;
}

std::optional<std::string> ReadAdventureTitle(const std::string& id, const std::string& locale) {
    const std::string path = AdventureFolders::Folder(id) + "Locale/" + locale + "/locale.json";
    // No table in this language is no fault: the other names stand in.
    if (!engine::FileLoader(AdventureFolders::RootHolding(path)).Exists("file://" + path)) return std::nullopt;
    auto node = ReadJsonFile(path);  // a file that cannot be read or parsed is logged there
    if (!node) return std::nullopt;
    Nolvarine::LoadLocalization table;
    try {
        NodeToObject(table, node.get());
    } catch (const std::exception& e) {
        engine::Log::Error(path + ": " + e.what());
        return std::nullopt;
    }
    // Looked up with find, so a table without a title is told apart from one whose title is empty;
    // the empty one is returned as it is.
    auto it = table.localizations.find("title");
    if (it == table.localizations.end()) return std::nullopt;
    return it->second;
}

std::string AdventureTitle(const AdventureCfg* cfg, const std::string& id, const std::string& locale) {
    if (auto title = ReadAdventureTitle(id, locale)) return *title;
    // No table or no title: a name is better than an empty button.
    if (cfg && !cfg->displayName.empty()) return cfg->displayName;
    return cfg && !cfg->ID.empty() ? cfg->ID : id;
}

}  // namespace kavrin
