/*
 * Loads the text, parses it, binds the tree into a fresh AdventureCfg and checks its two times, in
 * that order; the first stage to fail fills `problem` and returns null.
 */
#include "AdventureFile.h"

#include <exception>

#include "Binder.h"
#include "GameTimes.h"
#include "engine/core/Engine.h"
#include "engine/core/FileLoader.h"
#include "engine/json/JsonReader.h"

namespace kavrin {

std::shared_ptr<AdventureCfg> ReadAdventureFile(const std::string& path, std::string& problem,
                                                const std::string& contentRoot) {
    engine::FileLoader loader(contentRoot.empty() ? engine::Application::contentPath : contentRoot);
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
        NodeToObject(*cfg, doc.root.get());
    } catch (const std::exception& e) {
        // Fields bound before the throw are dropped along with `cfg`.
        problem = std::string("it does not bind: ") + e.what();
        return nullptr;
    }
    // Assigned on success too, which clears any old text the caller passed in.
    problem = GameTimesProblem(cfg->maxTime, cfg->totalTime);
    return problem.empty() ? cfg : nullptr;
}

}  // namespace kavrin
