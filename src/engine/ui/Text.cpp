#include "engine/ui/Text.h"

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
    // Largest size that fits, found by bisection.
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        Vector2 s = f.Measure(text, mid, wordWrap() ? r.width : 0, lineSpacing);
        if (s.x <= r.width + 0.5f && s.y <= r.height + 0.5f) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

}  // namespace engine
