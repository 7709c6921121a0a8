#pragma once
// Colours and fades texts placed in the world.
#include "engine/render/TextMesh.h"
#include "toolkit/ComponentColorAnimator.h"

namespace Nolvarine {

class TextMeshColorAnimator : public ComponentColorAnimator<engine::TextMesh, TextMeshColorAnimator> {
public:
    engine::Color GetColor(engine::TextMesh* element) const override;
    void SetColor(engine::TextMesh* element, engine::Color color) const override;
};

}  // namespace Nolvarine
