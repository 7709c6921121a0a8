/*
 * Finds a value in a JSON text by its pointer and changes the text only at that spot.
 * FindJsonValue splits the pointer and goes down one level per part, with Scanner listing the
 * entries of the container it stands on as byte offsets. ReplaceJsonValue and AppendJsonEntry
 * splice the string at the span this gives. Offsets hold only until the text changes, so each edit
 * searches afresh and makes its one change last. Scanner reports no errors, which is why the text
 * must be accepted JSON beforehand.
 */
#include "JsonTextEdit.h"

#include "JsonPositions.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace kavrin::tools {

namespace {

// The parts of a JSON pointer, "~1" and "~0" decoded.
std::vector<std::string> Parts(const std::string& pointer) {
    // An empty pointer gives no parts and so means the root; "/a~1b/0" gives "a/b" and "0"; "/"
    // gives one empty part, the member named "".
    std::vector<std::string> parts;
    size_t p = 0;
    while (p < pointer.size() && pointer[p] == '/') {
        size_t next = pointer.find('/', p + 1);
        std::string raw = pointer.substr(p + 1, next == std::string::npos ? std::string::npos : next - p - 1);
        std::string part;
        for (size_t i = 0; i < raw.size(); ++i) {
            // Both escapes are decoded in a single pass, so "~01" becomes "~1" and not "/".
            if (raw[i] == '~' && i + 1 < raw.size() && (raw[i + 1] == '0' || raw[i + 1] == '1')) {
                part += raw[i + 1] == '1' ? '/' : '~';
                ++i;
            } else {
                part += raw[i];
            }
        }
        parts.push_back(part);
        if (next == std::string::npos) break;
        p = next;
    }
    return parts;
}

// Offsets into the scanned text. An array element has an empty name, and its begin and value are
// the same.
struct Entry {
    size_t begin, end;  // a member from its name to the end of its value; an element
    std::string name;   // a member's name
    size_t value;       // where its value begins
};

// A scanner over text the content reader has accepted: no error paths.
class Scanner {
public:
    explicit Scanner(std::string_view text) : _t(text) {}

    size_t Ws(size_t p) const {
        while (p < _t.size() && (_t[p] == ' ' || _t[p] == '\t' || _t[p] == '\n' || _t[p] == '\r')) ++p;
        return p;
    }

    // From the opening quote to past the closing one.
    size_t String(size_t p, std::string* out) const {
        // `out` may be null when the string is only to be stepped over; otherwise the decoded
        // bytes are appended to it.
        ++p;
        while (p < _t.size() && _t[p] != '"') {
            if (_t[p] != '\\') {
                if (out) *out += _t[p];
                ++p;
                continue;
            }
            const char e = p + 1 < _t.size() ? _t[p + 1] : '\\';
            if (e == 'u' && p + 5 < _t.size()) {
                uint32_t cp = std::stoul(std::string(_t.substr(p + 2, 4)), nullptr, 16);
                p += 6;
                // Two escapes that form one character are taken together, as a UTF-8 sequence can
                // only be built from the joined code point.
                if (cp >= 0xD800 && cp < 0xDC00 && p + 5 < _t.size() && _t[p] == '\\' && _t[p + 1] == 'u') {
                    const uint32_t low = std::stoul(std::string(_t.substr(p + 2, 4)), nullptr, 16);
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    p += 6;
                }
                if (out) AppendUtf8(*out, cp);
                continue;
            }
            if (out) {
                switch (e) {
                    case 'n': *out += '\n'; break;
                    case 't': *out += '\t'; break;
                    case 'r': *out += '\r'; break;
                    case 'b': *out += '\b'; break;
                    case 'f': *out += '\f'; break;
                    default: *out += e; break;
                }
            }
            // Steps over the backslash and the sign behind it at once, so an escaped quote does
            // not end the string.
            p += 2;
        }
        return p + 1;
    }

    // Returns the offset just past the value. A container is measured by listing its entries,
    // which calls back here for each nested value.
    size_t Value(size_t p) const {
        if (p >= _t.size()) return p;
        if (_t[p] == '"') return String(p, nullptr);
        if (_t[p] == '{' || _t[p] == '[') {
            const std::vector<Entry> entries = Entries(p);
            return Close(p, entries) + 1;
        }
        while (p < _t.size() && _t[p] != ',' && _t[p] != '}' && _t[p] != ']' && _t[p] != ' ' && _t[p] != '\t' &&
               _t[p] != '\n' && _t[p] != '\r')
            ++p;
        return p;
    }

