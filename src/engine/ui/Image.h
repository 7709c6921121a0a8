#pragma once
// A sprite (or a plain colour rectangle when there is none) on a canvas.
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

class Image : public Graphic {
public:
    // A picture stays as drawn; a tinted shape is a sign (light) or a surface (dark).
    Color LookColor() const override;
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::shared_ptr<Sprite> sprite;
    // Set by button sprite swaps; drawn instead of sprite while set.
    std::shared_ptr<Sprite> overrideSprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;         // Horizontal: 0 left 1 right; Vertical: 0 bottom 1 top
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;
    float alphaHitTestMinimumThreshold = 0;

    const Sprite* activeSprite() const;
    // Size the rectangle to the sprite's pixel size.
    void SetNativeSize();
};

}  // namespace engine
