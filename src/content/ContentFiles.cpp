#include "ContentFiles.h"

#include "content/AdventureFolders.h"
#include "engine/core/Engine.h"
#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"
#include "engine/json/JsonReader.h"

namespace kavrin {

std::optional<std::string> ReadContentFile(const std::string& urlOrPath) {
    std::string url = urlOrPath.find("://") == std::string::npos ? "file://" + urlOrPath : urlOrPath;
    // An installed adventure's files are read inside its own content folder,
    // everything else inside the app's.
    engine::FileLoader loader(AdventureFolders::RootHolding(url));
    engine::FileResult r = loader.LoadText(url);  // logs its own error text
    if (!r.ok) return std::nullopt;
    return std::move(r.data);
}

std::unique_ptr<engine::JsonNode> ParseJsonText(const std::string& text, const std::string& origin) {
    engine::JsonDocument doc = engine::ParseJson(text);
    if (doc.error) {
        engine::Log::Error(origin + ":" + doc.error->ToString());
        return nullptr;
    }
    // The root moves out, so the caller owns the tree after the document is gone.
    return std::move(doc.root);
}

std::unique_ptr<engine::JsonNode> ReadJsonFile(const std::string& urlOrPath) {
    auto text = ReadContentFile(urlOrPath);
    if (!text) return nullptr;
    return ParseJsonText(*text, urlOrPath);
}

}  // namespace kavrin
