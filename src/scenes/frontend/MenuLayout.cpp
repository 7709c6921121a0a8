/*
 * Reduces the screen to one of four modes, from the canvas shape and from whether a subtitle
 * picture is showing, and places the menu's parts again only when that mode changes. Each
 * reference is tested on its own, so a part that was never set is skipped.
 */
#include "scenes/frontend/MenuLayout.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scenes/Builder.h"

namespace kavrin::scenes {

void MenuLayout::SetLayout() {
    auto* canvas = dynamic_cast<engine::RectTransform*>(transform());
    if (!canvas) return;
    const engine::Rect r = canvas->rect();
    const bool wide = r.width > r.height;
    // Worked out on every call, because the picture can arrive or go after the first layout.
    const bool noSubtitle = !subtitleImage || !subtitleImage->enabled() || !subtitleImage->sprite;
    const int mode = (wide ? 1 : 0) + (noSubtitle ? 2 : 0);
    // A wide canvas without subtitle gives 1 + 2 = 3. The initial -1 matches no mode, so the first
    // call gets through; a view added later is not placed until the mode changes.
    if (mode == _laidOut) return;
    _laidOut = mode;

    if (!wide) {
        if (glow) Apply(glow.get(), Place::Top(620));
        if (title) Apply(title.get(), Place::Anchored({0.5f, 1}, title->sizeDelta, {0, noSubtitle ? -150.0f : -110.0f}));
        if (subtitle) Apply(subtitle.get(), Place::Anchored({0.5f, 1}, subtitle->sizeDelta, {0, -370}));
        if (tabs) Apply(tabs.get(), Place::Anchored({0.5f, 1}, {kColumn, 96}, {0, -488}));
        for (auto& v : views)
            if (v) Apply(v.get(), Place{{0.5f, 0}, {0.5f, 1}, {0.5f, 0}, {0, 40}, {kColumn, -650}});
        return;
    }
    // Wide: the title in the middle of the left part, the column centred in the right part.
    const float left = 0.42f, columnAt = (left + 1) / 2;
    // The column's centre works out at (0.42 + 1) / 2 = 0.71 of the width.
    if (glow) Apply(glow.get(), Place{{0, 0}, {left, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    const float titleY = noSubtitle ? 0.0f : 70.0f;
    const engine::Vector2 middle{left / 2, 0.5f};
    // The current sizeDelta is handed back, so only the position changes.
    if (title) Apply(title.get(), Place{middle, middle, {0.5f, 0.5f}, {0, titleY}, title->sizeDelta});
    if (subtitle) Apply(subtitle.get(), Place{middle, middle, {0.5f, 0.5f}, {0, -150}, subtitle->sizeDelta});
    if (tabs) Apply(tabs.get(), Place{{columnAt, 1}, {columnAt, 1}, {0.5f, 1}, {0, -60}, {kColumn, 96}});
    for (auto& v : views)
        if (v) Apply(v.get(), Place{{columnAt, 0}, {columnAt, 1}, {0.5f, 0}, {0, 40}, {kColumn, -230}});
}

}  // namespace kavrin::scenes
