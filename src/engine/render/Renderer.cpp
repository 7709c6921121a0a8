/*
 * Gives a renderer its own material and keeps LineRenderer's point access within its range.
 */
#include "engine/render/Renderer.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

namespace engine {

bool Renderer::isVisible() const { return isActiveAndEnabled(); }

Material* Renderer::InstanceMaterial() {
    // A material with other holders is copied first, so changes made through the returned pointer
    // do not reach them.
    if (!material) material = std::make_shared<Material>("Unlit/Color");
    else if (material.use_count() > 1) material = std::make_shared<Material>(*material);
    return material.get();
}

void LineRenderer::SetPosition(int i, Vector3 p) {
    if (i >= 0 && i < positionCount()) _positions[i] = p;
}

Vector3 LineRenderer::GetPosition(int i) const {
    return i >= 0 && i < positionCount() ? _positions[i] : Vector3(0);
}

}  // namespace engine
