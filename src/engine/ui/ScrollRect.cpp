/*
 * Scrolls by shifting the content's anchoredPosition, with both rectangles measured in the view's
 * local space. Drag and wheel input write a raw position, Clamp then pulls it back to the edges,
 * and listeners receive the normalized position last. Setting a normalized position works the
 * other way round: it computes the shift directly and does not notify listeners.
 */
#include "engine/ui/ScrollRect.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"

namespace engine {
namespace {

struct Span { float min, max; };

// Content and view extents in the view's local space.
void Extents(RectTransform* view, RectTransform* content, Span out[2], Span view2[2]) {
    Matrix4 inv = glm::inverse(view->layoutToWorld());
    Vector3 c[4];
    content->GetWorldCorners(c);
    // Starts inverted so that the first corner sets both ends. Taking all four corners keeps the
    // box right when the content is rotated against the view.
    for (int a = 0; a < 2; ++a) out[a] = {1e30f, -1e30f};
    for (auto& p : c) {
        Vector4 l = inv * Vector4(p, 1);
        for (int a = 0; a < 2; ++a) {
            out[a].min = std::min(out[a].min, l[a]);
            out[a].max = std::max(out[a].max, l[a]);
        }
    }
    Rect vr = view->rect();
    view2[0] = {vr.xMin(), vr.xMax()};
    view2[1] = {vr.yMin(), vr.yMax()};
}

// View-local units per content anchored unit (content usually sits in the view).
float UnitScale(RectTransform* view, RectTransform* content) {
    RectTransform* p = content->parentRect();
    if (!p || p == view) return 1;
    Matrix4 m = glm::inverse(view->layoutToWorld()) * p->layoutToWorld();
    // Length of the parent's x axis seen from the view, used for both axes. A parent scaled by 2
    // gives 2, so a gap of 10 view units takes 5 anchored units. Callers divide by the result,
    // hence the 1 for a zero scale.
    float s = glm::length(Vector3(m[0]));
    return s > 0 ? s : 1;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

void ScrollRect::Clamp() {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view || !c || movementType == MovementType::Unrestricted) return;
    Span cs[2], vs[2];
    Extents(view, c, cs, vs);
    float unit = UnitScale(view, c);
    for (int a = 0; a < 2; ++a) {
        bool on = a == 0 ? horizontal : vertical;
        if (!on) continue;
        float d = 0;
        float csize = cs[a].max - cs[a].min, vsize = vs[a].max - vs[a].min;
        if (csize <= vsize) {
            // Short content rests at the top (vertical) or the left.
            d = a == 1 ? vs[a].max - cs[a].max : vs[a].min - cs[a].min;
        } else if (cs[a].max < vs[a].max) {
            // Content larger than the view can leave a gap at one end at most. View 0..100 with
            // content -210..90 gives d = 10, which closes the gap at the top.
            d = vs[a].max - cs[a].max;
        } else if (cs[a].min > vs[a].min) {
            d = vs[a].min - cs[a].min;
        }
        c->anchoredPosition[a] += d / unit;
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view || !c) return {0, 0};
    Span cs[2], vs[2];
    Extents(view, c, cs, vs);
    Vector2 out{0, 0};
    for (int a = 0; a < 2; ++a) {
        float hidden = (cs[a].max - cs[a].min) - (vs[a].max - vs[a].min);
        // Half a unit or less of hidden content counts as nothing to scroll and keeps the division
        // off zero. Otherwise view 0..100 with content -150..150 hides 200, and (0 + 150) / 200
        // reads 0.75.
        if (hidden <= 0.5f) out[a] = a == 1 ? 1.0f : 0.0f;
        else out[a] = Mathf::Clamp01((vs[a].min - cs[a].min) / hidden);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view || !c) return;
    Span cs[2], vs[2];
    Extents(view, c, cs, vs);
    float unit = UnitScale(view, c);
    for (int a = 0; a < 2; ++a) {
        float hidden = (cs[a].max - cs[a].min) - (vs[a].max - vs[a].min);
        if (hidden <= 0) continue;
        // Inverse of normalizedPosition: with view 0..100 and 200 hidden, 0.25 puts the content's
        // lower edge at -50.
        float targetMin = vs[a].min - Mathf::Clamp01(p[a]) * hidden;
        c->anchoredPosition[a] += (targetMin - cs[a].min) / unit;
    }
    Engine::Get().MarkDirty();
}

// The other axis is read back first because SetNormalizedPosition writes both.
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, normalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({normalizedPosition().x, v}); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (RectTransform* c = content.get()) _dragStartContent = c->anchoredPosition;
    // From the press point, so the content stays under the finger.
    _dragStartPointer = e.pressPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    RectTransform* view = viewRect();
    if (!c || !view) return;
    // Screen pixels to content units.
    Matrix4 m = c->parentRect() ? c->parentRect()->layoutToWorld() : view->layoutToWorld();
    float scale = glm::length(Vector3(m[0]));
    if (scale <= 0) scale = 1;
    Vector2 d = (e.position - _dragStartPointer) / scale;
    // Computed from the start of the drag, not from the last event. Content held at an edge
    // therefore moves back only once the pointer has returned over the distance it overshot.
    Vector2 pos = _dragStartContent;
    if (horizontal) pos.x += d.x;
    if (vertical) pos.y += d.y;
    c->anchoredPosition = pos;
    Clamp();
    Engine::Get().MarkDirty();
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnEndDrag(PointerEventData&) {}

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c) return;
    // Wheel up shows what is above: content moves down.
    if (vertical) c->anchoredPosition.y -= e.delta.y * scrollSensitivity;
    else if (horizontal) c->anchoredPosition.x += e.delta.y * scrollSensitivity;
    // Clamp before notifying, so listeners get the position that is really shown.
    Clamp();
    Engine::Get().MarkDirty();
    onValueChanged.Invoke(normalizedPosition());
}

}  // namespace engine
