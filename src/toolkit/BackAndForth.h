#pragma once
// Animates lerps forth (to 1) or back (to 0) on demand; a reversal in the
// middle of a run continues from the current point.
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "toolkit/InterruptibleCoroutine.h"
#include "toolkit/Tween.h"

namespace Nolvarine {

class BackAndForth {
public:
    BackAndForth(float time, TweenEase easing, LerpList lerps);

    // Asking for the current direction starts nothing and returns the wait on
    // the run in progress (an empty handle when none runs). Otherwise the run
    // in progress is stopped (its `after` never runs) and a new one starts on
    // `activeBehaviour`, calling `after` when it reaches its end.
    engine::Coroutine Go(bool forth, engine::Behaviour* activeBehaviour, std::function<void()> after);

    bool forth() const { return _s->_forth; }
    float currentTime() const { return _s->_currentTime; }

    // Shared with the running animation so it never outlives its state.
    struct State {
        bool _forth = true;
        std::shared_ptr<InterruptibleCoroutine> _routine;
        float _currentTime = 0;
        float _time = 0;
        TweenEase _easing = nullptr;
        LerpList _lerps;
    };

private:
    static engine::Sequence coAnimate(std::shared_ptr<State> s, bool forth);
    std::shared_ptr<State> _s;
};

}  // namespace Nolvarine
