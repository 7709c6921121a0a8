/*
 * Works out the colour, visibility and hit test that canvas graphics share: the game's colour
 * times the transition tint, faded by the canvas groups, with hits checked against the rectangle
 * and the masks above it.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Look.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const {
    auto* c = GetComponentInParent<Canvas>();
    return c ? c->rootCanvas() : nullptr;
}

Color Graphic::LookColor() const { return look::Surface(color); }

Color Graphic::EffectiveColor() const {
    const Color base = look::HighContrast() && !keepsColour ? LookColor() : color;
    // The cap comes before the group alpha: a colour alpha of 1 with a tint alpha of 2 under a
    // group at 0.5 gives 0.5, not 1.
    Color c = glm::min(base * canvasRendererColor, Color(1));
    c.a *= CanvasGroup::AlphaOf(gameObject());
    return c;
}

bool Graphic::IsVisible() const {
    if (!isActiveAndEnabled()) return false;
    return EffectiveColor().a > 0.0f;
}

bool Graphic::Raycast(Vector2 screenPos) const {
    auto* rt = rectTransform();
    if (!rt || !rt->ContainsWorldPoint(screenPos)) return false;
    return Mask::PassesMasks(gameObject()->parentObject(), screenPos);
}

void Graphic::SetAllDirty() { Engine::Get().MarkDirty(); }

void Graphic::SetNativeSizeFrom(Vector2 size) {
    if (auto* rt = rectTransform()) {
        // With both anchors on one point, sizeDelta is the size itself rather than a difference
        // from the parent's.
        rt->anchorMax = rt->anchorMin;
        rt->sizeDelta = size;
    }
}

}  // namespace engine

namespace engine {
void Graphic::OnAttach() { gameObject()->AddComponent<RectTransform>(); }
}  // namespace engine
