#pragma once
// Clips its children to its own rectangle (drawing and raycasts). Used by
// scroll views.
#include "engine/core/Object.h"

namespace engine {

class Mask : public Behaviour {
public:
    bool showMaskGraphic = true;
    // Is a screen point inside every enabled mask above (and on) `go`?
    static bool PassesMasks(const GameObject* go, Vector2 screenPos);
};

// Same clipping, no graphic needed.
class RectMask2D : public Mask {};

}  // namespace engine
