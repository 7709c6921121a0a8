#pragma once
// Synchronous reads of content files for the loaders. A plain path is taken
// as a "file://" URL; relative paths are resolved against the content folder
// (engine::Application::contentPath) and nothing outside that folder is read.
#include <memory>
#include <optional>
#include <string>

#include "engine/json/JsonNode.h"

namespace kavrin {

// The whole file, or nothing (the loader's error text goes to the log); a
// file above engine::FileLoader::kMaxTextFileBytes is refused unread.
std::optional<std::string> ReadContentFile(const std::string& urlOrPath);

// The parsed document of the file: null for a missing or unreadable file,
// for an empty text, and for text that is not JSON (that one logs
// "<path>:<line>:<column>: <message>").
std::unique_ptr<engine::JsonNode> ReadJsonFile(const std::string& urlOrPath);

// Same for text already in memory; `origin` names it in the error line.
std::unique_ptr<engine::JsonNode> ParseJsonText(const std::string& text, const std::string& origin);

}  // namespace kavrin
