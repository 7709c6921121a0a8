// Sequence combinators and interruptible sequences, frame by frame.
#include "ToolkitFixture.h"
#include "toolkit/Globals.h"

using namespace engine;
using namespace Nolvarine;
using namespace toolkittest;

namespace {

using Lines = std::vector<std::string>;

// Names the parts s0, s1 and so on by position, so the event log shows which one ran. A count of 0
// makes a part that ends in its first step.
std::vector<Sequence> List(std::vector<int> frames) {
    std::vector<Sequence> v;
    for (size_t i = 0; i < frames.size(); ++i) v.push_back(Frames("s" + std::to_string(i), frames[i]));
    return v;
}

class CombinatorTest : public ToolkitTest {};

// A count of 0 means the sequence ended in the step that started it. coSequence adds up, so 2, 0
// and 3 give 5. coConcurrence takes one frame more than its longest part, so 3 and 5 give 6, and
// even an empty collection costs 1.
TEST_F(CombinatorTest, HowLongEachLasts) {
    struct Case {
        const char* what;
        // A factory rather than a ready sequence, so each one is created when its row is run.
        std::function<Sequence()> make;
        int frames;
    };
    // The empty coConcurrence row spells out the vector type because the function also accepts an
    // enumerating callable, and bare braces would not say which is meant.
    const Case cases[] = {
        {"coSequence of three that end at once", [] { return Globals::coSequence(List({0, 0, 0})); }, 0},
        {"coSequence adds its parts, no frame between", [] { return Globals::coSequence(List({2, 0, 3})); }, 5},
        {"coSequence of nothing", [] { return Globals::coSequence({}); }, 0},
        {"coConcurrence over 3 and 5", [] { return Globals::coConcurrence(List({3, 5})); }, 6},
        {"coConcurrence over nothing", [] { return Globals::coConcurrence(std::vector<Sequence>{}); }, 1},
        {"coNull", [] { return Globals::coNull(); }, 0},
        {"coLambda without action", [] { return Globals::coLambda(nullptr); }, 0},
        {"coDelay 0", [] { return Globals::coDelay(0); }, 0},
        {"coDelay negative", [] { return Globals::coDelay(-1); }, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(FramesLasted(c.make()), c.frames) << c.what;
}

TEST_F(CombinatorTest, CoDelayCountsGameFrames) {
    // 0.5 / 0.125 is 4, and both numbers are exact in binary, so the remainder reaches exactly 0
    // and rounding cannot add a frame.
    EXPECT_EQ(FramesLasted(Globals::coDelay(0.5f), 0.125f), 4) << "yields four times, ends at its fifth step";
    // Deltas that leave a remainder just above 0 cost one more frame.
    Coroutine co = Launch(Globals::coDelay(0.5f), 0.125f);
    // These add up to 0.49999, which leaves about 0.00001 s of the delay. That is still above 0,
    // so the sequence yields once more and ends at the next step.
    for (float dt : {0.125f, 0.125f, 0.12499f, 0.125f}) backend.Step(dt);
    EXPECT_FALSE(co.IsDone());
    backend.Step(0.125f);
    EXPECT_TRUE(co.IsDone());
    // Game time, not real time.
    Time::timeScale = 0.5f;
    // At half speed a 0.125 s frame advances game time by 0.0625 s, and 0.5 / 0.0625 is 8.
    EXPECT_EQ(FramesLasted(Globals::coDelay(0.5f), 0.125f), 8);
}

TEST_F(CombinatorTest, CoSequencePassesEngineWaitsOnly) {
    struct Parts {
        static Sequence Timed() {
            Note("timed");
            co_yield WaitForSeconds(1);
            Note("timed.end");
        }
        static Sequence WithNested() {
            Note("outer");
            // Were this sequence run, it would log its own name and hold the parent for three
            // frames. The expected events contain no such entry.
            co_yield Frames("nested", 3);
            Note("outer.end");
        }
    };
    std::vector<Sequence> v;
    v.push_back(Globals::coLambda([] { Note("first"); }));
    v.push_back(Parts::Timed());
    v.push_back(Parts::WithNested());
    v.push_back(Globals::coLambda([] { Note("last"); }));
    // 1 s at 0.25 s a frame is 4 frames, and the yield of the nested sequence adds 1, which makes
    // 5.
    EXPECT_EQ(FramesLasted(Globals::coSequence(std::move(v)), 0.25f), 5);
    // The timed wait holds 4 frames; the nested sequence is never run, its
    // parent is simply stepped again next frame; the lambdas cost no frame.
    EXPECT_EQ(Events(), (Lines{"first@0", "timed@0", "timed.end@4", "outer@4", "outer.end@5", "last@5"}));
}

TEST_F(CombinatorTest, CoConcurrenceStepsAllOncePerFrame) {
    FramesLasted(Globals::coConcurrence(List({1, 2})));
    // The parts are stepped in list order within a frame, so at frame 1 the end of s0 is logged
    // before s1 takes its step.
    EXPECT_EQ(Events(), (Lines{"s0@0", "s1@0", "s0.end@1", "s1@1", "s1.end@2"}));

    // The collection is asked for afresh each step: one added later joins in.
    Events().clear();
    // Holding the sequences by unique_ptr keeps their addresses stable when the vector grows, so
    // the plain pointers handed out by enumerate stay valid. The vector must stay alive as long as
    // the coroutine is stepped, since the lambda refers to it.
    std::vector<std::unique_ptr<Sequence>> owned;
    owned.push_back(std::make_unique<Sequence>(Frames("a", 2)));
    auto enumerate = [&owned] {
        std::vector<Sequence*> v;
        for (auto& s : owned) v.push_back(s.get());
        return v;
    };
    // Launch takes the first step at once, so a@0 is logged before b is added. That is why b
    // starts at frame 1.
    Coroutine co = Launch(Globals::coConcurrence(enumerate), 1.0f / 60);
    owned.push_back(std::make_unique<Sequence>(Frames("b", 2)));
    backend.RunFrames(3);
    EXPECT_FALSE(co.IsDone());
    // b ended during the third frame. One more step is needed to find that nothing is left to run.
    backend.Step();
    EXPECT_TRUE(co.IsDone());
    EXPECT_EQ(Events(), (Lines{"a@0", "a@1", "b@1", "a.end@2", "b@2", "b.end@3"}));
}

Sequence WaitTwoSeconds() {
    Note("w");
    co_yield WaitForSeconds(2);
    // Logged if the sequence is stepped again after its wait. The stop test relies on this line
    // being absent from its events.
    Note("w.again");
    co_yield nullptr;
}

// Logs at the moment the awaited coroutine lets its waiter continue, which puts a frame number on
// the end of c.
Sequence WaitFor(Coroutine c) {
    co_yield c;
    Note("waiter");
}

TEST_F(CombinatorTest, InterruptibleEndingAtOnce) {
    auto ic = Globals::StartInterruptibleCoroutine(host, Globals::coNull());
    EXPECT_FALSE(ic->isRunning());
    EXPECT_TRUE(ic->handle().IsDone());
    EXPECT_TRUE(Globals::Wait(host, ic).IsDone()) << "the wait ends at its first step";
}

TEST_F(CombinatorTest, InterruptibleStopTakesEffectAfterTheEngineWait) {
    auto ic = Globals::StartInterruptibleCoroutine(host, WaitTwoSeconds());
    EXPECT_TRUE(ic->isRunning());
    Coroutine wait = Globals::Wait(host, ic);
    host->StartCoroutine(WaitFor(*ic));
    backend.Step(0.5f);
    // Stop comes at 0.5 s, in the middle of the 2 s wait. The wrapper is not stepped until that
    // wait is over, so the handle is still open at 1.5 s and finishes at 2 s.
    ic->Stop();
    EXPECT_TRUE(ic->isRunning()) << "nothing happens before the wrapper's next step";
    backend.RunFrames(2, 0.5f);
    EXPECT_FALSE(ic->handle().IsDone());
    backend.Step(0.5f);  // 2 s since the yield: the timer fires
    EXPECT_TRUE(ic->handle().IsDone());
    EXPECT_FALSE(ic->isRunning());
    // The wait created by Globals::Wait is given one more frame to notice that the flag has
    // dropped.
    backend.Step(0.5f);
    EXPECT_TRUE(wait.IsDone());
    EXPECT_EQ(Events(), (Lines{"w@0", "waiter@4"})) << "the wrapped sequence is not stepped again";
}

TEST_F(CombinatorTest, InterruptibleRunsToItsEndAndIgnoresNested) {
    struct Wrapped {
        static Sequence Run() {
            Note("a");
            // The wrapper passes over this sequence, so it costs one frame instead of five and b
            // is logged at frame 1.
            co_yield Frames("nested", 5);
            Note("b");
        }
    };
    auto ic = Globals::StartInterruptibleCoroutine(host, Wrapped::Run());
    backend.Step();
    EXPECT_FALSE(ic->isRunning());
    EXPECT_EQ(Events(), (Lines{"a@0", "b@1"}));
}

TEST_F(CombinatorTest, HidingTheHostKeepsTheFlags) {
    // The wait runs on a second object, so hiding the first one leaves the wait itself running.
    // What is tested is whether it ever sees the sequence as ended.
    auto* other = GameObject::Create("other")->AddComponent<Host>();
    auto ic = Globals::StartInterruptibleCoroutine(host, Frames("x", 100));
    Coroutine wait = Globals::Wait(other, ic);
    host->gameObject()->SetActive(false);
    // Three frames are far short of the 100 that the sequence would need, so it cannot have ended
    // by itself.
    backend.RunFrames(3);
    EXPECT_TRUE(ic->isRunning());
    EXPECT_FALSE(wait.IsDone()) << "a wait on another behaviour does not end";
}

}  // namespace
