/*
 * Reads and writes a text mesh's own colour field for the base class; element must not be null.
 */
#include "toolkit/TextMeshColorAnimator.h"

namespace Nolvarine {

engine::Color TextMeshColorAnimator::GetColor(engine::TextMesh* element) const { return element->color; }

void TextMeshColorAnimator::SetColor(engine::TextMesh* element, engine::Color color) const {
    element->color = color;
}

}  // namespace Nolvarine
