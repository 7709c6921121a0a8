/*
 * Stacks a card's shown parts from its top edge down and takes the card's height from where the
 * last one ends. A layout pass first settles the wide or tall shape, because text heights depend
 * on the widths set there, then writes what shows into a string and stops if it matches the last
 * one. Otherwise one walk over the parts adds up the fixed heights, and a second shares the
 * remaining room among the texts and places each part.
 */
#include "scenes/adventure/CardFit.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/OrientationLayout.h"

namespace kavrin::scenes {

namespace {

// Reads the part's own active flag, not its parents', so parts still count while the card itself
// is hidden.
bool Shown(engine::RectTransform* rt) {
    if (!rt || !rt->gameObject()->activeSelf()) return false;
    // A picture or text switched off by the card counts as absent.
    if (auto* g = rt->gameObject()->GetComponent<engine::Graphic>(); g && !g->enabled()) return false;
    if (auto* t = rt->gameObject()->GetComponent<engine::Text>(); t && t->text.empty()) return false;
    // A row of cards with none shown is absent too.
    if (!rt->gameObject()->GetComponent<engine::Graphic>() && rt->childCount() > 0) {
        for (int i = 0; i < rt->childCount(); ++i)
            if (rt->GetChild(i)->gameObject()->activeSelf()) return true;
        return false;
    }
    return true;
}

}  // namespace

engine::Vector2 CardFit::PreferredSize() const { return card ? card->sizeDelta : engine::Vector2(0, 0); }

void CardFit::ApplyShape(bool wide) {
    // Taken once, before the first shape is applied, so a return to tall restores these widths;
    // the first wide text's width serves for all of them.
    if (_shape < 0) {
        _tallWidth = card->sizeDelta.x;
        _tallTextWidth = !wideTexts.empty() && wideTexts[0] ? wideTexts[0]->sizeDelta.x : 0;
    }
    _shape = wide ? 1 : 0;
    const float k = wide ? wideScale : 1.0f;
    card->localScale = {k, k, 1};
    card->sizeDelta.x = wide ? wideWidth : _tallWidth;
    // The side margin is kept: a 980 card with 880 texts has 100 to spare, so at 1400 the texts
    // get 1300.
    for (auto& t : wideTexts)
        if (t) t->sizeDelta.x = wide ? wideWidth - (_tallWidth - _tallTextWidth) : _tallTextWidth;
}

void CardFit::SetLayout() {
    if (!card) return;
    // Done before the parts are looked at, so a part switched here is counted correctly in this
    // same pass.
    if (hideWhenShown && hiddenOne) hiddenOne->SetActive(!hideWhenShown->activeSelf());
    const bool wide = OrientationLayout::IsWide(gameObject());
    if (_shape != (wide ? 1 : 0)) {
        ApplyShape(wide);
        // The same words wrap differently at a new width, so an unchanged state must not skip the
        // measuring.
        _last.clear();
    }
    // The tallest card the screen holds, in the card's own units.
    const float tallest = wide ? std::min(maxHeight, (1920 - 60) / wideScale) : maxHeight;
    // Laid out again only when what shows has changed.
    std::string state;
    for (const Part& p : parts) {
        bool on = Shown(p.rect.get());
        state += on ? '1' : '0';
        if (on && p.height <= 0)
            if (auto* t = p.rect->gameObject()->GetComponent<engine::Text>()) state += t->text + '\x1f';
    }
    for (const auto& b : besideFirst) state += Shown(b.get()) ? 'b' : '-';
    if (state == _last) return;
    _last = state;

    float fixed = top + bottom;
    int texts = 0;
    bool first = true;
    for (const Part& p : parts) {
        if (!Shown(p.rect.get())) continue;
        fixed += (first ? 0 : p.gapBefore) + p.height;
        first = false;
        if (p.height <= 0) ++texts;
    }
    // The words get what the fixed parts leave, each up to its own limit.
    const float room = std::max(0.0f, tallest - fixed);
    float y = top, firstTop = -1;
    first = true;
    for (const Part& p : parts) {
        engine::RectTransform* rt = p.rect.get();
        if (!Shown(rt)) continue;
        float h = p.height;
        if (h <= 0) {
            auto* t = rt->gameObject()->GetComponent<engine::Text>();
            const int size = t->resizeTextForBestFit ? t->resizeTextMaxSize : t->fontSize;
            const int keep = t->fontSize;
            t->fontSize = size;  // its height at the largest size it may take
            float want = t->preferredHeight() + 8;
            t->fontSize = keep;
            // Room is split evenly, and what a short text leaves is not passed on: with 1400 left
            // and two texts, neither exceeds 700.
            h = std::clamp(want, 60.0f, std::min(p.maxHeight > 0 ? p.maxHeight : room, room / std::max(texts, 1)));
        }
        if (!first) y += p.gapBefore;
        if (firstTop < 0) firstTop = y;
        first = false;
        rt->anchorMin = {0.5f, 1};
        rt->anchorMax = {0.5f, 1};
        rt->pivot = {0.5f, 1};
        rt->anchoredPosition = {rt->anchoredPosition.x, -y};
        rt->sizeDelta = {rt->sizeDelta.x, h};
        y += h;
    }
    for (const auto& b : besideFirst)
        if (b && firstTop >= 0) {
            b->anchorMin = b->anchorMax = b->pivot = {0, 1};
            b->anchoredPosition = {b->anchoredPosition.x, -firstTop + 10};
        }
    // With top 70, bottom 330 and one text of 308, the card is 708 tall; a text of 108 gives 508,
    // raised to a minHeight of 600.
    card->sizeDelta = {card->sizeDelta.x, std::clamp(y + bottom, minHeight, tallest)};
}

}  // namespace kavrin::scenes
