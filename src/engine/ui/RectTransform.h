#pragma once
// The rectangle of a UI element relative to its parent's rectangle:
// anchors (fractions of the parent), pivot (fraction of itself), the anchored
// position of the pivot from the anchor point, and the size delta (the size
// beyond the anchors' span). Adding it to an object replaces its Transform.
//
// localPosition is kept in step with anchoredPosition: SyncLayout() (run by
// Canvas::ForceUpdateCanvases each frame, before raycasts and rendering)
// writes it from the anchors, and a localPosition changed by game code since
// the last sync is taken over into anchoredPosition (so position tweens work).
#include "engine/core/Object.h"

namespace engine {

class RectTransform : public Transform {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    enum class Axis { Horizontal = 0, Vertical = 1 };

    // Local rectangle around the pivot (x, y = bottom-left in local space).
    Rect rect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    void GetLocalCorners(Vector3 corners[4]) const;
    // World-space centre of the rectangle.
    Vector3 worldCenter() const;
    // Axis-aligned screen rectangle of the corners (overlay canvases draw in
    // screen pixels, so this is where the element shows).
    Rect worldRect() const;

    Vector2 offsetMin() const;  // lower-left corner relative to the lower-left anchor
    Vector2 offsetMax() const;  // upper-right corner relative to the upper-right anchor
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(int edge /*0 left,1 right,2 top,3 bottom*/, float inset, float size);

    // Fills the parent (anchors 0..1, no offsets).
    void Stretch();

    // The parent's RectTransform, or null (a canvas root or a plain parent).
    RectTransform* parentRect() const;
    // Local point (in this element's space) inside its rectangle?
    bool ContainsWorldPoint(Vector2 world) const;
    // Computes localPosition from the anchors (see above).
    void SyncLayout();

    void CopyFrom(const Transform& other) override;

    // Matrix mapping this element's local space to world space, with every
    // RectTransform on the way up placed from its anchors (always current,
    // even before the next SyncLayout()).
    Matrix4 layoutToWorld() const;

private:
    Vector3 LayoutLocalPosition() const;
    Vector3 _syncedLocal{0, 0, 0};
    Vector2 _syncedAnchored{0, 0};
    bool _synced = false;
};

}  // namespace engine
