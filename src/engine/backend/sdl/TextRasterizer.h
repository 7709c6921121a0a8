#pragma once
// Lays out and rasterises UI text with SDL2_ttf: our own line breaking (so
// measuring and drawing agree, and line spacing and per-line alignment
// work), white glyphs on transparent (colour is applied when drawn), and a
// cache of finished pictures keyed by everything that changes the pixels.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

struct _TTF_Font;

namespace engine {

struct TextPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top-down while on the CPU
    bool gpuOrder = false;      // rgba already in the GPU's channel order (staged for upload)
    uint32_t glTexture = 0;     // set by the renderer once uploaded
    uint64_t lastUse = 0;
    // One hash per column of the picture: a text that changes in place (the
    // countdown's seconds) repaints only the columns that differ.
    std::shared_ptr<const std::vector<uint32_t>> columns;
};

struct TextRequest {
    std::string fontFile;
    int pixelSize = 14;
    int style = 0;          // TTF_STYLE_* bits
    float wrapWidth = 0;    // pixels; <= 0: no wrapping
    float lineSpacing = 1;
    int align = 0;          // 0 left, 1 centre, 2 right
    std::string text;
    std::string Key() const;
};

class TextRasterizer {
public:
    TextRasterizer();
    ~TextRasterizer();

    // The cached picture for a request (rasterised on a miss); null when
    // the font cannot be opened or the text is empty.
    TextPicture* Get(const TextRequest& r, uint64_t frame);
    // Size of the laid-out text in pixels (no rasterising).
    Vector2 Measure(const TextRequest& r);
    // The lines the text is broken into, as drawn.
    std::vector<std::string> Lines(const TextRequest& r);
    // Keeps the cache within `budgetBytes` of pictures: the least recently
    // used ones not drawn in `frame` are dropped first. Their GL textures are
    // returned for deletion. A changing text (the countdown) makes a new
    // picture every second, so without a budget the cache grows all game.
    struct Evicted {
        uint32_t glTexture;
        int width, height;
    };
    std::vector<Evicted> Evict(uint64_t frame, size_t budgetBytes);
    std::vector<uint32_t> Clear();
    size_t cachedCount() const { return _pictures.size(); }
    // The face a request is drawn in: its own font, or the fallback face
    // (Font::Fallback) when its font lacks a character that the fallback has.
    std::string FaceFor(const TextRequest& r);
    size_t cachedBytes() const { return _bytes; }

private:
    _TTF_Font* FontFor(const std::string& file, int size, int style);
    std::vector<std::string> BreakLines(_TTF_Font* f, const std::string& text, float wrapWidth);
    std::map<std::string, _TTF_Font*> _fonts;
    std::unordered_map<std::string, std::unique_ptr<TextPicture>> _pictures;
    std::map<std::string, bool> _reportedFonts;
    // Per face file and code point: does the face draw it.
    std::map<std::string, std::unordered_map<uint32_t, bool>> _provides;
    bool Provides(const std::string& file, _TTF_Font* f, uint32_t codePoint);
    size_t _bytes = 0;  // width * height * 4 of every cached picture
};

}  // namespace engine
