/*
 * Finds and caches font files and answers how wide, how tall and on which lines a text will be.
 * Measuring and line breaking go through two replaceable functions that start out as estimates
 * from average glyph widths, so layout works without a renderer. Replacing either raises a
 * generation number that caches can compare. The state sits in process-wide statics inside
 * functions, and nothing here reads a font file's contents.
 */
#include "engine/ui/Font.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

// Weak pointers: callers share a Font through the cache, but the cache does not keep it alive. The
// next FromFile call replaces an expired entry.
std::map<std::string, std::weak_ptr<Font>>& cache() {
    static std::map<std::string, std::weak_ptr<Font>> c;
    return c;
}

// Chinese, Japanese and Korean characters are a full em wide; the rest is
// estimated at 0.55 em.
bool IsWideCp(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

// Estimated width of text[from, to) in em.
float Ems(const std::string& s, size_t from, size_t to) {
    float ems = 0;
    for (size_t i = from; i < to;) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the UTF-8 length. Example: E4 BD A0 is a three-byte sequence that
        // decodes to 0x4F60, a wide character, so it adds 1 em rather than three times 0.55. A
        // stray continuation byte counts as one narrow glyph.
        size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (size_t k = 1; k < n && i + k < to; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        ems += IsWideCp(cp) ? 1.0f : 0.55f;
        i += n;
    }
    return ems;
}

// Average-glyph estimate: greedy word wrap at 0.55 em per glyph (1 em for
// Chinese ones); a word wider than the line is cut into pieces, as the
// renderer cuts it.
Vector2 EstimateSize(const Font&, const std::string& text, int fontSize, float wrapWidth, float lineSpacing) {
    const float em = static_cast<float>(fontSize);
    const float space = 0.55f * em;
    float lineHeight = 1.17f * em * (lineSpacing > 0 ? lineSpacing : 1);
    float widest = 0;
    int lines = 0;
    size_t start = 0;
    // Running once more when start equals the size gives text that ends in a newline its last
    // empty line, and empty text one line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        float w = em * Ems(text, start, end);
        // Example: "ab cd" at size 20, wrapped at 40, line spacing 1. Each word is 22 wide and the
        // space 11; 22 + 33 = 55 is over 40, so the second word opens line two and the result is
        // 22 wide and 46.8 high.
        if (wrapWidth > 0 && w > wrapWidth) {
            // Count wrapped lines word by word.
            float cur = 0;
            int sub = 1;
            size_t i = start;
            while (i < end) {
                size_t sp = text.find(' ', i);
                if (sp == std::string::npos || sp > end) sp = end;
                float ww = em * Ems(text, i, sp);
                float add = cur > 0 ? ww + space : ww;
                if (cur > 0 && cur + add > wrapWidth) {
                    ++sub;
                    cur = ww;
                } else {
                    cur += add;
                }
                if (cur > wrapWidth) {
                    // With cur at 250 and a wrap of 100 this makes 2 cuts: two full lines, and 50
                    // left over that the next word may join.
                    int cuts = static_cast<int>(std::ceil(cur / wrapWidth)) - 1;
                    sub += cuts;
                    cur -= static_cast<float>(cuts) * wrapWidth;
                    widest = wrapWidth;
                }
                widest = std::max(widest, std::min(cur, wrapWidth));
                i = sp + 1;
            }
            lines += sub;
        } else {
            widest = std::max(widest, w);
            ++lines;
        }
        start = end + 1;
    }
    return {widest, lineHeight * static_cast<float>(std::max(lines, 1))};
}

Font::Measurer& measurer() {
    static Font::Measurer m = EstimateSize;
    return m;
}

// One code point from s at i (advancing i).
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The same decoding as in Ems, so the two should change together. A sequence cut off by the
    // end of the text moves i past the end; the loop and substr in WidestWord allow for that.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += n;
    return cp;
}

