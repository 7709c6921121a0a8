#include "engine/ui/Font.h"

#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

std::map<std::string, std::weak_ptr<Font>>& cache() {
    static std::map<std::string, std::weak_ptr<Font>> c;
    return c;
}

size_t CodePoints(const std::string& s, size_t from, size_t to) {
    size_t n = 0;
    for (size_t i = from; i < to; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
    return n;
}

// Average-glyph estimate: greedy word wrap at 0.55 em per code point.
Vector2 EstimateSize(const Font&, const std::string& text, int fontSize, float wrapWidth, float lineSpacing) {
    float glyph = 0.55f * static_cast<float>(fontSize);
    float lineHeight = 1.17f * static_cast<float>(fontSize) * (lineSpacing > 0 ? lineSpacing : 1);
    float widest = 0;
    int lines = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        float w = glyph * static_cast<float>(CodePoints(text, start, end));
        if (wrapWidth > 0 && w > wrapWidth) {
            // Count wrapped lines word by word.
            float cur = 0;
            int sub = 1;
            size_t i = start;
            while (i < end) {
                size_t sp = text.find(' ', i);
                if (sp == std::string::npos || sp > end) sp = end;
                float ww = glyph * static_cast<float>(CodePoints(text, i, sp));
                float add = cur > 0 ? ww + glyph : ww;
                if (cur > 0 && cur + add > wrapWidth) {
                    ++sub;
                    cur = ww;
                } else {
                    cur += add;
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
    f->name = path;
    return f;
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> def;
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

void Font::SetMeasurer(Measurer m) { measurer() = m ? std::move(m) : Measurer(EstimateSize); }

Vector2 Font::Measure(const std::string& text, int fontSize, float wrapWidth, float lineSpacing) const {
    return measurer()(*this, text, fontSize, wrapWidth, lineSpacing);
}

}  // namespace engine
