/*
 * Asks each animator once, at construction, for the elements it controls under the given
 * transforms, and keeps the answers in _datas at the animator's own index in _anims. Reset then
 * hands each animator its own data together with the new alpha. Make wraps Reset in a float lerp,
 * and Tween::MakeAlphaLerp builds the animation and its lerp in one call.
 */
#include "toolkit/AlphaGameObjectAnimation.h"

#include "engine/core/Object.h"
#include "toolkit/Tween.h"

namespace Nolvarine {

AlphaGameObjectAnimation::AlphaGameObjectAnimation(engine::GameObject* root, Animators anims)
    : _anims(std::move(anims)) {
    std::vector<engine::Transform*> ts;
    // A null root leaves the list empty, so the animators gather from no transforms.
    if (root) ts.push_back(root->transform());
    Gather(ts);
}

AlphaGameObjectAnimation::AlphaGameObjectAnimation(std::vector<engine::Transform*> transforms, Animators anims)
    : _anims(std::move(anims)) {
    Gather(transforms);
}

void AlphaGameObjectAnimation::Gather(const std::vector<engine::Transform*>& transforms) {
    _datas.clear();
    // A null animator still takes a slot, which keeps both vectors the same length for Reset.
    for (const auto& a : _anims) _datas.push_back(a ? a->Find(transforms) : nullptr);
}

void AlphaGameObjectAnimation::Reset(float alpha) {
    for (size_t i = 0; i < _anims.size(); ++i)
        if (_anims[i]) _anims[i]->SetAlpha(_datas[i], alpha);
}

std::shared_ptr<ILerp> AlphaGameObjectAnimation::Make(float start, float end) {
    // Held by a plain shared_ptr when made by MakeAlphaLerp; a stack object
    // gets a lerp that only lives as long as it does.
    std::shared_ptr<AlphaGameObjectAnimation> self = weak_from_this().lock();
    if (self) return std::make_shared<Lerp<float>>(start, end, [self](float a) { self->Reset(a); });
    return std::make_shared<Lerp<float>>(start, end, [this](float a) { Reset(a); });
}

std::shared_ptr<ILerp> Tween::MakeAlphaLerp(float start, float end, engine::GameObject* root,
                                            std::vector<std::shared_ptr<ColorAnimator>> anim) {
    auto a = std::make_shared<AlphaGameObjectAnimation>(root, std::move(anim));
    return a->Make(start, end);
}

}  // namespace Nolvarine
