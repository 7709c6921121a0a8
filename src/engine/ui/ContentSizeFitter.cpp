/*
 * Measures the object's enabled layout group, or else its text, and writes that size to the
 * rectangle on each axis that is not Unconstrained.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void ContentSizeFitter::SetLayout() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    Vector2 want{-1, -1};
    if (auto* lg = GetComponent<LayoutGroup>(); lg && lg->enabled()) {
        want = lg->PreferredSize();
    } else if (auto* t = GetComponent<Text>()) {
        want = {t->preferredWidth(), t->preferredHeight()};
    } else {
        // Leaves before anything is applied, since want still holds -1 on both axes.
        return;
    }
    if (horizontalFit != FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, want.x);
    if (verticalFit != FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, want.y);
}

}  // namespace engine
