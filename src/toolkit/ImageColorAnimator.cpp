/*
 * Gives the inherited colour animator direct access to an image's `color`; `element` must not be
 * null.
 */
#include "toolkit/ImageColorAnimator.h"

namespace Nolvarine {

engine::Color ImageColorAnimator::GetColor(engine::Image* element) const { return element->color; }

void ImageColorAnimator::SetColor(engine::Image* element, engine::Color color) const { element->color = color; }

}  // namespace Nolvarine
