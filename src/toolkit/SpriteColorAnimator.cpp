/*
 * Reads and writes a sprite renderer's own colour field for the base class; element must not be
 * null.
 */
#include "toolkit/SpriteColorAnimator.h"

namespace Nolvarine {

engine::Color SpriteColorAnimator::GetColor(engine::SpriteRenderer* element) const { return element->color; }

void SpriteColorAnimator::SetColor(engine::SpriteRenderer* element, engine::Color color) const {
    element->color = color;
}

}  // namespace Nolvarine
