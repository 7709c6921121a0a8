#pragma once
// Where each member and element of a JSON text starts, by JSON pointer
// ("/codes/3/type"), so that problems found in the bound records can be told
// with the line and column an author can jump to. The document tree keeps no
// positions, so the text is scanned once more after the real reader has
// accepted it; the scanner follows the same grammar and decodes member names
// the same way, so its pointers name the same nodes.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Diagnostics.h"

namespace kavrin::tools {

class JsonPositions {
public:
    // A member's position is that of its name; an element's (and the root's)
    // that of its first character.
    static JsonPositions Scan(std::string_view text);

    // The position of `pointer`, or of its nearest ancestor that has one.
    SourcePos Of(const std::string& pointer) const;
    bool Has(const std::string& pointer) const { return _positions.count(pointer) > 0; }

    // A member name given twice in one object (the later value wins).
    struct Repeat {
        std::string pointer;
        SourcePos pos;  // of the later one
    };
    const std::vector<Repeat>& repeats() const { return _repeats; }

    // "/" + name with "~" and "/" escaped as in a JSON pointer.
    static std::string Child(const std::string& pointer, std::string_view name);
    static std::string Child(const std::string& pointer, int index);

private:
    friend class PositionScanner;
    std::unordered_map<std::string, SourcePos> _positions;
    std::vector<Repeat> _repeats;
};

// Appends the UTF-8 bytes of one code point.
void AppendUtf8(std::string& s, unsigned cp);

}  // namespace kavrin::tools
