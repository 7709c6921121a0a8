/*
 * Walks from the object up to the root and stops at the first enabled mask whose rectangle misses
 * the point; masks without a RectTransform let it pass.
 */
#include "engine/ui/Mask.h"

#include "engine/ui/RectTransform.h"

namespace engine {

bool Mask::PassesMasks(const GameObject* go, Vector2 screenPos) {
    for (const GameObject* g = go; g; g = g->parentObject()) {
        auto* m = g->GetComponent<Mask>();
        if (!m || !m->enabled()) continue;
        auto* rt = dynamic_cast<RectTransform*>(g->transform());
        if (rt && !rt->ContainsWorldPoint(screenPos)) return false;
    }
    return true;
}

}  // namespace engine
