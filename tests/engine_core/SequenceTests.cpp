// Sequences: waits, nesting, handles, stopping, and the frame each resumes in.
#include <cmath>
#include <functional>

#include "EngineFixture.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

using namespace engine;
using namespace enginetest;

namespace {

using Lines = std::vector<std::string>;

// Starts coroutine sequences on a host behaviour, steps the headless engine and checks the frame
// in which each one goes on. At stamps a note with the current frame number, so one list of
// strings shows both order and timing, as in "w@0". StartCoroutine runs a sequence up to its first
// yield at once, so notes made before any Step carry frame 0; each later part runs from a Step.
// The engine, its clock and the Events() list are shared, so a test that needs frame numbers from
// zero must begin with a reset engine.
std::string At(const std::string& what) { return what + "@" + std::to_string(Time::frameCount); }

// Notes "before", yields the given wait once, notes "after" with the frame.
Sequence YieldOnce(Yield y) {
    Note(At("before"));
    co_yield y;
    Note(At("after"));
}

// Leaves n notes in n successive frames and the end note in the one after: started at frame 0 with
// n = 2 it gives name@0, name@1 and name.end@2.
Sequence Frames(std::string name, int n) {
    for (int i = 0; i < n; ++i) {
        Note(At(name));
        co_yield nullptr;
    }
    Note(At(name + ".end"));
}

Yield Make(Yield::Kind k, float v = 0) {
    Yield y;
    y.kind = k;
    y.value = v;
    return y;
}

class SequenceTest : public EngineTest {
protected:
    Host* host = nullptr;
    void SetUp() override {
        // The base class resets the engine, so it must run before the host is created or the host
        // would be lost.
        EngineTest::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    // Frame in which the sequence got past its single wait (-1: never within `frames`).
    int ResumeFrame(Yield y, int frames, float dt) {
        Events().clear();
        host->StartCoroutine(YieldOnce(std::move(y)));
        for (int i = 0; i < frames; ++i) {
            backend.Step(dt);
            // "after@" is six characters long, so substr(6) leaves the frame number. It is the
            // engine's absolute frame, which equals the number of steps only if the engine was
            // reset just before.
            for (auto& e : Events())
                if (e.rfind("after@", 0) == 0) return std::stoi(e.substr(6));
        }
        return -1;
    }
};

TEST_F(SequenceTest, EachWaitResumesInItsFrame) {
    struct Case {
        const char* what;
        Yield y;
        float dt;
        float timeScale;
        int frame;
    };
    // Started between frames at frame 0; the first Step() is frame 1.
    const Case cases[] = {
        {"nothing", Yield(), 0.25f, 1, 1},
        {"number", Make(Yield::Kind::Number, 5), 0.25f, 1, 1},
        {"1 s at 0.25 s per frame", Make(Yield::Kind::Seconds, 1), 0.25f, 1, 4},
        {"1 s in tenths (float sums)", Make(Yield::Kind::Seconds, 1), 0.1f, 1, 10},
        {"zero seconds", Make(Yield::Kind::Seconds, 0), 0.25f, 1, 1},
        {"1 s at half speed", Make(Yield::Kind::Seconds, 1), 0.25f, 0.5f, 8},
        {"1 s frozen game time", Make(Yield::Kind::Seconds, 1), 0.25f, 0, -1},
        {"realtime ignores the scale", Make(Yield::Kind::SecondsRealtime, 1), 0.25f, 0, 4},
        {"end of frame", Make(Yield::Kind::EndOfFrame), 0.25f, 1, 1},
        {"fixed step (0.02 s) at 0.01 s per frame", Make(Yield::Kind::FixedUpdate), 0.01f, 1, 2},
    };
    // Scaled waits add dt times timeScale: 1 s at 0.25 s and half speed gains 0.125 s per frame
    // and ends in frame 8. With scale 0 it gains nothing, so 12 steps pass and the result is -1,
    // while the realtime wait still ends in frame 4. A wait of zero seconds costs one frame all
    // the same.
    for (const auto& c : cases) {
        Engine::Get().Reset();
        host = GameObject::Create("host")->AddComponent<Host>();
        Time::timeScale = c.timeScale;
        EXPECT_EQ(ResumeFrame(c.y, 12, c.dt), c.frame) << c.what;
    }
}

TEST_F(SequenceTest, EndOfFrameRunsAfterRender) {
    struct Probe {
        // A static function with a parameter is used because the coroutine keeps its own copy of
        // the pointer. Captures of a lambda would live in the lambda object, which may be gone
        // when the sequence resumes.
        static Sequence Run(HeadlessBackend* b) {
            co_yield WaitForEndOfFrame();
            Note("eof renders=" + std::to_string(b->renderCount));
            co_yield WaitForEndOfFrame();
            Note("eof renders=" + std::to_string(b->renderCount));
        }
    };
    host->StartCoroutine(Probe::Run(&backend));
    backend.Step();
    backend.Step();
    EXPECT_EQ(Events(), (Lines{"eof renders=1", "eof renders=2"}));
}

TEST_F(SequenceTest, PredicateAsyncAndHandleWaits) {
    bool flag = false;
    auto op = std::make_shared<AsyncOperation>();
    Coroutine other = host->StartCoroutine(Frames("other", 2));  // ends in frame 2
    host->StartCoroutine(YieldOnce([&] {
        Yield y;
        y.kind = Yield::Kind::Custom;
        y.custom = std::make_shared<WaitUntil>([&] { return flag; });
        return y;
    }()));
    // Drops the notes made at frame 0 when both sequences started, leaving only what the steps
    // produce.
    Events().clear();
    backend.RunFrames(2);
    EXPECT_EQ(Events(), (Lines{"other@1", "other.end@2"}));
    flag = true;
    backend.Step();
    EXPECT_EQ(Events().back(), "after@3");

    EXPECT_TRUE(other.IsDone());
    Events().clear();
    Yield wait;
    wait.kind = Yield::Kind::Coroutine;
    wait.coroutine = other;
    // Waiting on a handle that has already ended does not fall through: the sequence still yields
    // and goes on in frame 4.
    host->StartCoroutine(YieldOnce(wait));
    backend.Step();
    EXPECT_EQ(Events(), (Lines{"before@3", "after@4"})) << "an ended handle resumes next frame";

    Events().clear();
    Yield async;
    async.kind = Yield::Kind::Async;
    async.async = op;
    host->StartCoroutine(YieldOnce(async));
    // Frames 5 and 6 pass with the operation pending. It is marked done between frames, so the
    // sequence goes on in frame 7.
    backend.RunFrames(2);
    op->isDone = true;
    backend.Step();
    EXPECT_EQ(Events(), (Lines{"before@4", "after@7"}));
}

Sequence Outer() {
    Note(At("outer"));
    co_yield Frames("inner", 2);
    Note(At("outer.back"));
    co_yield nullptr;
    Note(At("outer.end"));
}

TEST_F(SequenceTest, NestedRunsToItsEndFirst) {
    host->StartCoroutine(Outer());
    backend.RunFrames(4);
    // Its first step runs at once; its parent goes on in the pass it ends in.
    EXPECT_EQ(Events(), (Lines{"outer@0", "inner@0", "inner@1", "inner.end@2", "outer.back@2", "outer.end@3"}));
}

Sequence WaitOn(Coroutine c) {
    co_yield c;
    Note(At("waiter"));
}

TEST_F(SequenceTest, WaitingOnAHandle) {
    // Here the worker ends while it is being waited on, and the waiter goes on in that same frame
    // 3, without the extra frame that an already ended handle costs.
    Coroutine worker = host->StartCoroutine(Frames("w", 3));
    host->StartCoroutine(WaitOn(worker));
    backend.RunFrames(5);
    EXPECT_EQ(Events(), (Lines{"w@0", "w@1", "w@2", "w.end@3", "waiter@3"}));
}

// Starts a sequence from inside a step: it must not be resumed again in that frame.
struct Starter : Behaviour {
    void Update() override {
        if (Time::frameCount == 2) StartCoroutine(Frames("fromUpdate", 1));
    }
    static Sequence Spawn(Starter* self) {
        co_yield nullptr;
        self->StartCoroutine(Frames("fromPass", 1));
    }
};

TEST_F(SequenceTest, SequencesStartedThisFrameWaitForTheNext) {
    auto* s = GameObject::Create("s")->AddComponent<Starter>();
    s->StartCoroutine(Starter::Spawn(s));
    // In frame 2 Update comes before the pass that resumes sequences, so "fromUpdate" is started
    // ahead of that pass and still must not be resumed by it. Its end note belongs to frame 3.
    backend.RunFrames(4);
    EXPECT_EQ(Events(), (Lines{"fromPass@1", "fromUpdate@2", "fromPass.end@2", "fromUpdate.end@3"}));
}

TEST_F(SequenceTest, DeactivatingOrDestroyingEndsSequencesDisablingDoesNot) {
    Coroutine co = host->StartCoroutine(Frames("x", 100));
    host->SetEnabled(false);
    backend.RunFrames(2);
    EXPECT_FALSE(co.IsDone());
    // The three notes are x@0 from the start and x@1 and x@2 from the two steps.
    EXPECT_EQ(Events().size(), 3u) << "disabled behaviours keep stepping their sequences";
    host->SetEnabled(true);

    host->gameObject()->SetActive(false);
    EXPECT_TRUE(co.IsDone());
    // Reactivating the object does not revive a sequence that deactivation ended, so the count
    // stays at three.
    host->gameObject()->SetActive(true);
    backend.RunFrames(2);
    EXPECT_EQ(Events().size(), 3u) << "never resumed";

    Coroutine co2 = host->StartCoroutine(Frames("y", 100));
    // The destroy takes effect at the end of a frame, so a Step is needed before the handle is
    // checked.
    Object::Destroy(host);
    backend.Step();
    EXPECT_TRUE(co2.IsDone());
    EXPECT_EQ(Engine::Get().RunningSequenceCount(), 0);
}

TEST_F(SequenceTest, StoppingByHandleAndByName) {
    Coroutine a = host->StartCoroutine(Frames("a", 100), "anim");
    Coroutine b = host->StartCoroutine(Frames("b", 100), "anim");
    Coroutine c = host->StartCoroutine(Frames("c", 100).Named("loop"));
    auto names = Engine::Get().RunningSequenceNames();
    EXPECT_EQ(names, (Lines{"anim", "anim", "loop"}));
    // Stopping by name ends every sequence of this host with that name, here both a and b. A name
    // given to StartCoroutine and one set through Named() are listed alike.
    host->StopCoroutine("anim");
    EXPECT_TRUE(a.IsDone());
    EXPECT_TRUE(b.IsDone());
    EXPECT_FALSE(c.IsDone());
    auto* other = GameObject::Create("o")->AddComponent<Host>();
    other->StopCoroutine(c);  // not its sequence
    EXPECT_FALSE(c.IsDone());
    host->StopCoroutine(c);
    EXPECT_TRUE(c.IsDone());
    EXPECT_TRUE(Coroutine().IsDone());
}

// Stops its own sequence while its code is still running. The current step must be able to reach
// its yield, after which the sequence is not resumed and "never" is not noted.
Sequence StopsItself(Behaviour* b) {
    Note("self");
    b->StopAllCoroutines();
    co_yield nullptr;
    Note("never");
}

Sequence Throws(int afterFrames) {
    // Throws(1) survives its start in frame 0 and fails in frame 1, inside the engine's pass.
    // Throws(0) fails on the very first step.
    for (int i = 0; i < afterFrames; ++i) co_yield nullptr;
    throw std::runtime_error("broken step");
}

TEST_F(SequenceTest, FailuresEndOnlyTheirSequence) {
    LogCapture log;
    host->StartCoroutine(StopsItself(host));
    Coroutine bad = host->StartCoroutine(Throws(1), "bad");
    Coroutine good = host->StartCoroutine(Frames("g", 3));
    backend.RunFrames(4);
    EXPECT_TRUE(bad.IsDone());
    EXPECT_EQ(log.Count("broken step"), 1);
    EXPECT_EQ(Events(), (Lines{"self", "g@0", "g@1", "g@2", "g.end@3"}));

    auto* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    auto* h = hidden->AddComponent<Host>();
    Coroutine refused = h->StartCoroutine(Frames("no", 1));
    EXPECT_TRUE(refused.IsDone());
    EXPECT_TRUE(log.Contains("inactive"));
    // Four frames have run, so a body that had started would have noted "no@4". Refusal means that
    // not even the first step runs.
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "no@4"), 0);

