/*
 * Decides whether a name may be unpacked, and gives the two forms of it that the reader needs:
 * folded for comparing and escaped for showing. The path check and the folding both go through
 * Decode, so they see letters and control characters as code points; text that fails there is
 * refused by the one and returned unchanged by the other. No state is kept between calls.
 */
#include "packs/PackNames.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace kavrin::packs {

namespace {

constexpr size_t kMaxNameBytes = 255;   // one folder or file name on common disks
constexpr size_t kMaxPathBytes = 1024;  // a whole path inside the pack

// The code points of a UTF-8 text; false when it is not well-formed UTF-8
// (overlong forms, surrogates and values past U+10FFFF included).
bool Decode(const std::string& s, std::vector<char32_t>& out) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many more follow; -1 is a byte that cannot start a character.
        // "é" is C3 A9: C3 gives one extra byte and the bits 3, and (3 << 6) | 0x29 makes 0xE9.
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        // The extra bytes must lie inside the text, so a lone C3 at the end stops here and the
        // loop below does not read past it.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) return false;
        char32_t cp = extra == 0 ? c : c & (0x7F >> (extra + 1));
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        static const char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        // C0 AF would decode to 0x2F, a second way to write "/" that a search for the byte would
        // miss. The least value for two bytes is 0x80, so it is refused.
        if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Works on code points, as the bytes 0x80 to 0x9F also occur inside ordinary letters in UTF-8.
bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029; }

char32_t Fold(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;                  // Latin-1
    // Must come before the range below, whose even-first rule would turn 0x178 into 0x179, another
    // letter.
    if (c == 0x178) return 0xFF;  // Y with diaeresis, whose small letter is in Latin-1
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Latin Extended-A pairs capitals and small letters side by side; the
        // run 0x139..0x148 and 0x179..0x17E pairs them odd-first.
        const bool oddFirst = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // 0x100 becomes 0x101 and 0x139 becomes 0x13A; a small letter comes back unchanged.
        if (oddFirst ? (c % 2 == 1) : (c % 2 == 0)) return c + 1;
        return c;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;              // Greek
    if (c >= 0x410 && c <= 0x42F) return c + 32;                             // Cyrillic
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

}  // namespace

std::string Printable(const std::string& text) {
    std::string out;
    // Bytes from 0x80 up pass, so accented letters stay readable; a newline becomes \x0a.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string PathProblem(const std::string& path) {
    const std::string shown = "\"" + Printable(path) + "\"";
    if (path.empty()) return "a file without a name";
    std::vector<char32_t> cps;
    if (!Decode(path, cps)) return shown + ": the name is not UTF-8 text";
    for (char32_t cp : cps)
        if (IsControl(cp)) return shown + ": the name holds a control character";
    if (path.find('\\') != std::string::npos) return shown + ": the name holds a backslash";
    if (path.front() == '/') return shown + ": an absolute path";
    if (path.size() > kMaxPathBytes) return shown.substr(0, 80) + "...: the path is longer than 1024 bytes";
    // For "a/b/" the end is 3 and the parts are "a" and "b", with no empty one after the last
    // slash. In "a//" the end is 2, and the pass at start 2 finds the empty name.
    size_t start = 0;
    // A folder entry ends with "/"; every other "/" separates two names.
    const size_t end = path.back() == '/' ? path.size() - 1 : path.size();
    if (end == 0) return shown + ": an absolute path";
    while (start <= end) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos || slash > end) slash = end;
        const std::string part = path.substr(start, slash - start);
        if (part.empty()) return shown + ": an empty folder name";
        if (part == "..") return shown + ": the path climbs out of the pack (\"..\")";
        if (part == ".") return shown + ": the path holds \".\"";
        if (part.size() > kMaxNameBytes) return shown.substr(0, 80) + "...: a name longer than 255 bytes";
        start = slash + 1;
        if (slash == end) break;
    }
    return {};
}

std::string FoldCase(const std::string& path) {
    std::vector<char32_t> cps;
    if (!Decode(path, cps)) return path;
    std::string out;
    for (char32_t cp : cps) Encode(Fold(cp), out);
    return out;
}

// With no dot, slash or space let in, an ID is a single folder name and can be joined into a path
// as it stands.
bool IsAdventureId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!letter(id[0])) return false;
    for (char c : id)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}

}  // namespace kavrin::packs
