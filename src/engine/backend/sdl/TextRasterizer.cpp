#include "engine/backend/sdl/TextRasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"

namespace engine {

static size_t PictureBytes(const TextPicture& p) { return static_cast<size_t>(p.width) * p.height * 4; }

std::string TextRequest::Key() const {
    std::string k = fontFile;
    k += '|';
    k += std::to_string(pixelSize) + '|' + std::to_string(style) + '|' + std::to_string(static_cast<int>(wrapWidth)) + '|' +
         std::to_string(static_cast<int>(lineSpacing * 100)) + '|' + std::to_string(align) + '|';
    k += text;
    return k;
}

TextRasterizer::TextRasterizer() {
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("Text rendering unavailable: ") + TTF_GetError());
}

TextRasterizer::~TextRasterizer() {
    for (auto& [k, f] : _fonts)
        if (f) TTF_CloseFont(f);
}

TTF_Font* TextRasterizer::FontFor(const std::string& file, int size, int style) {
    size = std::clamp(size, 1, 1000);
    std::string key = file + "|" + std::to_string(size) + "|" + std::to_string(style);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second;
    TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), size);
    if (!f) {
        if (!_reportedFonts[file]) {
            _reportedFonts[file] = true;
            Log::Warning("Cannot open font '" + file + "': texts using it are not drawn");
        }
    } else {
        TTF_SetFontStyle(f, style);
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    }
    _fonts[key] = f;
    return f;
}

