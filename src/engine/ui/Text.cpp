#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Text::Text() { raycastTarget = false; }

const Font& Text::fontOrDefault() const { return font ? *font : *Font::Default(); }

float Text::preferredWidth() const {
    return fontOrDefault().Measure(text, fontSize, 0, lineSpacing).x;
}

float Text::preferredHeight() const {
    float wrap = 0;
    if (wordWrap())
        if (auto* rt = rectTransform()) wrap = rt->rect().width;
    return fontOrDefault().Measure(text, fontSize, wrap, lineSpacing).y;
}

int Text::EffectiveFontSize() const {
    if (!resizeTextForBestFit) return fontSize;
    auto* rt = rectTransform();
    if (!rt) return fontSize;
    Rect r = rt->rect();
    const Font& f = fontOrDefault();
    int hi = std::max(resizeTextMaxSize, resizeTextMinSize);
    int lo = std::max(1, resizeTextMinSize);
    // Measured at the size it is drawn in screen pixels: glyphs do not scale
    // in proportion (hinting, whole-pixel advances), so a size that fits in
    // canvas units can wrap onto one more line on the screen.
    float scale = glm::length(Vector3(rt->layoutToWorld()[0]));
    if (!(scale > 0)) scale = 1;
    const float w = r.width * scale, h = r.height * scale;
    const Fit key{text, &f, w, h, scale, lineSpacing, lo, hi, 0, Font::Generation(), wordWrap()};
    if (_fit.text == key.text && _fit.font == key.font && _fit.w == w && _fit.h == h && _fit.scale == scale &&
        _fit.spacing == lineSpacing && _fit.lo == lo && _fit.hi == hi && _fit.generation == key.generation &&
        _fit.wrap == key.wrap)
        return _fit.result;
    // Largest size that fits, found by bisection.
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(mid) * scale)));
        Vector2 s = f.Measure(text, px, wordWrap() ? w : 0, lineSpacing);
        // A size at which a word no longer fits its line would be drawn cut
        // in two ("Solutio-n"): smaller it is.
        if (s.x <= w + 0.5f && s.y <= h + 0.5f && (!wordWrap() || f.WidestWord(text, px) <= w + 0.5f)) lo = mid;
        else hi = mid - 1;
    }
    _fit = key;
    _fit.result = lo;
    return lo;
}

}  // namespace engine
