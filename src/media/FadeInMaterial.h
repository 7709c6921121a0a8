#pragma once
// Fades its object's own material in from transparent every time the object
// is shown.
#include <memory>

#include "engine/core/Object.h"

namespace engine {
class Material;
}

namespace kavrin {

class FadeInMaterial : public engine::Behaviour {
public:
    void Awake() override;
    void OnEnable() override;

    engine::Material* material() const { return _mat.get(); }
    engine::Color defaultColor() const { return _defaultColor; }

private:
    void TakeMaterial();
    std::shared_ptr<engine::Material> _mat;
    engine::Color _defaultColor{1, 1, 1, 1};
};

}  // namespace kavrin