// Greedy words-then-characters breaking at the estimated widths.
std::vector<std::string> EstimateLines(const Font& f, const std::string& text, int fontSize, float wrapWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        const std::string para = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string line;
        size_t i = 0;
        while (i <= para.size()) {
            size_t sp = para.find(' ', i);
            if (sp == std::string::npos) sp = para.size();
            std::string word = para.substr(i, sp - i);
            const std::string candidate = line.empty() ? word : line + " " + word;
            // Measures through the installed measurer, so these breaks follow a real one once it
            // is set. A wrap of 0 or less splits only at newlines.
            if (wrapWidth <= 0 || f.Measure(candidate, fontSize, 0).x <= wrapWidth) {
                line = candidate;
            } else {
                if (!line.empty()) lines.push_back(line);
                line = word;
            }
            i = sp + 1;
        }
        // Pushed even when empty, so blank lines in the text are kept.
        lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

unsigned& generation() {
    static unsigned g = 0;
    return g;
}

Font::LineBreaker& breaker() {
    static Font::LineBreaker b = EstimateLines;
    return b;
}

}  // namespace

std::shared_ptr<Font> Font::FromFile(const std::string& file) {
    auto& c = cache();
    if (auto hit = c[file].lock()) return hit;
    auto f = std::make_shared<Font>();
    f->filePath = file;
    f->name = std::filesystem::path(file).stem().string();
    c[file] = f;
    return f;
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
    auto file = Resources::FindFile(path, {"ttf", "otf"});
    if (!file) {
        Log::Warning("Font not found: " + path);
        return nullptr;
    }
    auto f = FromFile(*file);
    // This renames the shared Font, so other holders of the same file see the new name too.
    f->name = path;
    return f;
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> def;
    // The file is checked at each call, so a removed one is looked up again. The empty Font named
    // none has no path and fails this test, so a font that turns up later is found.
    if (def && !def->filePath.empty() && std::filesystem::exists(def->filePath)) return def;
    if (auto file = Resources::FindFile("Fonts/DejaVuSans", {"ttf", "otf"})) {
        def = FromFile(*file);
    } else {
        const char* system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        if (std::filesystem::exists(system)) {
            def = FromFile(system);
        } else {
            // No font anywhere: texts still lay out; the renderer skips them.
            def = std::make_shared<Font>();
            def->name = "none";
        }
    }
    return def;
}

namespace {
std::shared_ptr<Font>& fallback() {
    static std::shared_ptr<Font> f;
    return f;
}
}  // namespace

void Font::SetFallback(std::shared_ptr<Font> f) { fallback() = std::move(f); }

std::shared_ptr<Font> Font::Fallback() { return fallback(); }

void Font::SetMeasurer(Measurer m) {
    // An empty function restores the estimate. The generation rises in both cases, since sizes
    // cached under the old measurer may no longer hold.
    measurer() = m ? std::move(m) : Measurer(EstimateSize);
    ++generation();
}

Vector2 Font::Measure(const std::string& text, int fontSize, float wrapWidth, float lineSpacing) const {
    return measurer()(*this, text, fontSize, wrapWidth, lineSpacing);
}

bool Font::IsWide(uint32_t cp) { return IsWideCp(cp); }

void Font::SetLineBreaker(LineBreaker b) {
    breaker() = b ? std::move(b) : LineBreaker(EstimateLines);
    ++generation();
}

unsigned Font::Generation() { return generation(); }

std::vector<std::string> Font::Lines(const std::string& text, int fontSize, float wrapWidth) const {
    return breaker()(*this, text, fontSize, wrapWidth);
}

float Font::WidestWord(const std::string& text, int fontSize) const {
    float widest = 0;
    size_t i = 0;
    std::string word;
    bool breakable = false;
    auto close = [&] {
        // One wide character makes the whole run breakable, so it is left out. At the estimated
        // widths and size 20, "go 日本 home" gives 44, from the four letters of home.
        if (!word.empty() && !breakable) widest = std::max(widest, Measure(word, fontSize, 0).x);
        word.clear();
        breakable = false;
    };
    while (i < text.size()) {
        const size_t at = i;
        const uint32_t cp = NextCodePoint(text, i);
        if (cp == ' ' || cp == '\n' || cp == '\t') {
            close();
            continue;
        }
        if (IsWideCp(cp)) breakable = true;
        word += text.substr(at, i - at);
    }
    close();
    return widest;
}

}  // namespace engine
