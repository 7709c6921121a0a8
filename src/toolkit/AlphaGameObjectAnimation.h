#pragma once
// Fades an object tree through colour animators: each animator gathers its
// elements once, and every alpha the tween produces goes to all of them.
#include <memory>
#include <vector>

#include "toolkit/ColorAnimator.h"
#include "toolkit/Lerp.h"

namespace engine {
class GameObject;
}

namespace Nolvarine {

class AlphaGameObjectAnimation : public std::enable_shared_from_this<AlphaGameObjectAnimation> {
public:
    using Animators = std::vector<std::shared_ptr<ColorAnimator>>;
    AlphaGameObjectAnimation(engine::GameObject* root, Animators anims);
    AlphaGameObjectAnimation(std::vector<engine::Transform*> transforms, Animators anims);

    // A float lerp from start to end whose change sets every animator's alpha.
    // The lerp keeps this animation alive.
    std::shared_ptr<ILerp> Make(float start, float end);
    void Reset(float alpha);

    Animators _anims;
    std::vector<ColorAnimator::Data> _datas;

private:
    void Gather(const std::vector<engine::Transform*>& transforms);
};

}  // namespace Nolvarine
