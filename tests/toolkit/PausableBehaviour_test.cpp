// A host stepping its own sequences: timing, pause with its sounds, children,
// waits, names, stops and disabling.
#include "ToolkitFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "toolkit/PausableBehaviour.h"

using namespace engine;
using namespace Nolvarine;
using namespace toolkittest;

namespace {

using Notes = std::vector<std::string>;
using Rec = PausableBehaviour::CoroutinePtr;

// Tests a behaviour that keeps its own list of coroutine records and steps them once per frame,
// apart from the engine's coroutines. Pauser supplies small sequences that write notes such as
// "a1@1", a tag plus the frame number, and the tests compare the whole list of notes to prove both
// order and timing. Starting a sequence runs its first step at once, and what is left unfinished
// joins the list. Pausing, stopping, disabling or a parent's end then decides whether a record
// gets another turn.
struct Pauser : PausableBehaviour {
    Pauser();
    Sequence coCount(std::string tag, int n);
    Sequence coParent(int childSteps, int ownSteps);
    Sequence coWaitOn(std::string tag, std::shared_ptr<PausableBehaviour::YieldObject> wait);
    Rec child;
};

Pauser::Pauser() {
    // Ties a name to a method so that StartCoroutine can be called with a string and an argument
    // list. coWaitOn is not registered and is started directly.
    RegisterCoroutine("coCount", &Pauser::coCount);
    RegisterCoroutine("coParent", &Pauser::coParent);
}

// With n = 4 this notes a0 in the starting step, a1 to a3 in the next three frames and a.end in
// the fourth. The tag is taken by value because a coroutine outlives the call that made it, and a
// reference could dangle after the first yield.
Sequence Pauser::coCount(std::string tag, int n) {
    for (int i = 0; i < n; ++i) {
        Note(tag + std::to_string(i));
        co_yield nullptr;
    }
    Note(tag + ".end");
}

// Starts a child in its first step, then takes `ownSteps` more frames.
Sequence Pauser::coParent(int childSteps, int ownSteps) {
    // Works because this line runs inside a step, when the running record is on the coroutine
    // stack and can become the parent. The child takes its first step right here, so c0 is noted
    // before p0.
    child = StartChildCoroutine(coCount("c", childSteps));
    for (int i = 0; i < ownSteps; ++i) {
        Note("p" + std::to_string(i));
        co_yield engine::WaitForSeconds(99);  // an engine wait: not honoured, stepped next frame
    }
    Note("p.end");
}

Sequence Pauser::coWaitOn(std::string tag, std::shared_ptr<PausableBehaviour::YieldObject> wait) {
    Note(tag + ".wait");
    // The coroutine holds its own shared pointer, so the wait object lives as long as the sequence
    // that waits on it.
    co_yield wait;
    Note(tag + ".go");
}

Sequence EndsAtOnce() {
    Note("once");
    // Makes this function a coroutine although it never yields.
    co_return;
}

class PausableBehaviourTest : public ToolkitTest {
protected:
    void SetUp() override {
        // Goes first because it resets the engine. The host has to be created on the fresh one.
        ToolkitTest::SetUp();
        p = GameObject::Create("pauser")->AddComponent<Pauser>();
        // The notes count from here, so sequences started before the first Frames call are stamped
        // @0.
        BaseFrame() = Time::frameCount;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) backend.Step(0.1f);
    }
    Pauser* p = nullptr;
};

TEST_F(PausableBehaviourTest, StepsOncePerFrameAndPausesAsAGroup) {
    // An empty sequence gives no record at all, unlike one that ends in its first step, which
    // returns a record already marked over.
    EXPECT_EQ(p->StartCoroutine(Sequence()), nullptr);
    Rec once = p->StartCoroutine(EndsAtOnce());
    ASSERT_NE(once, nullptr);
    EXPECT_TRUE(once->isOver());
    EXPECT_TRUE(p->coroutines.empty()) << "ended in its first step: never listed";

    Rec a = p->StartCoroutine(p->coCount("a", 4));
    EXPECT_EQ(p->coroutines.size(), 1u);
    Frames(2);
    p->Pause(true);
    Frames(3);
    p->Pause(false);
    Frames(3);
    // Frames 3 to 5 pass while paused and leave no notes. The sequence picks up at a3 in frame 6,
    // with no steps lost or made up.
    EXPECT_EQ(Events(), (Notes{"once@0", "a0@0", "a1@1", "a2@2", "a3@6", "a.end@7"}));
    EXPECT_TRUE(a->isOver());
    EXPECT_TRUE(p->coroutines.empty());
}

