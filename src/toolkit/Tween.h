#pragma once
// Easing functions and the tween factories. A factory returns a new,
// single-use sequence; the caller runs it on a behaviour (or in a combinator).
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Sequence.h"
#include "toolkit/Lerp.h"

namespace engine {
class GameObject;
}

namespace Nolvarine {

class ColorAnimator;

// (start, end, value) -> eased value; the factories call it with 0 and 1.
// A null ease means easeNone.
using TweenEase = float (*)(float, float, float);
using TweenChange = std::function<void(float)>;

class Tween {
public:
    static float easeNone(float start, float end, float value);
    static float easeInCubic(float start, float end, float value);
    static float easeOutCubic(float start, float end, float value);
    static float easeOutSmooth(float start, float end, float value);
    static float easeInOutCubic(float start, float end, float value);
    static float easeInBack(float start, float end, float value);
    static float easeOutBack(float start, float end, float value);
    static float easeOutBack(float scale, float start, float end, float value);

    // The core loop: change(ease(0, 1, elapsed / time)) each frame, then
    // exactly change(1) in the step where elapsed reached time.
    static engine::Sequence coTween(float time, TweenChange change, TweenEase ease = nullptr);
    // Same on PausableTime's delta: stands still while it is paused.
    static engine::Sequence coTweenPausable(float time, TweenChange change, TweenEase ease = nullptr);

    static engine::Sequence coTweenLerp(float time, TweenEase ease, std::shared_ptr<ILerp> lerp);
    static engine::Sequence coTweenLerp(float time, TweenEase ease, LerpList lerps);
    template <Lerpable T>
    static engine::Sequence coTweenLerp(float time, T start, std::type_identity_t<T> end,
                                        std::type_identity_t<TweenLerpChange<T>> change, TweenEase ease = nullptr) {
        return coTween(time, LerpChange<T>(start, end, std::move(change)), ease);
    }

    static engine::Sequence coTweenLerpPausable(float time, TweenEase ease, std::shared_ptr<ILerp> lerp);
    static engine::Sequence coTweenLerpPausable(float time, TweenEase ease, LerpList lerps);
    template <Lerpable T>
    static engine::Sequence coTweenLerpPausable(float time, T start, std::type_identity_t<T> end,
                                                std::type_identity_t<TweenLerpChange<T>> change,
                                                TweenEase ease = nullptr) {
        return coTweenPausable(time, LerpChange<T>(start, end, std::move(change)), ease);
    }

    // Every lerp driven with 1 - t.
    static engine::Sequence coTweenLerpInverse(float time, TweenEase ease, LerpList lerps);
    // Half a period forth, half back, once or forever (`loop`). A period of 0
    // or less is refused (logged): a loop would never leave its first step.
    static engine::Sequence coPingPong(float period, TweenEase ease, bool loop, LerpList lerps);
    // Endless saw-tooth from start to end, each leg half the period; stopped
    // by stopping its sequence. A period of 0 or less is refused (logged).
    template <Lerpable T>
    static engine::Sequence coRepeat(float period, T start, std::type_identity_t<T> end,
                                     std::type_identity_t<TweenLerpChange<T>> change, TweenEase ease = nullptr) {
        TweenChange c = LerpChange<T>(start, end, std::move(change));
        return coRepeatLegs(period, std::move(c), ease);
    }

    template <Lerpable T>
    static std::shared_ptr<Lerp<T>> MakeLerp(T start, std::type_identity_t<T> end,
                                             std::type_identity_t<TweenLerpChange<T>> change) {
        return std::make_shared<Lerp<T>>(start, end, std::move(change));
    }
    template <Lerpable T>
    static std::shared_ptr<ArrayLerp<T>> MakeArrayLerp(std::vector<T> start, std::vector<T> end,
                                                       std::type_identity_t<IndexTweenLerpChange<T>> change) {
        return std::make_shared<ArrayLerp<T>>(std::move(start), std::move(end), std::move(change));
    }
    template <Lerpable T>
    static TweenChange LerpChange(T start, std::type_identity_t<T> end, std::type_identity_t<TweenLerpChange<T>> change) {
        auto lerp = std::make_shared<Lerp<T>>(start, end, std::move(change));
        return [lerp](float t) { lerp->CallChange(t); };
    }
    template <Lerpable T>
    static TweenChange LerpChange(std::vector<T> start, std::vector<T> end,
                                  std::type_identity_t<IndexTweenLerpChange<T>> change) {
        auto lerp = std::make_shared<ArrayLerp<T>>(std::move(start), std::move(end), std::move(change));
        return [lerp](float t) { lerp->CallChange(t); };
    }
    static std::shared_ptr<InverseLerp> MakeInverse(std::shared_ptr<ILerp> lerp);
    // Fades root's tree from start to end alpha through the animators (defined
    // with AlphaGameObjectAnimation).
    static std::shared_ptr<ILerp> MakeAlphaLerp(float start, float end, engine::GameObject* root,
                                                std::vector<std::shared_ptr<ColorAnimator>> anim);

private:
    static engine::Sequence coTweenOn(float time, TweenChange change, TweenEase ease, bool pausable);
    static engine::Sequence coRepeatLegs(float period, TweenChange change, TweenEase ease);
    static TweenChange AllLerps(LerpList lerps, bool inverse);
};

}  // namespace Nolvarine
