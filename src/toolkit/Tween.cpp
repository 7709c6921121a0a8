/*
 * Turns elapsed time into an eased 0-to-1 progress and feeds it to callbacks or lerps. The tween
 * factories all end in one coroutine, coTweenOn, which advances the chosen clock and calls back
 * once per step; lists of lerps are first folded into a single callback by AllLerps. Ping-pong and
 * repeat step such sequences by hand, one leg after another, passing each yield on to their own
 * caller.
 */
#include "Tween.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "toolkit/PausableTime.h"

namespace Nolvarine {

using engine::Sequence;

float Tween::easeNone(float, float, float value) { return value; }

float Tween::easeInCubic(float start, float end, float value) { return (end - start) * value * value * value + start; }

float Tween::easeOutCubic(float start, float end, float value) {
    float u = value - 1;
    return (end - start) * (u * u * u + 1) + start;
}

float Tween::easeOutSmooth(float start, float end, float value) {
    return 0.5f * value + 0.5f * easeOutCubic(start, end, value);
}

float Tween::easeInOutCubic(float start, float end, float value) {
    float w = value * 2;
    float h = (end - start) * 0.5f;
    if (w < 1) return h * w * w * w + start;
    w -= 2;
    return h * (w * w * w + 2) + start;
}

// 1.70158 gives about 10% of overshoot; 2.70158 is that plus one.
float Tween::easeInBack(float start, float end, float value) {
    return (end - start) * value * value * (2.70158f * value - 1.70158f) + start;
}

float Tween::easeOutBack(float start, float end, float value) { return easeOutBack(1.70158f, start, end, value); }

// A scale of 0 reduces this to easeOutCubic; larger scales overshoot more. With 1.70158, from 0 to
// 1, value 0.5 already gives about 1.088 before settling back to 1.
float Tween::easeOutBack(float scale, float start, float end, float value) {
    float u = value - 1;
    return (end - start) * (u * u * ((scale + 1) * u + scale) + 1) + start;
}

Sequence Tween::coTweenOn(float time, TweenChange change, TweenEase ease, bool pausable) {
    if (!ease) ease = &easeNone;
    float elapsed = 0;
    // A time of 0 or less skips the loop, so the division is never by zero and the tween completes
    // without yielding.
    while (elapsed < time) {
        float t = ease(0, 1, elapsed / time);
        if (change) change(t);
        elapsed += pausable ? PausableTime::deltaTime() : engine::Time::deltaTime;
        co_yield nullptr;
    }
    // A literal 1 instead of an eased value, so the end is exact even when the last delta
    // overshoots time.
    if (change) change(1);
}

Sequence Tween::coTween(float time, TweenChange change, TweenEase ease) {
    return coTweenOn(time, std::move(change), ease, false).Named("coTween");
}

Sequence Tween::coTweenPausable(float time, TweenChange change, TweenEase ease) {
    return coTweenOn(time, std::move(change), ease, true).Named("coTweenPausable");
}

// The closure owns the list and so keeps the lerps alive. Null entries are skipped. Inversion
// comes after easing: an eased 0.25 is passed on as 0.75.
TweenChange Tween::AllLerps(LerpList lerps, bool inverse) {
    return [lerps = std::move(lerps), inverse](float t) {
        for (auto& l : lerps)
            if (l) l->CallChange(inverse ? 1 - t : t);
    };
}

Sequence Tween::coTweenLerp(float time, TweenEase ease, std::shared_ptr<ILerp> lerp) {
    return coTweenLerp(time, ease, LerpList{std::move(lerp)});
}

Sequence Tween::coTweenLerp(float time, TweenEase ease, LerpList lerps) {
    return coTween(time, AllLerps(std::move(lerps), false), ease).Named("coTweenLerp");
}

Sequence Tween::coTweenLerpPausable(float time, TweenEase ease, std::shared_ptr<ILerp> lerp) {
    return coTweenLerpPausable(time, ease, LerpList{std::move(lerp)});
}

Sequence Tween::coTweenLerpPausable(float time, TweenEase ease, LerpList lerps) {
    return coTweenPausable(time, AllLerps(std::move(lerps), false), ease).Named("coTweenLerpPausable");
}

Sequence Tween::coTweenLerpInverse(float time, TweenEase ease, LerpList lerps) {
    return coTween(time, AllLerps(std::move(lerps), true), ease).Named("coTweenLerpInverse");
}

namespace {
Sequence PingPong(float period, TweenEase ease, bool loop, LerpList lerps) {
    if (period <= 0) {
        engine::Log::Error("coPingPong needs a positive period");
        co_return;
    }
    do {
        // Each leg's final step starts the next leg in the same step.
        Sequence ping = Tween::coTweenLerp(period * 0.5f, ease, lerps);
        while (ping.MoveNext()) co_yield nullptr;
        Sequence pong = Tween::coTweenLerpInverse(period * 0.5f, ease, lerps);
        while (pong.MoveNext()) co_yield nullptr;
    } while (loop);
}
}  // namespace

Sequence Tween::coPingPong(float period, TweenEase ease, bool loop, LerpList lerps) {
    return PingPong(period, ease, loop, std::move(lerps)).Named("coPingPong");
}

Sequence Tween::coRepeatLegs(float period, TweenChange change, TweenEase ease) {
    if (period <= 0) {
        engine::Log::Error("coRepeat needs a positive period");
        co_return;
    }
    while (true) {
        // The change is copied because every leg needs it again. A finished leg does not yield, so
        // its change(1) and the next leg's first call happen in the same step.
        Sequence leg = coTween(period * 0.5f, change, ease);
        while (leg.MoveNext()) co_yield nullptr;
    }
}

std::shared_ptr<InverseLerp> Tween::MakeInverse(std::shared_ptr<ILerp> lerp) {
    return std::make_shared<InverseLerp>(std::move(lerp));
}

}  // namespace Nolvarine
