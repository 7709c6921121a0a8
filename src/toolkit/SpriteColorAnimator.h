#pragma once
// Colours and fades sprite renderers; the loading screen fades its sprites
// with the default instance.
#include "engine/render/SpriteRenderer.h"
#include "toolkit/ComponentColorAnimator.h"

namespace Nolvarine {

class SpriteColorAnimator : public ComponentColorAnimator<engine::SpriteRenderer, SpriteColorAnimator> {
public:
    engine::Color GetColor(engine::SpriteRenderer* element) const override;
    void SetColor(engine::SpriteRenderer* element, engine::Color color) const override;
    bool TogglesRenderer() const override { return true; }
};

}  // namespace Nolvarine
