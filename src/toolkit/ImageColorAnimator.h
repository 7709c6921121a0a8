#pragma once
// Colours and fades canvas images: the loading screens are drawn on a canvas
// above the loader's fade, so their pictures are images as well as sprites.
#include "engine/ui/Image.h"
#include "toolkit/ComponentColorAnimator.h"

namespace Nolvarine {

class ImageColorAnimator : public ComponentColorAnimator<engine::Image, ImageColorAnimator> {
public:
    engine::Color GetColor(engine::Image* element) const override;
    void SetColor(engine::Image* element, engine::Color color) const override;
};

}  // namespace Nolvarine
