// Eases, tweens, lerps, back-and-forth and the pausable clock, frame by frame.
#include <cmath>

#include "ToolkitFixture.h"
#include "toolkit/BackAndForth.h"
#include "toolkit/Globals.h"
#include "toolkit/PausableTime.h"
#include "toolkit/Tween.h"

using namespace engine;
using namespace Nolvarine;
using namespace toolkittest;

namespace {

using Floats = std::vector<float>;

// Checks easing curves, the tween loop, lerp factories, repeating tweens, the pausable clock and a
// reversible animation by recording the values they deliver. Most tests pass a lambda that appends
// to a list, run the sequence in steps of 0.25 or 0.5 s, and hand the list to ExpectFloats, which
// compares length first and then elements. Sequences run either through FramesLasted, which also
// counts frames, or on the fixture's host with the backend stepped by hand. Some end values are
// delivered twice in one step, so list lengths and frame counts differ.
void ExpectFloats(const Floats& got, const Floats& want, const char* what = "") {
    // A failed ASSERT leaves this helper, so the loop below never reads past the shorter list. The
    // calling test carries on.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << what << " #" << i;
}

class TweenTest : public ToolkitTest {};

TEST_F(TweenTest, Eases) {
    struct Case {
        const char* what;
        float got;
        float want;
    };
    // The cubic values follow from v cubed. From 2 to 4 at 0.5 that is 2 + 2 * 0.125 = 2.25, and
    // ease-out mirrors it as 1 - 0.125 = 0.875. In-out joins two halves: 4 * 0.25^3 = 0.0625 at a
    // quarter and 1 - 0.0625 = 0.9375 at three quarters.
    const Case cases[] = {
        {"none ignores start and end", Tween::easeNone(5, 9, 0.25f), 0.25f},
        {"in cubic", Tween::easeInCubic(0, 1, 0.5f), 0.125f},
        {"in cubic with start", Tween::easeInCubic(2, 4, 0.5f), 2.25f},
        {"out cubic", Tween::easeOutCubic(0, 1, 0.5f), 0.875f},
        {"out smooth", Tween::easeOutSmooth(0, 1, 0.5f), 0.6875f},
        {"in-out cubic first half", Tween::easeInOutCubic(0, 1, 0.25f), 0.0625f},
        {"in-out cubic second half", Tween::easeInOutCubic(0, 1, 0.75f), 0.9375f},
        {"in back dips below 0", Tween::easeInBack(0, 1, 0.3f), 0.09f * (2.70158f * 0.3f - 1.70158f)},
        {"in back ends on 1", Tween::easeInBack(0, 1, 1), 1},
        {"out back starts on 0", Tween::easeOutBack(0, 1, 0), 0},
        {"out back scale 0 is out cubic", Tween::easeOutBack(0, 0, 1, 0.4f), Tween::easeOutCubic(0, 1, 0.4f)},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-5f) << c.what;

    // Out-back overshoots 1 from about 0.37 on and peaks near 1.1 at about 0.58.
    float peak = 0, peakAt = 0, firstOver = -1;
    for (int i = 0; i <= 1000; ++i) {
        float v = i / 1000.0f, e = Tween::easeOutBack(0, 1, v);
        // The starting value -1 means "not yet over", so only the first crossing is kept. The
        // curve exceeds 1 once 2.70158 * (v - 1) + 1.70158 turns positive, at v = 0.3702.
        if (e > 1 && firstOver < 0) firstOver = v;
        if (e > peak) peak = e, peakAt = v;
    }
    EXPECT_NEAR(firstOver, 0.37f, 0.01f);
    EXPECT_NEAR(peak, 1.1f, 0.005f);
    EXPECT_NEAR(peakAt, 0.58f, 0.01f);
}

TEST_F(TweenTest, CoreLoopDeliversEasedProgressThenExactlyOne) {
    struct Case {
        const char* what;
        float time;
        TweenEase ease;
        Floats values;
        int frames;
    };
    // Frames are counted after the starting one. One second at 0.25 s delivers five values in four
    // further frames, while a time of 0 or less delivers its single 1 inside the start and lasts 0
    // frames.
    const Case cases[] = {
        {"in-out cubic, 1 s at 0.25 s", 1, &Tween::easeInOutCubic, {0, 0.0625f, 0.5f, 0.9375f, 1}, 4},
        {"null ease is none", 1, nullptr, {0, 0.25f, 0.5f, 0.75f, 1}, 4},
        {"time 0: only the 1", 0, &Tween::easeInCubic, {1}, 0},
        {"negative time: only the 1", -2, nullptr, {1}, 0},
        {"back ease still ends on 1", 0.5f, &Tween::easeInBack, {0, Tween::easeInBack(0, 1, 0.5f), 1}, 2},
    };
    for (const auto& c : cases) {
        Floats got;
        // The lambda holds got by reference, which works because FramesLasted steps the sequence
        // to its end before the list goes out of scope.
        int frames = FramesLasted(Tween::coTween(c.time, [&](float t) { got.push_back(t); }, c.ease), 0.25f);
        ExpectFloats(got, c.values, c.what);
        EXPECT_EQ(frames, c.frames) << c.what;
    }
}

TEST_F(TweenTest, LerpFactories) {
    std::vector<Vector3> positions;
    FramesLasted(Tween::coTweenLerp<Vector3>(1, {0, 0, 0}, {4, 8, 0}, [&](Vector3 v) { positions.push_back(v); }),
                 0.5f);
    EXPECT_EQ(positions, (std::vector<Vector3>{{0, 0, 0}, {2, 4, 0}, {4, 8, 0}}));

    // Several lerps in array order; the inverse runs 1 - t; the array lerp element-wise.
    std::vector<std::string> calls;
    // Cutting to int is exact here: steps of 0.5 land on 0, 5 and 10 without rounding error.
    auto a = Tween::MakeLerp<float>(0, 10, [&](float v) { calls.push_back("a" + std::to_string(int(v))); });
    // Wraps a lerp so that it receives 1 - t. b therefore reads 10, 5, 0 while a reads 0, 5, 10
    // from the same progress.
    auto b = Tween::MakeInverse(Tween::MakeLerp<float>(0, 10, [&](float v) { calls.push_back("b" + std::to_string(int(v))); }));
    auto arr = Tween::MakeArrayLerp<Color>({Colors::black, Colors::white}, {Colors::white, Colors::black},
                                           [&](Color c, int i) { calls.push_back("c" + std::to_string(i) + "=" + std::to_string(int(c.r * 10))); });
    // Each of the three steps makes four calls, a, b, c0 and c1, in list order. The NullLerp takes
    // part without leaving a trace.
    FramesLasted(Tween::coTweenLerp(1, nullptr, LerpList{a, b, arr, std::make_shared<NullLerp>()}), 0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "b10", "c0=0", "c1=10", "a5", "b5", "c0=5", "c1=5",
                                               "a10", "b0", "c0=10", "c1=0"}));

    calls.clear();
    // Inverts the progress for the whole list, so the plain lerp a now runs from 10 down to 0.
    FramesLasted(Tween::coTweenLerpInverse(1, nullptr, LerpList{a}), 0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a10", "a5", "a0"}));

    // Eases leaving 0..1 extrapolate.
    Floats xs;
    // Progress is not clamped: 10 + 10 * 1.5 = 25. Eases that overshoot rely on this.
    Tween::LerpChange<float>(10, 20, [&](float v) { xs.push_back(v); })(1.5f);
    Tween::LerpChange<float>({1, 2}, {3, 4}, [&](float v, int) { xs.push_back(v); })(0.5f);
    ExpectFloats(xs, {25, 2, 3});
}

