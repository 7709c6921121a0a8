/*
 * Turns anchors, pivot and size delta into rectangles, matrices and corners. Nearly everything
 * rests on rect() and LayoutLocalPosition(), which climb through the parents on each call, so
 * results are current without a prior sync. SyncLayout stores the position in localPosition and
 * remembers both values, which is how a later change to localPosition alone is recognised. The
 * setters only rewrite the anchored fields; localPosition follows at the next sync.
 */
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

RectTransform* RectTransform::parentRect() const {
    Transform* p = parent();
    return p ? dynamic_cast<RectTransform*>(p) : nullptr;
}

Rect RectTransform::rect() const {
    Vector2 size = sizeDelta;
    if (RectTransform* p = parentRect()) {
        Rect pr = p->rect();
        // The anchors' span adds to sizeDelta: in a parent 800 wide, anchors 0 to 1 with a delta
        // of -20 give 780. With equal anchors the delta is the whole size.
        size += Vector2(pr.width, pr.height) * (anchorMax - anchorMin);
    }
    return Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector3 RectTransform::LayoutLocalPosition() const {
    RectTransform* p = parentRect();
    // With no parent rectangle there is nothing to anchor to, so localPosition stands as it is.
    if (!p) return localPosition;
    Rect pr = p->rect();
    // The pivot picks the reference point between the anchors: anchors 0.25 and 0.75 with pivot
    // 0.5 give the middle of the parent.
    Vector2 refFrac = anchorMin + (anchorMax - anchorMin) * pivot;
    Vector2 anchorRef{pr.x + pr.width * refFrac.x, pr.y + pr.height * refFrac.y};
    Vector2 anchored = anchoredPosition;
    // localPosition moved by game code since the last sync: follow it.
    if (_synced && anchoredPosition == _syncedAnchored)
        anchored += Vector2(localPosition) - Vector2(_syncedLocal);
    Vector2 xy = anchorRef + anchored;
    return {xy.x, xy.y, localPosition.z};
}

void RectTransform::SyncLayout() {
    if (!parentRect()) {
        _synced = false;
        return;
    }
    // Only when anchoredPosition is untouched does a moved localPosition count: a tween from x 10
    // to 15 adds 5. If both changed, anchoredPosition wins.
    if (_synced && anchoredPosition == _syncedAnchored)
        anchoredPosition += Vector2(localPosition) - Vector2(_syncedLocal);
    // The difference is already in anchoredPosition; with the flag clear, LayoutLocalPosition
    // cannot add it again.
    _synced = false;
    localPosition = LayoutLocalPosition();
    _syncedLocal = localPosition;
    _syncedAnchored = anchoredPosition;
    _synced = true;
}

Matrix4 RectTransform::layoutToWorld() const {
    Matrix4 parentM(1.0f);
    if (Transform* p = parent()) {
        if (auto* prt = dynamic_cast<RectTransform*>(p)) parentM = prt->layoutToWorld();
        else parentM = p->localToWorldMatrix();
    }
    // Scale applies first, then rotation, then the move, so both work around the pivot, which is
    // the local origin.
    Matrix4 local = glm::translate(Matrix4(1.0f), LayoutLocalPosition()) * glm::mat4_cast(localRotation) *
                    glm::scale(Matrix4(1.0f), localScale);
    return parentM * local;
}

void RectTransform::GetLocalCorners(Vector3 c[4]) const {
    Rect r = rect();
    c[0] = {r.xMin(), r.yMin(), 0};
    c[1] = {r.xMin(), r.yMax(), 0};
    c[2] = {r.xMax(), r.yMax(), 0};
    c[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 c[4]) const {
    GetLocalCorners(c);
    Matrix4 m = layoutToWorld();
    for (int i = 0; i < 4; ++i) c[i] = Vector3(m * Vector4(c[i], 1.0f));
}

Vector3 RectTransform::worldCenter() const {
    Vector3 c[4];
    GetWorldCorners(c);
    // The midpoint of opposite corners stays the centre when the element is rotated.
    return (c[0] + c[2]) * 0.5f;
}

Rect RectTransform::worldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    // All four corners are compared because rotation can make any of them the outermost; the
    // result is the enclosing upright box.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x); x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y); y1 = std::max(y1, c[i].y);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
    // Testing in local space makes this exact for rotated and scaled elements. Points on the edge
    // count as inside.
    Matrix4 inv = glm::inverse(layoutToWorld());
    Vector4 l = inv * Vector4(world.x, world.y, 0, 1);
    Rect r = rect();
    return l.x >= r.xMin() && l.x <= r.xMax() && l.y >= r.yMin() && l.y <= r.yMax();
}

// offsetMin = anchoredPosition - sizeDelta * pivot; offsetMax = anchoredPosition + sizeDelta * (1 - pivot).
Vector2 RectTransform::offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition + sizeDelta * (Vector2(1, 1) - pivot); }

void RectTransform::SetOffsetMin(Vector2 v) {
    // Moves the lower-left corner and leaves the upper-right one in place. With size 100, pivot
    // 0.5 and position 0, changing -50 to -30 gives size 80 and position 10, so offsetMax is still
    // 50.
    Vector2 offset = v - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (Vector2(1, 1) - pivot);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    float parentSize = 0;
    if (RectTransform* p = parentRect()) {
        Rect pr = p->rect();
        parentSize = i == 0 ? pr.width : pr.height;
    }
    // Solves rect() for the delta: a size of 700 in an 800 wide parent with anchors 0 to 1 needs
    // -100.
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(int edge, float inset, float size) {
    int axis = (edge == 2 || edge == 3) ? 1 : 0;
    bool end = edge == 1 || edge == 2;  // right or top
    float a = end ? 1.0f : 0.0f;
    anchorMin[axis] = a;
    anchorMax[axis] = a;
    sizeDelta[axis] = size;
    // The inset points inwards, so it is negative from the right or top. Inset 10, size 100 and
    // pivot 0.5 from the right give -60, which puts the right side at -10.
    anchoredPosition[axis] = end ? -inset - size * (1 - pivot[axis]) : inset + size * pivot[axis];
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

void RectTransform::CopyFrom(const Transform& other) {
    Transform::CopyFrom(other);
    if (auto* o = dynamic_cast<const RectTransform*>(&other)) {
        // The sync record is not copied, so a new copy is placed from its anchors at its first
        // SyncLayout.
        anchorMin = o->anchorMin;
        anchorMax = o->anchorMax;
        pivot = o->pivot;
        anchoredPosition = o->anchoredPosition;
        sizeDelta = o->sizeDelta;
    }
}

}  // namespace engine
