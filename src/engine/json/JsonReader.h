#pragma once
// Parses JSON text into a JsonNode tree. Errors carry a readable message and
// the line:column where the reader stopped, for content authors.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "JsonNode.h"

namespace engine {

struct JsonError {
    std::string message;
    int line = 0;    // 1-based
    int column = 0;  // 1-based, in characters of the line
    std::string ToString() const;  // "line:column: message"
};

struct JsonDocument {
    std::unique_ptr<JsonNode> root;   // null: no document
    std::optional<JsonError> error;   // set when the text is not valid JSON
    bool ok() const { return !error; }
};

// An empty (or all-blank) text gives no document and no error.
JsonDocument ParseJson(std::string_view text);

// Nesting deeper than this is refused as an error (keeps the tree and the
// binder's recursion bounded whatever a file holds).
inline constexpr int kMaxJsonDepth = 256;

}  // namespace engine