TEST_F(TweenTest, PingPongAndRepeat) {
    Floats got;
    auto lerp = Tween::MakeLerp<float>(0, 1, [&](float v) { got.push_back(v); });
    // The 2 s cover both directions, 1 s each. That makes ten values in nine steps, because the
    // turn delivers two 1s at once.
    int frames = FramesLasted(Tween::coPingPong(2, nullptr, false, LerpList{lerp}), 0.25f);
    EXPECT_EQ(frames, 8) << "about 2 s";
    // The ping's final 1 and the pong's first value share a step.
    ExpectFloats(got, {0, 0.25f, 0.5f, 0.75f, 1, 1, 0.75f, 0.5f, 0.25f, 0});

    got.clear();
    Coroutine loop = host->StartCoroutine(Tween::coPingPong(1, nullptr, true, LerpList{lerp}));
    backend.RunFrames(4, 0.25f);
    EXPECT_FALSE(loop.IsDone());
    // Each direction takes 0.5 s, or two frames. The doubled 0 at the end is the pong's last value
    // and the next ping's first in the same step.
    ExpectFloats(got, {0, 0.5f, 1, 1, 0.5f, 0, 0});
    // The loop has no end of its own and keeps writing to got, so it has to be stopped before the
    // list is reused.
    host->StopCoroutine(loop);

    got.clear();
    Coroutine saw = host->StartCoroutine(Tween::coRepeat<float>(1, 0, 1, [&](float v) { got.push_back(v); }));
    backend.RunFrames(4, 0.25f);
    EXPECT_FALSE(saw.IsDone());
    // A rise takes half of the given second, so two frames carry it from 0 to 1. The jump back to
    // 0 happens in the same step as the 1, which makes seven values in five steps.
    ExpectFloats(got, {0, 0.5f, 1, 0, 0.5f, 1, 0});

    LogCapture log;
    // A time of 0 or less is refused for endless sequences: they end inside their start and log
    // one line each. The null setter below is never reached.
    EXPECT_EQ(FramesLasted(Tween::coPingPong(0, nullptr, true, LerpList{lerp})), 0);
    EXPECT_EQ(FramesLasted(Tween::coRepeat<float>(-1, 0, 1, nullptr)), 0);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(TweenTest, PausableClockAndTweens) {
    backend.RunFor(10, 0.5f);
    PausableTime::SetPaused(true);
    backend.RunFor(5, 0.5f);
    PausableTime::SetPaused(false);
    // 10 s ran before the pause and the 5 s inside it don't count. The next stretch adds 5, and
    // the 3 s paused after that leave the clock on 15.
    EXPECT_FLOAT_EQ(PausableTime::time(), 10);
    backend.RunFor(5, 0.5f);
    PausableTime::SetPaused(true);
    PausableTime::SetPaused(true);  // no effect
    backend.RunFor(3, 0.5f);
    EXPECT_FLOAT_EQ(PausableTime::time(), 15);
    EXPECT_EQ(PausableTime::deltaTime(), 0);

    Floats got;
    Coroutine co = host->StartCoroutine(Tween::coTweenLerpPausable<float>(1, 0, 4, [&](float v) { got.push_back(v); }));
    backend.RunFrames(3, 0.25f);
    ExpectFloats(got, {0, 0, 0, 0}, "stands still while paused");
    PausableTime::SetPaused(false);
    backend.RunFrames(5, 0.25f);
    EXPECT_TRUE(co.IsDone());
    // Nine values: one at the start, three while paused and five after. The first frame after
    // resuming still delivers 0, and the tween moves from the next one on.
    ExpectFloats(got, {0, 0, 0, 0, 0, 1, 2, 3, 4});

    // The wait measures pausable seconds.
    struct W {
        // Being a static member, the coroutine depends on no object that could be gone before it
        // resumes.
        static Sequence Run() {
            co_yield std::make_shared<WaitForPausableSeconds>(1.0f);
            Note("waited");
        }
    };
    host->StartCoroutine(W::Run());
    backend.RunFrames(2, 0.25f);
    PausableTime::SetPaused(true);
    backend.RunFrames(4, 0.25f);
    PausableTime::SetPaused(false);
    backend.RunFrames(1, 0.25f);
    // Two frames before the pause and one after it make 0.75 s, and the four paused frames add
    // nothing. The next step brings the wait to its full second.
    EXPECT_TRUE(Events().empty());
    backend.Step(0.25f);
    EXPECT_EQ(Events().size(), 1u);
}

TEST_F(TweenTest, BackAndForth) {
    Floats got;
    int afters = 0;
    BackAndForth bf(1, nullptr, LerpList{Tween::MakeLerp<float>(0, 1, [&](float v) { got.push_back(v); })});
    auto after = [&] { ++afters; };
    backend.Step(0.25f);  // the runs below start between frames of 0.25 s

    EXPECT_FALSE(bf.Go(true, host, after).valid()) << "a new one starts forth: nothing to do";
    // Nothing needs animating, yet the end value is still delivered once and the action still
    // runs.
    Coroutine run = bf.Go(false, host, after);
    EXPECT_TRUE(run.IsDone()) << "already at 0: ends in its first step";
    ExpectFloats(got, {0});
    EXPECT_EQ(afters, 1);

    got.clear();
    // The first step already advances by the last frame's 0.25 s, so the run opens with 0.25 and
    // not 0.
    bf.Go(true, host, after);
    backend.RunFrames(1, 0.25f);
    EXPECT_TRUE(bf.Go(true, host, after).valid()) << "same direction: the wait on the run in progress";
    Coroutine back = bf.Go(false, host, after);  // reversal mid-run continues from the current point
    backend.RunFrames(3, 0.25f);
    EXPECT_TRUE(back.IsDone());
    // 0.25 and 0.5 come from the forward run. The reversal starts from 0.5, so its first step
    // gives 0.25, and the end value 0 is delivered twice.
    ExpectFloats(got, {0.25f, 0.5f, 0.25f, 0, 0});
    EXPECT_EQ(afters, 2) << "the interrupted run's action never runs";

    // After a full run the other direction animates all the way back.
    got.clear();
    bf.Go(true, host, after);
    backend.RunFrames(4, 0.25f);
    bf.Go(false, host, after);
    backend.RunFrames(4, 0.25f);
    ExpectFloats(got, {0.25f, 0.5f, 0.75f, 1, 1, 0.75f, 0.5f, 0.25f, 0, 0});
    // Both full runs finish undisturbed, so each adds its action: 2 + 2 = 4.
    EXPECT_EQ(afters, 4);
}

}  // namespace
