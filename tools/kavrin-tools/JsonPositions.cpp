/*
 * Walks a JSON text once and notes the line and column where the root, the member names and the
 * array elements start, keyed by JSON pointer. Scan runs a PositionScanner whose Value, Object and
 * Array call each other, sharing one read index and one running line and column. A false return
 * from one of them ends the whole walk, and what was noted up to there stays. Of answers later
 * lookups by climbing from a pointer towards the root. Child builds the keys, so a pointer asked
 * for must be escaped the way Child does it.
 */
#include "JsonPositions.h"

#include <unordered_set>

namespace kavrin::tools {

// The size of the code point picks one to four bytes. U+00E9 takes the second branch: 0xC0 | 3
// gives C3, then 0x80 | 0x29 gives A9.
void AppendUtf8(std::string& s, unsigned cp) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// A recursive scanner over text the reader has already accepted. It still
// stops cleanly on anything unexpected (no recursion past the reader's own
// depth limit, no reads past the end), since the text is only ever trusted
// as far as it goes.
class PositionScanner {
public:
    PositionScanner(std::string_view text, JsonPositions& out) : _text(text), _out(out) {}

    void Run() {
        SkipBlank();
        // The root is noted before its value is scanned, so Of finds an end to its climb even when
        // the walk stops early.
        _out._positions[""] = _pos;
        Value("", 0);
    }

private:
    // The root has depth 0, so values at depth 512 are still scanned and one at 513 ends the walk.
    static constexpr int kMaxDepth = 512;

    bool AtEnd() const { return _i >= _text.size(); }
    // The '\0' at the end matches none of the characters the callers look for, so they need no end
    // test of their own.
    char Peek() const { return AtEnd() ? '\0' : _text[_i]; }

    // Must not be called at the end of the text, since the index is not tested here. Columns count
    // characters, not bytes: UTF-8 continuation bytes (10xxxxxx) leave the column alone, so a
    // two-byte letter moves it by one.
    void Advance() {
        unsigned char c = static_cast<unsigned char>(_text[_i++]);
        if (c == '\n') {
            ++_pos.line;
            _pos.column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++_pos.column;
        }
    }

    void SkipBlank() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) Advance();
    }

    bool Value(const std::string& pointer, int depth) {
        if (depth > kMaxDepth) return false;
        SkipBlank();
        char c = Peek();
        if (c == '{') return Object(pointer, depth);
        if (c == '[') return Array(pointer, depth);
        if (c == '"') {
            std::string ignored;
            return String(ignored);
        }
        // Numbers, true, false, null: up to the next delimiter.
        if (AtEnd()) return false;
        while (!AtEnd() && Peek() != ',' && Peek() != '}' && Peek() != ']' && Peek() != ' ' && Peek() != '\t' &&
               Peek() != '\n' && Peek() != '\r')
            Advance();
        return true;
    }

    bool Object(const std::string& pointer, int depth) {
        Advance();  // {
        std::unordered_set<std::string> seen;
        SkipBlank();
        if (Peek() == '}') {
            Advance();
            return true;
        }
        for (;;) {
            SkipBlank();
            if (Peek() != '"') return false;
            // Taken before String moves on, so it is the place of the name's opening quote.
            SourcePos at = _pos;
            std::string name;
            if (!String(name)) return false;
            std::string child = JsonPositions::Child(pointer, name);
            if (!seen.insert(name).second) _out._repeats.push_back({child, at});
            // Overwrites the place of an earlier member of the same name, so a lookup leads to the
            // later one.
            _out._positions[child] = at;
            SkipBlank();
            if (Peek() != ':') return false;
            Advance();
            if (!Value(child, depth + 1)) return false;
            SkipBlank();
            if (Peek() == ',') {
                Advance();
                continue;
            }
            if (Peek() != '}') return false;
            Advance();
            return true;
        }
    }

    bool Array(const std::string& pointer, int depth) {
        Advance();  // [
        SkipBlank();
        if (Peek() == ']') {
            Advance();
            return true;
        }
        for (int index = 0;; ++index) {
            SkipBlank();
            std::string child = JsonPositions::Child(pointer, index);
            // Noted after the blanks are skipped and before Value moves on, which makes it the
            // element's first character.
            _out._positions[child] = _pos;
            if (!Value(child, depth + 1)) return false;
            SkipBlank();
            if (Peek() == ',') {
                Advance();
                continue;
            }
            if (Peek() != ']') return false;
            Advance();
            return true;
        }
    }

    bool Hex4(unsigned& out) {
        out = 0;
        for (int k = 0; k < 4; ++k) {
            if (AtEnd()) return false;
            char h = Peek();
            // 16 stands for "not a hex digit". For "00e9" the value grows 0, 0, 14, 14 * 16 + 9 =
            // 233.
            unsigned v = h >= '0' && h <= '9' ? unsigned(h - '0')
                         : h >= 'a' && h <= 'f' ? unsigned(h - 'a' + 10)
                         : h >= 'A' && h <= 'F' ? unsigned(h - 'A' + 10)
                                                : 16u;
            if (v == 16u) return false;
            out = out * 16 + v;
            Advance();
        }
        return true;
    }

    // A string with its escapes decoded, as the reader decodes member names.
    bool String(std::string& out) {
        Advance();  // "
        while (!AtEnd()) {
            char c = Peek();
            if (c == '"') {
                Advance();
                return true;
            }
            if (c != '\\') {
                out += c;
                Advance();
                continue;
            }
            Advance();
            if (AtEnd()) return false;
            char e = Peek();
            Advance();
            switch (e) {
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned cp = 0;
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF && Peek() == '\\') {
                        Advance();
                        if (Peek() != 'u') return false;
                        Advance();
                        unsigned low = 0;
                        if (!Hex4(low)) return false;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default: out += e; break;  // \" \\ \/
            }
        }
        return false;
    }

    std::string_view _text;
    JsonPositions& _out;
    size_t _i = 0;
    SourcePos _pos;
};

JsonPositions JsonPositions::Scan(std::string_view text) {
    JsonPositions positions;
    PositionScanner(text, positions).Run();
    return positions;
}

// When "/codes/3/type" is unknown, "/codes/3", "/codes" and "" are tried in turn. A pointer that
// is not empty must begin with "/", as the cut needs a slash to find.
SourcePos JsonPositions::Of(const std::string& pointer) const {
    std::string p = pointer;
    for (;;) {
        if (auto it = _positions.find(p); it != _positions.end()) return it->second;
        if (p.empty()) return {};
        p.erase(p.find_last_of('/'));
    }
}

std::string JsonPositions::Child(const std::string& pointer, std::string_view name) {
    std::string out = pointer + "/";
    // One pass over the name, so a "~" that escaping has just written is not escaped again:
    // "a/b~c" becomes "a~1b~0c".
    for (char c : name) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string JsonPositions::Child(const std::string& pointer, int index) {
    return pointer + "/" + std::to_string(index);
}

}  // namespace kavrin::tools