    // The entries of the object or array opening at `p`.
    std::vector<Entry> Entries(size_t p) const {
        std::vector<Entry> out;
        const bool object = _t[p] == '{';
        const char close = object ? '}' : ']';
        p = Ws(p + 1);
        while (p < _t.size() && _t[p] != close) {
            Entry e{p, p, {}, p};
            if (object) {
                p = Ws(String(p, &e.name));
                p = Ws(p + 1);  // the colon
            }
            e.value = p;
            // The end is taken before the blanks behind the value are skipped, so text inserted
            // there sits directly after the value and the author's spacing before the bracket
            // stays.
            e.end = p = Value(p);
            out.push_back(std::move(e));
            p = Ws(p);
            if (p < _t.size() && _t[p] == ',') p = Ws(p + 1);
        }
        return out;
    }

    // The closing bracket of the container opening at `open`.
    size_t Close(size_t open, const std::vector<Entry>& entries) const {
        // In accepted JSON only blanks stand between the last entry, or the opening bracket of an
        // empty container, and the closing one.
        return Ws(entries.empty() ? open + 1 : entries.back().end);
    }

private:
    std::string_view _t;
};

// The whitespace that begins the line `at` stands on, up to `at` or its
// first other character.
std::string LineIndent(std::string_view t, size_t at) {
    // The search starts one before `at`, so a line break at `at` itself does not count as the
    // start of its line.
    size_t start = t.rfind('\n', at == 0 ? 0 : at - 1);
    start = start == std::string_view::npos ? 0 : start + 1;
    size_t p = start;
    while (p < at && (t[p] == ' ' || t[p] == '\t')) ++p;
    return std::string(t.substr(start, p - start));
}

// Indents after line breaks only; the first line gets nothing, since the caller has already placed
// it.
std::string Indented(const std::string& entry, const std::string& indent) {
    std::string out;
    for (char c : entry) {
        out += c;
        if (c == '\n') out += indent;
    }
    return out;
}

}  // namespace

std::optional<JsonSpan> FindJsonValue(std::string_view text, const std::string& pointer) {
    const Scanner scan(text);
    size_t p = scan.Ws(0);
    for (const std::string& part : Parts(pointer)) {
        if (p >= text.size() || (text[p] != '{' && text[p] != '[')) return std::nullopt;
        const bool object = text[p] == '{';
        const std::vector<Entry> entries = scan.Entries(p);
        std::optional<size_t> found;
        if (object) {
            // A name given twice: the reader keeps the later value.
            for (const Entry& e : entries)
                if (e.name == part) found = e.value;
        } else if (!part.empty() && part.find_first_not_of("0123456789") == std::string::npos && part.size() < 9) {
            // Digits only and fewer than nine of them, so stoul can neither fail nor overflow. Any
            // other part names no element of an array, and the search ends with nothing.
            const size_t i = std::stoul(part);
            if (i < entries.size()) found = entries[i].value;
        }
        if (!found) return std::nullopt;
        p = *found;
    }
    if (p >= text.size()) return std::nullopt;
    return JsonSpan{p, scan.Value(p)};
}

bool ReplaceJsonValue(std::string& text, const std::string& pointer, const std::string& json) {
    const std::optional<JsonSpan> span = FindJsonValue(text, pointer);
    if (!span) return false;
    text.replace(span->begin, span->end - span->begin, json);
    return true;
}

bool AppendJsonEntry(std::string& text, const std::string& pointer, const std::string& entry) {
    const std::optional<JsonSpan> span = FindJsonValue(text, pointer);
    if (!span || (text[span->begin] != '{' && text[span->begin] != '[')) return false;
    const Scanner scan(text);
    const std::vector<Entry> entries = scan.Entries(span->begin);
    // The span ends one past the closing bracket.
    const size_t close = span->end - 1;
    if (entries.empty()) {
        const std::string inner = text.substr(span->begin + 1, close - span->begin - 1);
        // "[]" or "[ ]" takes the entry between its brackets on the same line; an empty container
        // that spans lines gets the entry on a line of its own, two spaces deeper than the line of
        // the opening bracket.
        if (inner.find('\n') == std::string::npos) {
            text.replace(span->begin + 1, inner.size(), entry);
        } else {
            const std::string outer = LineIndent(text, span->begin);
            const std::string indent = outer + "  ";
            text.replace(span->begin + 1, inner.size(), "\n" + indent + Indented(entry, indent) + "\n" + outer);
        }
        return true;
    }
    // The first gap decides the layout: a line break between the opening bracket and the first
    // entry means one entry a line. With "[1," and "2]" on two lines the new entry still joins the
    // last line.
    const bool oneALine = text.substr(span->begin + 1, entries.front().begin - span->begin - 1).find('\n') != std::string::npos;
    if (!oneALine) {
        text.insert(entries.back().end, ", " + entry);
        return true;
    }
    // The new line copies the indentation of the last entry's line, whatever width or tabs its
    // author used.
    const std::string indent = LineIndent(text, entries.back().begin);
    text.insert(entries.back().end, ",\n" + indent + Indented(entry, indent));
    return true;
}

std::string JsonQuote(const std::string& s) {
    // With the replace handler, bytes that are not valid UTF-8 become U+FFFD instead of raising an
    // exception.
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace kavrin::tools
