#pragma once
// Collects components of active objects in hierarchy order into one vector
// (the frame loop calls this every frame: no vector per node).
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <class T>
void CollectActive(const GameObject* go, std::vector<T*>& out) {
    if (!go->activeSelf()) return;
    for (auto& c : go->components())
        if (auto* p = dynamic_cast<T*>(c.get()); p && !p->IsDestroyRequested()) out.push_back(p);
    for (auto& ch : go->children()) CollectActive(ch.get(), out);
}

}  // namespace engine
