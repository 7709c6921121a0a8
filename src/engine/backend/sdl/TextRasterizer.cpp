/*
 * Turns a piece of text into a picture of white glyphs whose alpha holds their coverage, and keeps
 * fonts and finished pictures for reuse. Measuring, listing lines and drawing all take the same
 * path: choose a face for the whole text, open it at the asked size and style, then break the text
 * into lines. Drawing keeps its result in a cache under a key made from the request, stamped with
 * the frame that last used it. Trimming or emptying that cache hands the GL texture names back to
 * the caller and deletes none itself.
 */
#include "engine/backend/sdl/TextRasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/LineBreaks.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"

namespace engine {

// Added when a picture enters the cache and taken off when it is evicted, so a cached picture's
// width and height must not change in between.
static size_t PictureBytes(const TextPicture& p) { return static_cast<size_t>(p.width) * p.height * 4; }

// The fields that shape the picture, joined into one string. Line spacing counts in hundredths, so
// 1.25 is written as 125. The text goes last, so a '|' inside it cannot be taken for a separator
// before a later field.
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
    // Fonts that failed to open are kept as null entries, hence the test.
    for (auto& [k, f] : _fonts)
        if (f) TTF_CloseFont(f);
}

// Opens each file, size and style once. A failure is remembered as null too, so a missing file is
// not tried again for every text, and the warning appears once per file whatever sizes are asked
// for.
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

// Remembered per file and not per size or style, since which characters a face has depends on the
// file alone.
bool TextRasterizer::Provides(const std::string& file, TTF_Font* f, uint32_t codePoint) {
    auto& known = _provides[file];
    auto it = known.find(codePoint);
    if (it != known.end()) return it->second;
    return known[codePoint] = TTF_GlyphIsProvided32(f, codePoint) != 0;
}

// Picks one face for the whole text, never a mixture. The fallback wins at the first character
// that the text's own font lacks and the fallback has; a character missing from both changes
// nothing.
std::string TextRasterizer::FaceFor(const TextRequest& r) {
    std::shared_ptr<Font> fallback = Font::Fallback();
    if (!fallback || fallback->filePath.empty() || fallback->filePath == r.fontFile) return r.fontFile;
    TTF_Font* own = FontFor(r.fontFile, r.pixelSize, r.style);
    TTF_Font* other = nullptr;
    for (uint32_t cp : CodePoints(r.text)) {
        if (cp < 0x20) continue;  // line breaks are no glyphs
        if (own && Provides(r.fontFile, own, cp)) continue;
        // Opened only once a character is really missing, so ordinary texts never load the
        // fallback.
        if (!other) other = FontFor(fallback->filePath, r.pixelSize, r.style);
        if (other && Provides(fallback->filePath, other, cp)) return fallback->filePath;
    }
    return r.fontFile;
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
        // Text with "\r\n" line ends would otherwise carry the '\r' into the measured and drawn
        // line.
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (wrap <= 0 || Width(f, para) <= wrap) {
            lines.push_back(para);
        } else {
            std::string line;
            size_t i = 0;
            // The bound includes the end itself: after a trailing space one more, empty word is
            // read, which keeps that space on the line.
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
                        // Turns a count of characters into a count of bytes by stepping over UTF-8
                        // continuation bytes: one "é" gives 2. At least one character is taken
                        // even when none fits, so a very narrow wrap still moves forward.
                        for (int c = 0; c < std::max(count, 1) && bytes < word.size(); ++c) {
                            ++bytes;
                            while (bytes < word.size() && (static_cast<unsigned char>(word[bytes]) & 0xC0) == 0x80) ++bytes;
                        }
                        bytes = LineCut(word, bytes);
                        lines.push_back(word.substr(0, bytes));
                        word = word.substr(bytes);
                    }
                    // What is left of a cut word opens the next line, and the words after it may
                    // still join it.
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
    // Without a font the size is a guess from the byte count: 10 bytes at size 20 give 110 by
    // 23.4.
    if (!f) return {0.55f * r.pixelSize * static_cast<float>(r.text.size()), 1.17f * r.pixelSize};
    auto lines = BreakLines(f, r.text, r.wrapWidth);
    int widest = 0;
    for (auto& l : lines) widest = std::max(widest, Width(f, l));
    float skip = TTF_FontLineSkip(f) * r.lineSpacing;
    // The first line takes the font's full height and each further one a skip: height 24, skip 28
    // and three lines make 80.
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
    // The mask is itself a pixel with full alpha and no colour, so its bytes in memory show where
    // alpha lies: 0xFF000000 is 00 00 00 FF on a little-endian machine.
    const uint32_t pixel = f->Amask;
    uint8_t bytes[4];
    std::memcpy(bytes, &pixel, 4);
    return bytes[3] == 0xFF && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0;
}

// The cache owns the returned picture; the pointer holds until Evict or Clear drops it. Null means
// empty text or no usable font.
TextPicture* TextRasterizer::Get(const TextRequest& request, uint64_t frame) {
    if (request.text.empty()) return nullptr;
    TextRequest r = request;
    r.fontFile = FaceFor(request);
    // Made after the face is chosen, so the key names the file really drawn with.
    std::string key = r.Key();
    auto it = _pictures.find(key);
    if (it != _pictures.end()) {
        it->second->lastUse = frame;
        return it->second.get();
    }
    TTF_Font* f = FontFor(r.fontFile, r.pixelSize, r.style);
    if (!f) return nullptr;
    auto lines = BreakLines(f, r.text, r.wrapWidth);
    // Starts at 1 so that a text of blank lines still gets a picture with some width.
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
    // One running hash per column over its alpha from top to bottom, so columns of equal height
    // and equal coverage get equal values.
    auto columns = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(pic->width), 2166136261u);
    for (int y = 0; y < pic->height; ++y)
        for (int x = 0; x < pic->width; ++x)
            (*columns)[x] = ((*columns)[x] ^ pic->rgba[(static_cast<size_t>(y) * pic->width + x) * 4 + 3]) * 16777619u;
    pic->columns = std::move(columns);
    // Texels are (0,0,0,0) or (255,255,255,a): already in the GPU's order.
    pic->gpuOrder = true;
    pic->lastUse = frame;
    _bytes += PictureBytes(*pic);
    TextPicture* raw = pic.get();
    _pictures[key] = std::move(pic);
    return raw;
}

// Drops the least recently used pictures until the total fits the budget. Those used in `frame`
// itself are kept, so the total may stay above it.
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
        // Must come before the erase, which destroys the picture whose size is read here.
        _bytes -= PictureBytes(*it->second);
        _pictures.erase(it);
    }
    return gone;
}

// Empties the picture cache whatever the age of its entries; the fonts stay open.
std::vector<uint32_t> TextRasterizer::Clear() {
    std::vector<uint32_t> gone;
    for (auto& [k, p] : _pictures)
        if (p->glTexture) gone.push_back(p->glTexture);
    _pictures.clear();
    _bytes = 0;
    return gone;
}

}  // namespace engine