// The code points of a UTF-8 text; a broken sequence reads as U+FFFD.
static std::vector<uint32_t> CodePoints(const std::string& s) {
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

bool TextRasterizer::Provides(const std::string& file, TTF_Font* f, uint32_t codePoint) {
    auto& known = _provides[file];
    auto it = known.find(codePoint);
    if (it != known.end()) return it->second;
    return known[codePoint] = TTF_GlyphIsProvided32(f, codePoint) != 0;
}

std::string TextRasterizer::FaceFor(const TextRequest& r) {
    std::shared_ptr<Font> fallback = Font::Fallback();
    if (!fallback || fallback->filePath.empty() || fallback->filePath == r.fontFile) return r.fontFile;
    TTF_Font* own = FontFor(r.fontFile, r.pixelSize, r.style);
    TTF_Font* other = nullptr;
    for (uint32_t cp : CodePoints(r.text)) {
        if (cp < 0x20) continue;  // line breaks are no glyphs
        if (own && Provides(r.fontFile, own, cp)) continue;
        if (!other) other = FontFor(fallback->filePath, r.pixelSize, r.style);
        if (other && Provides(fallback->filePath, other, cp)) return fallback->filePath;
    }
    return r.fontFile;
}

// Where Chinese text is cut between characters, a closing mark (。，！」…)
// never starts the next line and an opening one (「“（) never ends a line:
// the character before the cut goes along with it instead. `cut` is the
// byte offset of a code-point boundary inside `word`; the result is another
// boundary, never 0.
static size_t KeepPunctuationAttached(const std::string& word, size_t cut) {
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
static size_t KeepCompanyForTheLast(const std::string& word, size_t cut) {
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

static int Width(TTF_Font* f, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty()) return 0;
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return w;
}

// Greedy word wrap; a word wider than the line is cut where it stops fitting.
std::vector<std::string> TextRasterizer::BreakLines(TTF_Font* f, const std::string& text, float wrap) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string para = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (wrap <= 0 || Width(f, para) <= wrap) {
            lines.push_back(para);
        } else {
            std::string line;
            size_t i = 0;
            while (i <= para.size()) {
                size_t sp = para.find(' ', i);
                if (sp == std::string::npos) sp = para.size();
                std::string word = para.substr(i, sp - i);
                std::string candidate = line.empty() ? word : line + " " + word;
                if (Width(f, candidate) <= wrap) {
                    line = candidate;
                } else {
                    if (!line.empty()) lines.push_back(line);
                    // Cut an over-long word into pieces that fit.
                    while (Width(f, word) > wrap && word.size() > 1) {
                        int extent = 0, count = 0;
                        TTF_MeasureUTF8(f, word.c_str(), static_cast<int>(wrap), &extent, &count);
                        size_t bytes = 0;
                        for (int c = 0; c < std::max(count, 1) && bytes < word.size(); ++c) {
                            ++bytes;
                            while (bytes < word.size() && (static_cast<unsigned char>(word[bytes]) & 0xC0) == 0x80) ++bytes;
                        }
                        // Punctuation first (it may leave one character behind), then company, then punctuation again.
                        bytes = KeepPunctuationAttached(word, bytes);
                        bytes = KeepPunctuationAttached(word, KeepCompanyForTheLast(word, bytes));
                        lines.push_back(word.substr(0, bytes));
                        word = word.substr(bytes);
                    }
                    line = word;
                }
                i = sp + 1;
            }
            lines.push_back(line);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

Vector2 TextRasterizer::Measure(const TextRequest& request) {
    TextRequest r = request;
    r.fontFile = FaceFor(request);
    TTF_Font* f = FontFor(r.fontFile, r.pixelSize, r.style);
    if (!f) return {0.55f * r.pixelSize * static_cast<float>(r.text.size()), 1.17f * r.pixelSize};
    auto lines = BreakLines(f, r.text, r.wrapWidth);
    int widest = 0;
    for (auto& l : lines) widest = std::max(widest, Width(f, l));
    float skip = TTF_FontLineSkip(f) * r.lineSpacing;
    float h = TTF_FontHeight(f) + skip * static_cast<float>(lines.size() - 1);
    return {static_cast<float>(widest), h};
}

std::vector<std::string> TextRasterizer::Lines(const TextRequest& request) {
    TextRequest r = request;
    r.fontFile = FaceFor(request);
    TTF_Font* f = FontFor(r.fontFile, r.pixelSize, r.style);
    return f ? BreakLines(f, r.text, r.wrapWidth) : std::vector<std::string>{r.text};
}

// Four bytes a pixel with the alpha last in memory (SDL_ttf's ARGB8888 on a
// little-endian machine).
static bool AlphaIsFourthByte(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    if (!f || f->BytesPerPixel != 4 || f->Amask == 0) return false;
    const uint32_t pixel = f->Amask;
    uint8_t bytes[4];
    std::memcpy(bytes, &pixel, 4);
    return bytes[3] == 0xFF && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0;
}

TextPicture* TextRasterizer::Get(const TextRequest& request, uint64_t frame) {
    if (request.text.empty()) return nullptr;
    TextRequest r = request;
    r.fontFile = FaceFor(request);
    std::string key = r.Key();
    auto it = _pictures.find(key);
    if (it != _pictures.end()) {
        it->second->lastUse = frame;
        return it->second.get();
    }
    TTF_Font* f = FontFor(r.fontFile, r.pixelSize, r.style);
    if (!f) return nullptr;
    auto lines = BreakLines(f, r.text, r.wrapWidth);
    int widest = 1;
    for (auto& l : lines) widest = std::max(widest, Width(f, l));
    int skip = static_cast<int>(std::lround(TTF_FontLineSkip(f) * r.lineSpacing));
    int height = TTF_FontHeight(f) + skip * static_cast<int>(lines.size() - 1);
    auto pic = std::make_unique<TextPicture>();
    pic->width = widest;
    pic->height = std::max(1, height);
    pic->rgba.assign(static_cast<size_t>(pic->width) * pic->height * 4, 0);
    SDL_Color white{255, 255, 255, 255};
    for (size_t li = 0; li < lines.size(); ++li) {
        if (lines[li].empty()) continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, lines[li].c_str(), white);
        if (!s) continue;
        // White text is white in any channel order: a surface whose alpha is
        // its fourth byte is copied as it is (no converted copy for the
        // countdown's large digits every second).
        SDL_Surface* c = s;
        if (!AlphaIsFourthByte(s)) {
            c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(s);
            if (!c) continue;
        }
        int x0 = r.align == 1 ? (widest - c->w) / 2 : r.align == 2 ? widest - c->w : 0;
        int y0 = static_cast<int>(li) * skip;
        for (int y = 0; y < c->h; ++y) {
            int ty = y0 + y;
            if (ty < 0 || ty >= pic->height) continue;
            const uint8_t* src = static_cast<const uint8_t*>(c->pixels) + static_cast<size_t>(y) * c->pitch;
            for (int x = 0; x < c->w; ++x) {
                int tx = x0 + x;
                if (tx < 0 || tx >= pic->width) continue;
                uint8_t* d = &pic->rgba[(static_cast<size_t>(ty) * pic->width + tx) * 4];
                // Lines may overlap with tight spacing: keep the stronger coverage.
                if (src[x * 4 + 3] > d[3]) std::memcpy(d, src + x * 4, 4);
            }
        }
        SDL_FreeSurface(c);
    }
    // Texels are (0,0,0,0) or (255,255,255,a): already in the GPU's order.
    pic->gpuOrder = true;
    pic->lastUse = frame;
    _bytes += PictureBytes(*pic);
    TextPicture* raw = pic.get();
    _pictures[key] = std::move(pic);
    return raw;
}

std::vector<TextRasterizer::Evicted> TextRasterizer::Evict(uint64_t frame, size_t budget) {
    std::vector<Evicted> gone;
    if (_bytes <= budget) return gone;
    std::vector<std::pair<uint64_t, const std::string*>> byAge;
    for (auto& [k, p] : _pictures)
        if (p->lastUse < frame) byAge.emplace_back(p->lastUse, &k);
    std::sort(byAge.begin(), byAge.end());
    for (auto& [use, key] : byAge) {
        if (_bytes <= budget) break;
        auto it = _pictures.find(*key);
        if (it->second->glTexture) gone.push_back({it->second->glTexture, it->second->width, it->second->height});
        _bytes -= PictureBytes(*it->second);
        _pictures.erase(it);
    }
    return gone;
}

std::vector<uint32_t> TextRasterizer::Clear() {
    std::vector<uint32_t> gone;
    for (auto& [k, p] : _pictures)
        if (p->glTexture) gone.push_back(p->glTexture);
    _pictures.clear();
    _bytes = 0;
    return gone;
}

}  // namespace engine