TEST_F(PausableBehaviourTest, PauseHoldsTheObjectsSoundsAndResumesOnlyThoseThatPlayed) {
    AudioSource* playing = p->gameObject()->AddComponent<AudioSource>();
    AudioSource* idle = p->gameObject()->AddComponent<AudioSource>();
    playing->clip = idle->clip = AudioClip::Create("hum", 44100 * 10, 1, 44100);
    playing->loop = true;
    // Both sources were added after the host was enabled, so it has to be switched off and on to
    // find them.
    p->SetEnabled(false);
    p->SetEnabled(true);  // the sources are gathered when enabled
    ASSERT_TRUE(p->thisSources.has_value());
    ASSERT_EQ(p->thisSources->size(), 2u);
    playing->Play();
    Frames(2);
    float at = playing->time();
    p->Pause(true);
    EXPECT_FALSE(playing->isPlaying());
    EXPECT_TRUE((*p->thisSources)[0].isPaused);
    // The flag marks sources that Pause itself halted. The idle one is unmarked, which is how
    // resuming knows to leave it silent.
    EXPECT_FALSE((*p->thisSources)[1].isPaused);
    // Half a second passes while paused, ten times the tolerance below, so a playhead that kept
    // running would show.
    Frames(5);
    p->Pause(false);
    EXPECT_TRUE(playing->isPlaying());
    EXPECT_NEAR(playing->time(), at, 0.05f) << "resumes where it stopped";
    EXPECT_FALSE(idle->isPlaying()) << "a silent source stays silent";

    Pauser* bare = GameObject::Create("bare")->AddComponent<Pauser>();
    // A host without sources holds no list, and Pause must still set its flag.
    EXPECT_FALSE(bare->thisSources.has_value());
    bare->Pause(true);
    EXPECT_TRUE(bare->isPaused_);
}

TEST_F(PausableBehaviourTest, ChildrenEndWithTheirParent) {
    // The parent is looked up on the coroutine stack, which is empty outside a step. The throw
    // comes before the sequence runs, so it leaves no note.
    EXPECT_THROW(p->StartChildCoroutine(p->coCount("x", 1)), std::out_of_range) << "outside a step";
    EXPECT_TRUE(Events().empty()) << "nothing ran";

    // The child has 10 steps and the parent 2, so nothing but the parent's end can stop the child
    // this early.
    Rec parent = p->StartCoroutine(p->coParent(10, 2));
    ASSERT_NE(p->child, nullptr);
    EXPECT_EQ(p->child->parent, parent);
    EXPECT_TRUE(PausableBehaviour::coroutineStack().empty());
    Frames(6);
    // The child is listed first (appended during its parent's first step). The parent ends
    // in frame 2; the child notices at its next turn and is never stepped again.
    EXPECT_EQ(Events(), (Notes{"c0@0", "p0@0", "c1@1", "p1@1", "c2@2", "p.end@2"}));
    EXPECT_TRUE(p->child->isOver());
    EXPECT_TRUE(p->coroutines.empty());
}

