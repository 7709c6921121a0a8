#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Font.h"
#include "engine/ui/Look.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Text::Text() { raycastTarget = false; }

const Font& Text::fontOrDefault() const { return font ? *font : *Font::Default(); }

Color Text::LookColor() const {
    if (backdrop.a <= 0) return look::Foreground(color);
    const Color black{0.02f, 0.02f, 0.02f, color.a}, white{0.99f, 0.99f, 0.98f, color.a};
    return look::ContrastRatio(black, backdrop) >= look::ContrastRatio(white, backdrop) ? black : white;
}

// The size a text asks for in the look: its own, times the text scale.
static int Scaled(int size) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * look::TextScale()))); }

float Text::preferredWidth() const {
    return fontOrDefault().Measure(text, Scaled(fontSize), 0, lineSpacing).x;
}

float Text::preferredHeight() const {
    float wrap = 0;
    if (wordWrap())
        if (auto* rt = rectTransform()) wrap = rt->rect().width;
    return fontOrDefault().Measure(text, Scaled(fontSize), wrap, lineSpacing).y;
}

int Text::EffectiveFontSize() const {
    const float k = look::TextScale();
    if (!resizeTextForBestFit && k <= 1) return fontSize;
    auto* rt = rectTransform();
    if (!rt) return resizeTextForBestFit ? fontSize : Scaled(fontSize);
    Rect r = rt->rect();
    const Font& f = fontOrDefault();
    // Best fit: the largest size between its least and its most (the most
    // grown by the look). A fixed size grows as far as its box allows, never
    // below its own size.
    const int base = resizeTextForBestFit ? std::max(resizeTextMaxSize, resizeTextMinSize) : fontSize;
    int lo = resizeTextForBestFit ? std::max(1, resizeTextMinSize) : fontSize;
    int hi = std::max(base, Scaled(base));
    // Measured at the size it is drawn in screen pixels: glyphs do not scale
    // in proportion (hinting, whole-pixel advances), so a size that fits in
    // canvas units can wrap onto one more line on the screen.
    float scale = glm::length(Vector3(rt->layoutToWorld()[0]));
    if (!(scale > 0)) scale = 1;
    const float w = r.width * scale, h = r.height * scale;
    const Fit key{text, &f, w, h, scale, lineSpacing, lo, hi, 0, Font::Generation() * 31 + look::Generation(), wordWrap()};
    if (_fit.text == key.text && _fit.font == key.font && _fit.w == w && _fit.h == h && _fit.scale == scale &&
        _fit.spacing == lineSpacing && _fit.lo == lo && _fit.hi == hi && _fit.generation == key.generation &&
        _fit.wrap == key.wrap)
        return _fit.result;
    // A size the look grew keeps a little air inside its box, so the words
    // never come to touch its edges.
    const float air = std::max(3.0f, 0.005f * std::min(static_cast<float>(Screen::width), static_cast<float>(Screen::height)));
    // Largest size that fits, found by bisection.
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(mid) * scale)));
        const float pad = mid > base ? air : 0;
        const float fw = w - 2 * pad, fh = h - 2 * pad;
        Vector2 s = f.Measure(text, px, wordWrap() ? fw : 0, lineSpacing);
        // A size at which a word no longer fits its line would be drawn cut
        // in two ("Solutio-n"): smaller it is.
        if (s.x <= fw + 0.5f && s.y <= fh + 0.5f && (!wordWrap() || f.WidestWord(text, px) <= fw + 0.5f)) lo = mid;
        else hi = mid - 1;
    }
    _fit = key;
    _fit.result = lo;
    return lo;
}

}  // namespace engine
