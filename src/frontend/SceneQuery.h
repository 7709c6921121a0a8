#pragma once
// "Does the scene have a ...?": the first component of a type among the
// active scene's objects (inactive ones included), or null.
#include "engine/core/Scene.h"

namespace kavrin {

template <class T>
T* FindInActiveScene() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene) return nullptr;
    for (auto& root : scene->rootObjects())
        if (T* c = root->GetComponentInChildren<T>(true)) return c;
    return nullptr;
}

}  // namespace kavrin