TEST_F(PausableBehaviourTest, WaitsOnYieldObjects) {
    // Started first, so it has its turn before the waiters and they see its end in the same frame.
    // A record is itself a yield object, which lets coWaitOn take it directly.
    Rec slow = p->StartCoroutine(p->coCount("s", 3));
    auto secs = std::make_shared<PausableBehaviour::WaitForSeconds>(0.25f);
    p->StartCoroutine(p->coWaitOn("t", secs));
    p->StartCoroutine(p->coWaitOn("r", slow));
    p->StartCoroutine(p->coWaitOn("all", std::make_shared<PausableBehaviour::WaitForAll>(std::vector<Rec>{slow})));
    // An empty group is over from the start, yet yielding it still costs one frame: none.go comes
    // @1, not @0.
    p->StartCoroutine(p->coWaitOn("none", std::make_shared<PausableBehaviour::WaitForAll>(std::vector<Rec>{})));
    Frames(5);
    // Game clock 0.3 > 0.25 after three frames of 0.1; the record waits are over after s's
    // last step in frame 3, and are seen in that frame by the records after it.
    EXPECT_EQ(Events(), (Notes{"s0@0", "t.wait@0", "r.wait@0", "all.wait@0", "none.wait@0", "s1@1", "none.go@1",
                               "s2@2", "s.end@3", "t.go@3", "r.go@3", "all.go@3"}));
}

TEST_F(PausableBehaviourTest, NamesAndStops) {
    {
        LogCapture log;
        EXPECT_EQ(p->StartCoroutine("coMissing"), nullptr);
        EXPECT_TRUE(log.Contains("Unknown coroutine coMissing"));
        EXPECT_EQ(p->StartCoroutine("coCount", {std::string("bad")}), nullptr) << "wrong arguments";
    }
    Rec named = p->StartCoroutine("coCount", {std::string("n"), 5});
    ASSERT_NE(named, nullptr);
    // The name is stored on the record. Sequences started directly have none, so stopping nullopt
    // below picks exactly those.
    EXPECT_EQ(named->name, std::optional<std::string>("coCount"));
    Rec unnamed = p->StartCoroutine(p->coCount("u", 5));
    Frames(1);
    p->StopCoroutine("CoCount");  // case-sensitive: nothing
    EXPECT_EQ(p->coroutines.size(), 2u);
    p->StopCoroutine("coCount");
    EXPECT_TRUE(named->isOver());
    // Stopping by name marks the record over and takes it off the list at once, whereas disabling
    // the host leaves it listed until its next turn.
    EXPECT_EQ(p->coroutines, std::vector<Rec>{unnamed});
    p->StopCoroutine(std::nullopt);  // the unnamed ones
    EXPECT_TRUE(unnamed->isOver());
    Frames(2);
    EXPECT_EQ(Events(), (Notes{"n0@0", "u0@0", "n1@1", "u1@1"}));

    // Dropped without being marked over: a waiter on it keeps waiting.
    Events().clear();
    Rec dropped = p->StartCoroutine(p->coCount("d", 5));
    Rec waiter = p->StartCoroutine(p->coWaitOn("w", dropped));
    p->StopAllCoroutines();
    EXPECT_TRUE(p->coroutines.empty());
    EXPECT_FALSE(dropped->isOver());
    // StopAllCoroutines took the waiter off the list too. It is put back by hand to get turns
    // again, and since the dropped record never becomes over, it waits on without a w.go.
    p->coroutines.push_back(waiter);
    Frames(3);
    EXPECT_EQ(Events(), (Notes{"d0@3", "w.wait@3"}));
    EXPECT_EQ(p->coroutines, std::vector<Rec>{waiter});
}

TEST_F(PausableBehaviourTest, DisablingEndsEverySequence) {
    Rec a = p->StartCoroutine(p->coCount("a", 5));
    Frames(1);
    p->SetEnabled(false);
    EXPECT_TRUE(a->isOver());
    EXPECT_EQ(p->coroutines.size(), 1u) << "kept until its next turn";
    Frames(2);
    p->SetEnabled(true);
    // The ended record is cleared from the list once the host takes turns again.
    Frames(2);
    EXPECT_TRUE(p->coroutines.empty());
    EXPECT_EQ(Events(), (Notes{"a0@0", "a1@1"}));
    // A fresh one runs on the re-enabled host.
    p->StartCoroutine(p->coCount("b", 1));
    Frames(1);
    // The frames so far are 1 + 2 + 2 = 5, so b0 is noted @5 and b.end one frame later.
    EXPECT_EQ(Events().back(), "b.end@6");
}

}  // namespace
