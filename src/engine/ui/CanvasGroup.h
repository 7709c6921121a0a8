#pragma once
// Alpha and interaction switches for a whole sub-tree. Groups multiply up the
// tree until one has ignoreParentGroups.
#include "engine/core/Object.h"

namespace engine {

class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Effective values for an object, from the groups on it and above it
    // (disabled groups do not count).
    static float AlphaOf(const GameObject* go);
    static bool InteractableOf(const GameObject* go);
    static bool BlocksRaycastsOf(const GameObject* go);
};

}  // namespace engine