    EXPECT_TRUE(host->StartCoroutine(Sequence()).IsDone()) << "an empty sequence ends at once";
}

TEST_F(SequenceTest, NextWakeDelay) {
    // With nothing waiting the delay is infinite. Otherwise the soonest sequence decides: 2 s
    // shrinks to 1.5 s after a 0.5 s step, and one that only waits for the next frame brings it to
    // 0.
    EXPECT_TRUE(std::isinf(Engine::Get().NextWakeDelay()));
    host->StartCoroutine(YieldOnce(Make(Yield::Kind::Seconds, 2)));
    EXPECT_FLOAT_EQ(Engine::Get().NextWakeDelay(), 2);
    backend.Step(0.5f);
    EXPECT_FLOAT_EQ(Engine::Get().NextWakeDelay(), 1.5f);
    host->StartCoroutine(Frames("busy", 5));
    EXPECT_EQ(Engine::Get().NextWakeDelay(), 0);
}

TEST_F(SequenceTest, EnumeratorView) {
    Sequence s = Outer();
    // Driven by hand, MoveNext hands out the nested sequence as a value and does not run it. The
    // third call runs to the end and returns false, so two kinds are collected.
    std::vector<Yield::Kind> kinds;
    while (s.MoveNext()) kinds.push_back(s.Current().kind);
    EXPECT_EQ(kinds, (std::vector<Yield::Kind>{Yield::Kind::Nested, Yield::Kind::None}));
    EXPECT_TRUE(s.done());
    EXPECT_FALSE(s.MoveNext());
    Sequence t = Throws(0);
    // Without the engine to catch and log it, the exception reaches whoever calls MoveNext.
    EXPECT_THROW(t.MoveNext(), std::runtime_error);
}

}  // namespace
