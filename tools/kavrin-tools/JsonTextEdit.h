#pragma once
// Small edits to a JSON text that keep the rest of it as its author wrote
// it: a value replaced, an entry added at the end of an object or an array
// in the layout of the entries already there (one a line, or all on one).
// The tools that write into an author's files (`new` into the catalogue,
// `keys` into the string tables) change only the lines they must, so a
// version-control diff shows just what was added.
//
// The text must be JSON the content reader accepts; the edits find their
// place by JSON pointer ("/boxes/0/adventures").
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kavrin::tools {

struct JsonSpan {
    size_t begin = 0, end = 0;  // the value's text is [begin, end)
};

// Where the value at `pointer` stands in `text`; nothing when there is none.
std::optional<JsonSpan> FindJsonValue(std::string_view text, const std::string& pointer);

// Replaces the value at `pointer` by `json`; false when there is none.
bool ReplaceJsonValue(std::string& text, const std::string& pointer, const std::string& json);

// Adds `entry` as the last entry of the object or array at `pointer`: for an
// object `"name": value`, for an array a value. Lines of a multi-line entry
// after its first are indented like the entry. False when `pointer` names
// no object or array.
bool AppendJsonEntry(std::string& text, const std::string& pointer, const std::string& entry);

// `s` as a JSON string, UTF-8 kept as it is.
std::string JsonQuote(const std::string& s);

}  // namespace kavrin::tools
