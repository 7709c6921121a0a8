/*
 * Works out an object's effective group values by walking from it to the root, multiplying alphas
 * and and-ing the two switches over the enabled groups on the way.
 */
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {
template <class F>
void ForGroups(const GameObject* go, F&& f) {
    for (const GameObject* g = go; g; g = g->parentObject()) {
        bool stop = false;
        for (auto& c : g->components()) {
            auto* cg = dynamic_cast<CanvasGroup*>(c.get());
            if (!cg || !cg->enabled() || cg->IsDestroyRequested()) continue;
            f(*cg);
            if (cg->ignoreParentGroups) stop = true;
        }
        // The flag takes effect only after the whole object is visited, so other groups on the
        // same object still count.
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject* go) {
    float a = 1;
    ForGroups(go, [&](const CanvasGroup& g) { a *= g.alpha; });
    return Mathf::Clamp01(a);
}

bool CanvasGroup::InteractableOf(const GameObject* go) {
    bool ok = true;
    ForGroups(go, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject* go) {
    bool ok = true;
    ForGroups(go, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace engine
