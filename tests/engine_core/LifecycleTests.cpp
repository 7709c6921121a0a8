// Object lifecycle and the object tree.
#include "EngineFixture.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

using namespace engine;
using namespace enginetest;

namespace {

using Lines = std::vector<std::string>;

// Steps a headless engine frame by frame and compares the hooks that Recorder notes with the exact
// order expected. The notes go to the shared Events() list, which the fixture empties together
// with the engine around each test; clearing it inside a test marks where the compared stretch
// begins. Objects are held by raw pointer while they are known to live, and by Ref where the test
// must see them go, since a Ref reads as null after destruction.
class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, CreatedActiveWakesAtOnceAndStartsBeforeFirstUpdate) {
    auto* a = GameObject::Create("a");
    a->AddComponent<Recorder>();
    // Awake and OnEnable have already run inside AddComponent, before any frame. Start waits for
    // the first Step and is not repeated in the second.
    EXPECT_EQ(Events(), (Lines{"a.Awake", "a.OnEnable"}));
    Events().clear();
    backend.Step();
    backend.Step();
    EXPECT_EQ(Events(), (Lines{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveUntilFirstActivation) {
    // Both ways of being inactive: an inactive parent, and the object itself.
    for (bool viaParent : {true, false}) {
        Events().clear();
        auto* parent = GameObject::Create("p");
        auto* a = GameObject::Create("a", parent->transform());
        GameObject* switched = viaParent ? parent : a;
        // The switch must go off before the Recorder is added, because adding it to an active
        // object would run Awake at once.
        switched->SetActive(false);
        a->AddComponent<Recorder>();
        backend.Step();
        EXPECT_TRUE(Events().empty()) << viaParent;
        switched->SetActive(true);
        EXPECT_EQ(Events(), (Lines{"a.Awake", "a.OnEnable"}));
        backend.Step();
        EXPECT_EQ(Events(), (Lines{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
        // Destroying the parent takes the child along in both variants. The OnDisable and
        // OnDestroy notes this leaves behind are dropped by the clear at the top of the loop.
        Object::DestroyImmediate(parent);
    }
}

// Adds a Recorder to a new object from inside Update.
struct Spawner : Behaviour {
    int frames = 0;
    void Update() override {
        // The post-increment limits this to the first Update, so one object is spawned however
        // many frames run.
        if (frames++ == 0) GameObject::Create("late")->AddComponent<Recorder>();
    }
};

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateStartsNextFrame) {
    GameObject::Create("s")->AddComponent<Spawner>();
    backend.Step();
    EXPECT_EQ(Events(), (Lines{"late.Awake", "late.OnEnable"}));
    backend.Step();
    EXPECT_EQ(Events(), (Lines{"late.Awake", "late.OnEnable", "late.Start", "late.Update", "late.LateUpdate"}));
}

// Destroys `victim` during its first Update.
struct Killer : Behaviour {
    Ref<GameObject> victim;
    void Update() override {
        // The victim is empty until the test assigns it, so earlier frames only leave the note.
        // Once the victim is gone the Ref tests false and Destroy is not asked for again.
        if (victim) Object::Destroy(victim);
        Note("killer.Update");
    }
};

TEST_F(LifecycleTest, DestroyMidFrameTakesEffectAtFrameEnd) {
    GameObject::Create("k")->AddComponent<Killer>();
    auto* v = GameObject::Create("v");
    v->AddComponent<Recorder>();
    auto* child = GameObject::Create("c", v->transform());
    child->AddComponent<Recorder>();
    Ref<GameObject> refV = v;
    Ref<Recorder> refChild = child->GetComponent<Recorder>();
    // This frame uses up the Start calls, so the list compared below holds only the frame in which
    // the destroy is requested.
    backend.Step();
    GameObject::Find("k")->GetComponent<Killer>()->victim = v;
    Events().clear();
    backend.Step();  // the killer acts now: the victims still update in this frame
    // Destroy is only a request: the victim and its child still get Update and LateUpdate. At the
    // end of the frame both OnDisable calls come before the first OnDestroy, parent before child
    // each time.
    EXPECT_EQ(Events(), (Lines{"killer.Update", "v.Update", "c.Update", "v.LateUpdate", "c.LateUpdate",
                               "v.OnDisable", "c.OnDisable", "v.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(refV);
    EXPECT_EQ(refChild.get(), nullptr);
    EXPECT_EQ(GameObject::Find("v"), nullptr);
}

TEST_F(LifecycleTest, DestroyImmediateAndComponentDestroy) {
    auto* a = GameObject::Create("a");
    Ref<Recorder> first = a->AddComponent<Recorder>();
    Ref<Host> second = a->AddComponent<Host>();
    backend.Step();
    Events().clear();
    // Between the request and the end of the frame the two views differ: GetComponent no longer
    // returns the component, while a Ref to it still holds and its hooks still run.
    Object::Destroy(first);
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr) << "a requested destroy hides the component";
    EXPECT_TRUE(first);
    backend.Step();
    EXPECT_EQ(Events(), (Lines{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(first);
    EXPECT_TRUE(second) << "only that component goes";
    Ref<GameObject> ra = a;
    Object::DestroyImmediate(a);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(second);
    Object::Destroy(nullptr);  // harmless
}

TEST_F(LifecycleTest, NeverActivatedObjectGetsNoCallbacksOnDestroy) {
    auto* a = GameObject::Create("a");
    a->SetActive(false);
    a->AddComponent<Recorder>();
    // Awake never ran on this component, so there is nothing for OnDisable or OnDestroy to pair
    // with and both are skipped.
    Object::DestroyImmediate(a);
    EXPECT_TRUE(Events().empty());
}

TEST_F(LifecycleTest, DeactivateAndDisable) {
    auto* p = GameObject::Create("p");
    auto* a = GameObject::Create("a", p->transform());
    auto* r = a->AddComponent<Recorder>();
    backend.Step();
    Events().clear();

    p->SetActive(false);
    backend.Step();
    p->SetActive(true);
    EXPECT_EQ(Events(), (Lines{"a.OnDisable", "a.OnEnable"})) << "no Update while hidden, no second Awake";

    Events().clear();
    // Disabling the component alone gives the same OnDisable and OnEnable pair as hiding its
    // parent. The frame after re-enabling goes straight to Update, since Start has already run
    // once.
    r->SetEnabled(false);
    backend.Step();
    r->SetEnabled(true);
    backend.Step();
    EXPECT_EQ(Events(), (Lines{"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"}));
    EXPECT_TRUE(r->isActiveAndEnabled());
}

struct Thrower : Behaviour {
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, ExceptionInHookIsLoggedAndFrameGoesOn) {
    LogCapture log;
    // The throwing object is created first, so the Recorder's Update shows that the pass carries
    // on after an exception.
    GameObject::Create("t")->AddComponent<Thrower>();
    GameObject::Create("r")->AddComponent<Recorder>();
    backend.Step();
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_NE(std::find(Events().begin(), Events().end(), "r.Update"), Events().end());
}

TEST_F(LifecycleTest, RefsAndIds) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
    Ref<Transform> ta = a->transform();
    // A Ref to a derived type converts to a Ref to its base and still follows the same object, so
    // it empties when a is destroyed.
    Ref<Object> asObject = Ref<GameObject>(a);
    EXPECT_EQ(ta->gameObject(), a);
    Object::DestroyImmediate(a);
    EXPECT_EQ(ta, nullptr);
    EXPECT_FALSE(asObject);
    Ref<GameObject> empty;
    EXPECT_FALSE(empty);
}

TEST_F(LifecycleTest, TreeNavigationAndReparenting) {
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", root->transform());
    auto* b = GameObject::Create("b", a->transform());
    auto* c = GameObject::Create("c", root->transform());
    // A path is followed from the root object, while a bare name also finds an object deep in the
    // tree.
    EXPECT_EQ(GameObject::Find("root/a/b"), b);
    EXPECT_EQ(GameObject::Find("b"), b);
    EXPECT_EQ(root->transform()->Find("a/b"), b->transform());
    EXPECT_EQ(root->transform()->Find("a/x"), nullptr);
    EXPECT_EQ(c->transform()->GetSiblingIndex(), 1);
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(root->transform()->GetChild(0), c->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);

    LogCapture log;
    // b lies below root, so this would close a loop. The call leaves root without a parent and
    // logs one line.
    root->transform()->SetParent(b->transform());  // a cycle: refused
    EXPECT_EQ(root->parentObject(), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);

    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("b"), nullptr) << "inactive objects are not found";
    // The search begins with the object itself, so root's own transform is the answer whatever the
    // state of its children.
    EXPECT_EQ(root->GetComponentInChildren<Transform>(), root->transform());

    root->transform()->localPosition = {10, 0, 0};
    c->transform()->localPosition = {1, 2, 0};
    EXPECT_EQ(c->transform()->position(), Vector3(11, 2, 0));
    // With true the world position is kept: the parent's (10,0,0) plus the local (1,2,0) is
    // (11,2,0), which becomes the local position once there is no parent.
    c->transform()->SetParent(nullptr, true);
    EXPECT_EQ(c->transform()->localPosition, Vector3(11, 2, 0));
    EXPECT_EQ(c->scene(), SceneManager::GetActiveScene());
}

TEST_F(LifecycleTest, MovingUnderInactiveParentDeactivates) {
    auto* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    auto* a = GameObject::Create("a");
    a->AddComponent<Recorder>();
    Events().clear();
    // The move alone runs OnDisable, although SetActive was never called on a itself.
    a->transform()->SetParent(hidden->transform());
    EXPECT_EQ(Events(), (Lines{"a.OnDisable"}));
    EXPECT_FALSE(a->activeInHierarchy());
}

}  // namespace

namespace {
using namespace engine;
using namespace enginetest;

// Tries to start an endless sequence from its own OnDestroy. Because Forever never finishes by
// itself, one accepted by mistake would still show up in RunningSequenceCount.
struct LateStarter : Behaviour {
    Coroutine started;
    static Sequence Forever() {
        while (true) co_yield nullptr;
    }
    void OnDestroy() override { started = StartCoroutine(Forever()); }
};

TEST_F(EngineTest, NoSequenceStartsOnADyingObject) {
    LogCapture log;
    auto* g = GameObject::Create("dying");
    // Only the component is destroyed, so its object is still active and the refusal must come
    // from the dying behaviour, not from an inactive object.
    Object::DestroyImmediate(g->AddComponent<LateStarter>());
    EXPECT_EQ(Engine::Get().RunningSequenceCount(), 0);
    EXPECT_TRUE(log.Contains("being destroyed"));
}
}  // namespace
