/*
 * Runs the frame loop: Frame advances the clocks, then calls behaviours, sequences, system hooks
 * and the backend in a fixed order, and finishes with deferred destroys and scene changes. The
 * phases share one cached list of behaviour handles, rebuilt when the tree version moves, and
 * check each handle again just before calling it. Work that must not happen in the middle of a
 * phase is queued, through Post for the start of the next frame or QueueDestroy for the end of
 * this one. Callbacks go through detail::Guarded with a label naming the phase.
 */
#include "Engine.h"

#include <algorithm>
#include <cmath>

#include "Internal.h"
#include "Log.h"
#include "Scene.h"
#include "Time.h"

namespace engine {

int Screen::width = 1080;
int Screen::height = 1920;
float Screen::dpi = 420;
int Screen::sleepTimeout = -2;  // -2: the system setting, -1: never sleep
bool Screen::fullScreen = true;

int Application::targetFrameRate = -1;
std::string Application::persistentDataPath;
bool Application::noDataFolder = false;
std::string Application::contentPath;
bool Application::isFocused = true;
bool Application::isMobilePlatform = false;
std::string Application::platform = "Linux";
std::string Application::version = "1.0";
bool Application::quitRequested = false;
std::function<void(const std::string&)> Application::openUrlHandler;

void Application::Quit() { quitRequested = true; }

void Application::OpenURL(const std::string& url) {
    if (openUrlHandler)
        openUrlHandler(url);
    else
        Log::Info("OpenURL: " + url);
}

std::function<void(const std::string&)> Application::openFileHandler;
std::function<void()> Application::pickFileHandler;

void Application::OpenFile(const std::string& path) {
    if (openFileHandler)
        openFileHandler(path);
    else
        Log::Info("No use for the file " + path);
}

namespace {
// The frame loop's list of behaviours in tree order, rebuilt only when the
// tree changed. Phases hold their own reference, so a rebuild in the middle
// of a phase does not disturb it; each entry is re-checked before each call.
struct BehaviourList {
    unsigned long version = 0;
    std::shared_ptr<const std::vector<std::shared_ptr<ObjectHandle>>> items;
};
// Allocated once and never freed, so it stays usable while other statics are being torn down.
BehaviourList& List() {
    static BehaviourList* l = new BehaviourList();
    return *l;
}

// Depth first: an object's own behaviours come before those of its children, which sets the call
// order in each phase. Only Behaviours are admitted, and the static_casts on handle targets below
// rely on that.
void Collect(GameObject* g, std::vector<std::shared_ptr<ObjectHandle>>& out) {
    for (auto& c : g->components())
        if (dynamic_cast<Behaviour*>(c.get())) out.push_back(c->handle());
    for (auto& ch : g->children()) Collect(ch.get(), out);
}

std::shared_ptr<const std::vector<std::shared_ptr<ObjectHandle>>> Behaviours() {
    auto& l = List();
    if (!l.items || l.version != detail::treeVersion) {
        auto v = std::make_shared<std::vector<std::shared_ptr<ObjectHandle>>>();
        for (Scene* s : detail::LiveScenes())
            for (auto& r : s->rootObjects()) Collect(r.get(), *v);
        l.items = std::move(v);
        l.version = detail::treeVersion;
    }
    return l.items;
}

// Each check is made right before the call because an earlier callback in the same phase may have
// destroyed or disabled a later behaviour. Behaviours added during the phase are not in the held
// list.
template <class F>
void ForStarted(const char* what, F call) {
    auto list = Behaviours();
    for (auto& h : *list) {
        auto* b = static_cast<Behaviour*>(h->target);
        if (!b || !b->_started || b->IsBeingDestroyed() || !b->isActiveAndEnabled()) continue;
        detail::Guarded(what, b->gameObject()->name, [&] { call(b); });
    }
}

// Marks a behaviour started before calling Start, so Start is not entered a second time even if it
// fails. One created by another's Start is not in this list: it starts next frame, and gets no
// Update before then.
void RunStarts() {
    auto list = Behaviours();
    for (auto& h : *list) {
        auto* b = static_cast<Behaviour*>(h->target);
        if (!b || b->_started || !b->_awoken || b->IsBeingDestroyed() || !b->isActiveAndEnabled()) continue;
        b->_started = true;
        detail::Guarded("Start", b->gameObject()->name, [&] { b->Start(); });
    }
}

struct PendingDestroys {
    std::vector<std::shared_ptr<ObjectHandle>> items;
};
PendingDestroys& Pending() {
    static PendingDestroys* p = new PendingDestroys();
    return *p;
}

void RunDestroys() {
    // Destroys requested by OnDestroy are handled in the same frame; the bound
    // stops a pathological chain that keeps asking for more.
    for (int round = 0; round < 8 && !Pending().items.empty(); ++round) {
        // Destroying may queue more objects, so the batch is swapped out first and the shared list
        // can grow while this one is walked. What is left after eight rounds waits for the next
        // frame.
        std::vector<std::shared_ptr<ObjectHandle>> batch;
        batch.swap(Pending().items);
        // The target may already be gone, for example when the same object was queued twice.
        for (auto& h : batch)
            if (h->target) Object::DestroyImmediate(h->target);
    }
}

// With a 0.02 s step this allows 20 s of game time in one frame.
constexpr int kMaxFixedStepsPerFrame = 1000;
}  // namespace

void detail::QueueDestroy(Object* obj) { Pending().items.push_back(obj->handle()); }

Engine& Engine::Get() {
    static Engine* e = new Engine();  // never destroyed: objects may call back during static teardown
    return *e;
}

// A 3 s gap with no planned sleep steps 0.25 s; after a planned 2.9 s sleep the limit is 3.15, so
// all 3 s count. An infinite plan, as when waiting for input, counts as 0, so the stall limit
// still applies.
double Engine::StepOf(double elapsed, double plannedSleep) {
    if (!std::isfinite(elapsed) || elapsed < 0) return 0;
    if (!std::isfinite(plannedSleep) || plannedSleep < 0) plannedSleep = 0;
    return std::min(elapsed, plannedSleep + kLongestStall);
}

void Engine::Frame(float realDelta, double monotonicDelta) {
    if (!std::isfinite(realDelta) || realDelta < 0) realDelta = 0;
    // Also covers the default of -1, meaning the caller gave no separate monotonic time.
    if (!std::isfinite(monotonicDelta) || monotonicDelta < 0) monotonicDelta = realDelta;
    using detail::Clocks;
    // A zero, negative or non-finite scale freezes game time and with it the fixed steps, while
    // the unscaled, real and monotonic clocks go on.
    float scale = std::isfinite(Time::timeScale) && Time::timeScale > 0 ? Time::timeScale : 0;
    double gameDelta = static_cast<double>(realDelta) * scale;
    Time::frameCount++;
    Clocks::game += gameDelta;
    Clocks::unscaled += realDelta;
    Clocks::real += realDelta;
    Clocks::monotonic += monotonicDelta;
    Time::deltaTime = static_cast<float>(gameDelta);
    Time::unscaledDeltaTime = realDelta;
    Time::time = static_cast<float>(Clocks::game);
    Time::unscaledTime = static_cast<float>(Clocks::unscaled);
    Time::realtimeSinceStartup = static_cast<float>(Clocks::real);
    Time::timeAsDouble = Clocks::game;
    Time::realtimeSinceStartupAsDouble = Clocks::real;
    Time::monotonic = Clocks::monotonic;

    if (_backend) _backend->PollInput();
    if (!_posted.empty()) {
        std::vector<std::function<void()>> posted;
        posted.swap(_posted);  // what these post runs next frame
        for (auto& fn : posted) detail::Guarded("Posted", "", [&] { fn(); });
    }

    // Fixed steps on game time.
    Clocks::fixedAccumulator += gameDelta;
    // A step of zero or less would never drain the accumulator, so 0.02 stands in.
    double fixedDt = Time::fixedDeltaTime > 0 ? Time::fixedDeltaTime : 0.02;
    int steps = 0;
    // The small tolerance keeps rounding from pushing a due step into the next frame. With 0.05 s
    // gathered and a 0.02 s step, two steps run and about 0.01 s carries over.
    while (Clocks::fixedAccumulator + 1e-9 >= fixedDt && steps < kMaxFixedStepsPerFrame) {
        Clocks::fixedAccumulator -= fixedDt;
        Time::fixedTime += static_cast<float>(fixedDt);
        ForStarted("FixedUpdate", [](Behaviour* b) { b->FixedUpdate(); });
        Scheduler::Get().ResumeFixed();
        ++steps;
    }
    if (steps == kMaxFixedStepsPerFrame) Clocks::fixedAccumulator = 0;  // a huge jump is not replayed

    // Comes after the fixed steps, so a new behaviour gets its first Update in the frame it starts
    // but its first FixedUpdate no sooner than the next frame.
    RunStarts();
    ForStarted("Update", [](Behaviour* b) { b->Update(); });
    Scheduler::Get().ResumePass(Time::frameCount);
    ForStarted("LateUpdate", [](Behaviour* b) { b->LateUpdate(); });

    std::vector<System> systems = _systems;  // a hook may add or remove hooks
    for (auto& s : systems) detail::Guarded("System", std::to_string(s.id), [&] { s.fn(); });

    if (_backend) _backend->Render();
    Scheduler::Get().ResumeEndOfFrame();
    // Runs after rendering, so an object whose destruction was queued this frame can still be
    // drawn in it.
    RunDestroys();
    detail::ProcessSceneChanges();
}

void Engine::Post(std::function<void()> fn) {
    if (!fn) return;
    _posted.push_back(std::move(fn));
    _dirty = true;
    NextChangeIn(0);  // the loop must not sleep past it, even on a still screen
}

// Ids count up and are not restarted by Reset, so an id kept from before a Reset cannot remove a
// newer hook.
int Engine::AddSystem(std::function<void()> fn) {
    int id = _nextSystem++;
    _systems.push_back({id, std::move(fn)});
    return id;
}

// A hook removed by another hook still runs once more in that frame, since Frame walks a copy.
void Engine::RemoveSystem(int id) {
    std::erase_if(_systems, [id](const System& s) { return s.id == id; });
}

void Engine::SetFocus(bool focused) {
    // Set before the callbacks so that they read the new state. Unlike the frame phases, this also
    // reaches behaviours whose Start has not run yet.
    Application::isFocused = focused;
    auto list = Behaviours();
    for (auto& h : *list) {
        auto* b = static_cast<Behaviour*>(h->target);
        if (!b || !b->isActiveAndEnabled()) continue;
        detail::Guarded("OnApplicationFocus", b->gameObject()->name, [&] { b->OnApplicationFocus(focused); });
    }
    MarkDirty();
}

void Engine::SetPaused(bool paused) {
    auto list = Behaviours();
    for (auto& h : *list) {
        auto* b = static_cast<Behaviour*>(h->target);
        if (!b || !b->isActiveAndEnabled()) continue;
        detail::Guarded("OnApplicationPause", b->gameObject()->name, [&] { b->OnApplicationPause(paused); });
    }
    MarkDirty();
}

void Engine::Quitting() {
    auto list = Behaviours();
    for (auto& h : *list) {
        auto* b = static_cast<Behaviour*>(h->target);
        if (!b || !b->isActiveAndEnabled()) continue;
        detail::Guarded("OnApplicationQuit", b->gameObject()->name, [&] { b->OnApplicationQuit(); });
    }
}

float Engine::NextWakeDelay() const { return _posted.empty() ? Scheduler::Get().NextWakeDelay() : 0.0f; }

std::vector<std::string> Engine::RunningSequenceNames() const { return Scheduler::Get().RunningNames(); }

int Engine::RunningSequenceCount() const { return Scheduler::Get().RunningCount(); }

// Sequences stop before the scenes go, so none resumes on a half-removed tree. The destroy queue,
// hooks and posted work are emptied after the teardown, because its callbacks may add to them. The
// backend and the Application handlers stay set.
void Engine::Reset() {
    Scheduler::Get().Clear();
    detail::ResetScenes();
    Pending().items.clear();
    Scheduler::Get().Clear();  // sequences started by teardown callbacks
    _systems.clear();
    _posted.clear();
    List() = BehaviourList();
    Time::Reset();
    Application::quitRequested = false;
    Application::isFocused = true;
    _dirty = true;
    _nextChange = {};
}

}  // namespace engine
