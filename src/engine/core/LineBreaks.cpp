#include "engine/core/LineBreaks.h"

namespace engine {

// The code points of a UTF-8 text; a broken sequence reads as U+FFFD.
std::vector<uint32_t> CodePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        uint32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        size_t n = 1;
        for (int k = 0; k < extra; ++k, ++n) {
            if (i + n >= s.size() || (static_cast<unsigned char>(s[i + n]) & 0xC0) != 0x80) {
                extra = -1;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + n]) & 0x3F);
        }
        out.push_back(extra < 0 ? 0xFFFD : cp);
        i += extra < 0 ? 1 : n;
    }
    return out;
}

namespace {

// Where Chinese text is cut between characters, a closing mark (。，！」…)
// never starts the next line and an opening one (「“（) never ends a line:
// the character before the cut goes along with it instead. `cut` is the
// byte offset of a code-point boundary inside `word`; the result is another
// boundary, never 0.
size_t KeepPunctuationAttached(const std::string& word, size_t cut) {
    auto previous = [&](size_t at) {
        size_t p = at;
        do --p;
        while (p > 0 && (static_cast<unsigned char>(word[p]) & 0xC0) == 0x80);
        return p;
    };
    auto codePointAt = [&](size_t at) {
        auto cps = CodePoints(word.substr(at, 4));
        return cps.empty() ? 0u : cps.front();
    };
    static const std::u32string noStart = U"、。，．：；！？）」』”’…》〉】";
    static const std::u32string noEnd = U"（「『“‘《〈【";
    if (cut == 0 || cut >= word.size()) return cut;
    size_t last = previous(cut);
    bool startsBadly = noStart.find(codePointAt(cut)) != std::u32string::npos;
    bool endsBadly = noEnd.find(codePointAt(last)) != std::u32string::npos;
    return (startsBadly || endsBadly) && last > 0 ? last : cut;
}

// A Chinese line never ends the text with one character alone on it (it
// reads as a stray): the cut moves back one so two go down together.
size_t KeepCompanyForTheLast(const std::string& word, size_t cut) {
    if (cut == 0 || cut >= word.size()) return cut;
    // Punctuation leans on the character before it: it is no company.
    static const std::u32string signs = U"、。，．：；！？）」』”’…》〉】（「『“‘《〈【!?.,:;)(\"'";
    int glyphs = 0;
    for (uint32_t cp : CodePoints(word.substr(cut))) glyphs += signs.find(cp) == std::u32string::npos ? 1 : 0;
    if (glyphs != 1) return cut;
    size_t p = cut;
    do --p;
    while (p > 0 && (static_cast<unsigned char>(word[p]) & 0xC0) == 0x80);
    // Never at the price of a quote left at the end of a line, nor of
    // another character left alone above.
    if (p == 0) return cut;
    static const std::u32string opening = U"（「『“‘《〈【";
    const auto before = CodePoints(word.substr(0, p));
    int above = 0;
    for (uint32_t cp : before) above += signs.find(cp) == std::u32string::npos ? 1 : 0;
    if (above < 2 || opening.find(before.back()) != std::u32string::npos || KeepPunctuationAttached(word, p) != p) return cut;
    return p;
}

}  // namespace

size_t LineCut(const std::string& word, size_t cut) {
    // Punctuation first (it may leave one character behind), then company, then punctuation again.
    cut = KeepPunctuationAttached(word, cut);
    return KeepPunctuationAttached(word, KeepCompanyForTheLast(word, cut));
}

}  // namespace engine
