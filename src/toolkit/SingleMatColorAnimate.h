#pragma once
// Colours and fades one material (every renderer sharing it follows).
#include <memory>

#include "engine/render/Material.h"
#include "toolkit/ColorAnimator.h"

namespace Nolvarine {

class SingleMatColorAnimate : public ColorAnimator {
public:
    explicit SingleMatColorAnimate(std::shared_ptr<engine::Material> m) : mat(std::move(m)) {}
    std::shared_ptr<engine::Material> mat;
    Data Find(std::vector<engine::Transform*> transforms) override;
    void Set(const Data& data, engine::Color color) override;
    void SetAlpha(const Data& data, float a) override;
};

}  // namespace Nolvarine
