#pragma once
// Things cameras draw. Each renderer draws with its material (null: unlit
// white, vertex colours) on its object's layer.
#include <memory>

#include "engine/core/Object.h"

namespace engine {

class Material;
class Mesh;

class Renderer : public Behaviour {
public:
    std::shared_ptr<Material> material;
    int sortingOrder = 0;
    bool isVisible() const;
    // material, made unique to this renderer on first call (like a per-object instance).
    Material* InstanceMaterial();
};

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Renderer {};

}  // namespace engine
