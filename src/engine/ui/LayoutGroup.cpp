/*
 * Lines up active children in a row or column. SetLayout measures them through PreferredSize,
 * shares out the leftover space by the alignment, then moves a cursor from child to child while
 * PlaceTopLeft writes each rectangle. Positions are counted right and down from the parent's
 * top-left corner until PlaceTopLeft turns them into anchored ones.
 */
#include "engine/ui/LayoutGroup.h"

#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

std::vector<RectTransform*> LayoutChildren(const GameObject* go) {
    std::vector<RectTransform*> out;
    for (auto& ch : go->children())
        if (ch->activeSelf())
            if (auto* rt = dynamic_cast<RectTransform*>(ch->transform())) out.push_back(rt);
    return out;
}

// 0, 0.5, 1 across and down for an alignment.
Vector2 AlignFractions(TextAnchor a) {
    // Relies on TextAnchor running row by row, three to a row, from the top left: value 5 gives
    // (1, 0.5), the right end of the middle row.
    int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

// Puts a child's top-left corner at (x, y) measured right and down from the parent's top-left.
void PlaceTopLeft(RectTransform* child, const Rect& parent, float x, float y, Vector2 size) {
    child->anchorMin = {0, 1};
    child->anchorMax = {0, 1};
    child->sizeDelta = size;
    (void)parent;
    // Moves from the corner to the pivot and flips y, which points up. A 100 x 40 child with a
    // centred pivot at (10, 20) gets (60, -40).
    child->anchoredPosition = {x + size.x * child->pivot.x, -(y + size.y * (1 - child->pivot.y))};
}

}  // namespace

std::vector<RectTransform*> LayoutChildrenOf(const GameObject* go) { return LayoutChildren(go); }

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    Rect r = rt->rect();
    Vector2 avail{r.width - padding.horizontal(), r.height - padding.vertical()};
    Vector2 align = AlignFractions(childAlignment);
    Vector2 total = PreferredSize() - Vector2(padding.horizontal(), padding.vertical());
    // The start takes its share of the free space: 300 available, 200 needed and centred gives 50
    // past the padding. When children need more than there is, the share is negative and they
    // stick out.
    float cursor = _vertical ? padding.top + (avail.y - total.y) * align.y
                             : padding.left + (avail.x - total.x) * align.x;
    for (RectTransform* c : LayoutChildren(gameObject())) {
        // Read before PlaceTopLeft collapses the anchors, because a stretched child's size still
        // depends on them.
        Rect cr = c->rect();
        Vector2 size{cr.width, cr.height};
        if (_vertical) {
            if (childControlWidth) size.x = avail.x;
            float x = padding.left + (avail.x - size.x) * align.x;
            PlaceTopLeft(c, r, x, cursor, size);
            cursor += size.y + spacing;
        } else {
            if (childControlHeight) size.y = avail.y;
            float y = padding.top + (avail.y - size.y) * align.y;
            PlaceTopLeft(c, r, cursor, y, size);
            cursor += size.x + spacing;
        }
    }
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    float along = 0, across = 0;
    int n = 0;
    for (RectTransform* c : LayoutChildren(gameObject())) {
        Rect cr = c->rect();
        along += _vertical ? cr.height : cr.width;
        across = std::max(across, _vertical ? cr.width : cr.height);
        ++n;
    }
    // Spacing goes only between children: two of height 40 with spacing 10 need 90.
    if (n > 1) along += spacing * static_cast<float>(n - 1);
    Vector2 pad{static_cast<float>(padding.horizontal()), static_cast<float>(padding.vertical())};
    return _vertical ? Vector2(across, along) + pad : Vector2(along, across) + pad;
}

}  // namespace engine
