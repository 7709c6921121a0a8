#include "BackAndForth.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "toolkit/Globals.h"

namespace Nolvarine {

using engine::Sequence;

BackAndForth::BackAndForth(float time, TweenEase easing, LerpList lerps) : _s(std::make_shared<State>()) {
    _s->_time = time;
    _s->_easing = easing ? easing : &Tween::easeNone;
    _s->_lerps = std::move(lerps);
}

engine::Coroutine BackAndForth::Go(bool forth, engine::Behaviour* activeBehaviour, std::function<void()> after) {
    if (forth == _s->_forth) {
        if (_s->_routine) return Globals::Wait(activeBehaviour, _s->_routine);
        return engine::Coroutine();
    }
    _s->_forth = forth;
    if (_s->_routine) _s->_routine->Stop();
    std::vector<Sequence> steps;
    steps.push_back(coAnimate(_s, forth));
    steps.push_back(Globals::coLambda(std::move(after)));
    // Set before starting: a run that ends in its first step clears it again.
    auto routine = std::make_shared<InterruptibleCoroutine>();
    _s->_routine = routine;
    routine->Start(activeBehaviour, Globals::coSequence(std::move(steps)));
    return routine->handle();
}

// The run goes while the point is short of its end in the running direction.
// A completed run leaves the point on its end (clamped), so the next run in
// the other direction animates all the way back instead of jumping.
Sequence BackAndForth::coAnimate(std::shared_ptr<State> s, bool forth) {
    s->_currentTime = std::clamp(s->_currentTime, 0.0f, std::max(s->_time, 0.0f));
    while (forth ? s->_currentTime < s->_time : s->_currentTime > 0) {
        s->_currentTime += forth ? engine::Time::deltaTime : -engine::Time::deltaTime;
        float t = s->_easing(0, 1, s->_currentTime / s->_time);
        for (auto& l : s->_lerps)
            if (l) l->CallChange(t);
        co_yield nullptr;
    }
    s->_currentTime = forth ? std::max(s->_time, 0.0f) : 0.0f;
    for (auto& l : s->_lerps)
        if (l) l->CallChange(forth ? 1.0f : 0.0f);
    s->_routine.reset();
}

}  // namespace Nolvarine
