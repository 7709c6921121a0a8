#pragma once
// Engine-private state shared by the core's translation units (not for game code).
#include <memory>
#include <string>
#include <vector>

#include "Object.h"
#include "Sequence.h"

namespace engine { class Scene; }

namespace engine::detail {

// Clocks in double precision; Time's floats are published from these once per frame,
// so long sessions do not drift and timed waits compare exactly.
struct Clocks {
    static double game;
    static double unscaled;
    static double real;
    static double monotonic;
    static double fixedAccumulator;
};

// Bumped on every structural change of the object tree (objects or
// components added, removed or moved); the frame loop rebuilds its list of
// behaviours only when it changed.
extern unsigned long treeVersion;
inline void TreeChanged() { ++treeVersion; }

// Deferred destroys collected during the frame.
void QueueDestroy(Object* obj);

// Scene changes requested during the frame, applied at its end.
void ProcessSceneChanges();
// Engine::Reset(): every object of every scene destroyed, no scene active.
void ResetScenes();
// Roots of the scenes the frame loop walks (active scene, then the kept objects).
std::vector<Scene*> LiveScenes();

// Calls a lifecycle hook, logging (not propagating) an exception.
template <class F>
void Guarded(const char* what, const std::string& who, F&& f);

void LogHookError(const char* what, const std::string& who, const char* message);

template <class F>
void Guarded(const char* what, const std::string& who, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogHookError(what, who, e.what());
    } catch (...) {
        LogHookError(what, who, "unknown exception");
    }
}

}  // namespace engine::detail

namespace engine {

// One running sequence, owned by the scheduler; Coroutine handles share it.
struct CoroutineRecord {
    std::shared_ptr<ObjectHandle> owner;  // the behaviour that started it
    std::string name;
    std::vector<std::shared_ptr<Sequence>> stack;  // root first, innermost nested last
    bool done = false;
    bool stepping = false;  // inside MoveNext: frames must not be destroyed now
    int lastFrame = -1;     // frame in which it was last stepped
    Yield::Kind wait = Yield::Kind::None;
    double waitStart = 0;
    double waitSeconds = 0;
    Coroutine waitOn;
    std::shared_ptr<AsyncOperation> async;
    std::shared_ptr<CustomYieldInstruction> custom;

    Behaviour* ownerBehaviour() const;
};

class Scheduler {
public:
    static Scheduler& Get();

    Coroutine Start(Behaviour* owner, Sequence seq, std::string name);
    void Stop(const std::shared_ptr<CoroutineRecord>& r);
    void StopAllOf(const Behaviour* owner);
    void StopByName(const Behaviour* owner, const std::string& name);

    void ResumePass(int frame);
    void ResumeFixed();
    void ResumeEndOfFrame();

    float NextWakeDelay() const;
    std::vector<std::string> RunningNames() const;
    int RunningCount() const;
    void Clear();

private:
    void Step(const std::shared_ptr<CoroutineRecord>& r);
    void SetWait(const std::shared_ptr<CoroutineRecord>& r, const Yield& y);
    bool Ready(const std::shared_ptr<CoroutineRecord>& r);
    void Finish(CoroutineRecord& r);
    void Compact();

    std::vector<std::shared_ptr<CoroutineRecord>> _records;
    std::vector<std::shared_ptr<CoroutineRecord>> _endOfFrame;
    std::vector<std::shared_ptr<CoroutineRecord>> _fixed;
    bool _inPass = false;
};

}  // namespace engine
