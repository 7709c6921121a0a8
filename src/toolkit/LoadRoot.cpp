/*
 * Runs scene loads one after another as sequences on an object that outlives scene changes. Each
 * request starts its sequence at once, and that sequence waits for the handle of the request
 * before it, mutes input, covers the picture, changes the scene, uncovers it and ends in Finish.
 * `currentLoadScene` holds the newest handle, `_serial` tells which request that is and
 * `_waitingLoads` counts those still queued. LoadRootKeeper reads this state to decide when the
 * object can be switched off.
 */
#include "toolkit/LoadRoot.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "toolkit/Input.h"
#include "toolkit/LoadGlobals.h"
#include "toolkit/LoadingScreen.h"

namespace Nolvarine {

// Deactivates the loader's object once a load has ended and none waits. A
// component of its own, because the fade switches itself off when done and
// a sequence must not deactivate the object it runs on.
class LoadRootKeeper : public engine::Behaviour {
public:
    void LateUpdate() override {
        auto* root = GetComponent<LoadRoot>();
        if (!root || !root->_deactivatePending) return;
        // Cleared even if another load is queued or running, because that load's own Finish sets
        // it again.
        root->_deactivatePending = false;
        if (!root->waitingForLoadScene() && root->currentLoadScene.IsDone()) gameObject()->SetActive(false);
    }
};

engine::Ref<LoadRoot> LoadRoot::_instance;

bool LoadRoot::hasInstance() { return _instance.get() != nullptr; }

LoadRoot* LoadRoot::instance() {
    if (LoadRoot* r = _instance.get()) return r;
    auto* go = engine::GameObject::Create("LoadRoot");
    auto* root = go->AddComponent<LoadRoot>();
    go->AddComponent<LoadRootKeeper>();
    auto* cam = go->AddComponent<engine::Camera>();
    // With nothing cleared and an empty culling mask, this camera leaves the picture below it
    // intact. Its depth is the base for a loading screen's camera, which coLoadScene puts at 91.
    cam->clearFlags = engine::CameraClearFlags::Nothing;
    cam->cullingMask = 0;
    cam->depth = 90;
    root->OnLoadFinishedEvent.Add(&LoadGlobals::RaiseLoadFinished);
    engine::Object::DontDestroyOnLoad(go);
    _instance = root;
    return root;
}

float LoadRoot::ComputeProgress(float realProgress, float currentTime, float forceEndTime) {
    // Zero means no minimum time and would otherwise be a divisor. With a minimum of 4 seconds, a
    // real progress of 0.9 shows as 0.25 after 1 second and as 0.9 from 3.6 seconds on.
    if (forceEndTime == 0) return realProgress;
    return std::min(realProgress, currentTime / forceEndTime);
}

void LoadRoot::LoadScene(std::string name, bool fade, LoadingScreen* loadingScreen) {
    gameObject()->SetActive(true);
    const int serial = ++_serial;
    // The old handle is taken before it is overwritten; this chain is what keeps loads in order.
    engine::Coroutine previous = currentLoadScene;
    currentLoadScene = StartCoroutine(
        coLoadScene(previous, std::move(name), fade, engine::Ref<LoadingScreen>(loadingScreen), serial));
}

void LoadRoot::LoadSceneAsync(std::string name, std::string tempSceneName) {
    gameObject()->SetActive(true);
    const int serial = ++_serial;
    engine::Coroutine previous = currentLoadScene;
    currentLoadScene = StartCoroutine(coLoadSceneAsync(previous, std::move(name), std::move(tempSceneName), serial));
}

void LoadRoot::Begin() {
    // Matches the increment at the top of both load sequences: from here the load counts as
    // running, no longer as waiting.
    --_waitingLoads;
    Input::SetEnabled(false);
}

void LoadRoot::Finish(int serial) {
    Input::SetEnabled(true);
    // A subscriber may request another load right here. That raises `_serial`, so the test below
    // fails and the new handle is kept.
    OnLoadFinishedEvent.Raise();
    // Only the newest load's handle is forgotten: an older load ending must
    // not make a later one look finished to the loads queued behind it.
    if (serial == _serial) currentLoadScene = engine::Coroutine();
    _deactivatePending = true;
}

engine::Sequence LoadRoot::coLoadScene(engine::Coroutine previous, std::string name, bool fade,
                                       engine::Ref<LoadingScreen> loadingScreen, int serial) {
    ++_waitingLoads;
    if (previous.valid() && !previous.IsDone()) {
        co_yield previous;
    } else {
        co_yield nullptr;
    }
    Begin();
    // Noted now because the screen may be destroyed during a later yield; the reference itself is
    // looked up again after each wait.
    const bool hadScreen = loadingScreen.get() != nullptr;
    // A given screen overrides `fade`: its own standardFadeOut decides whether the black fade runs
    // first.
    if ((fade && !hadScreen) || (hadScreen && loadingScreen->standardFadeOut)) {
        FadeOut(loadSceneFadeTime, engine::Color{0, 0, 0, 1});
        while (!FadeCompleted()) co_yield nullptr;
    }
    // Taken after the standard fade, so minTime covers the screen's own fade-out and the load but
    // not the black fade. The asynchronous load starts its clock before any fade.
    const float noted = engine::Time::realtimeSinceStartup;
    if (LoadingScreen* ls = loadingScreen.get()) {
        engine::GameObject* go = ls->gameObject();
        if (auto* cam = go->GetComponentInChildren<engine::Camera>(true)) cam->depth = GetComponent<engine::Camera>()->depth + 1;
        if (auto* canvas = go->GetComponent<engine::Canvas>()) canvas->sortingOrder = kSortingOrder + 1;
        go->SetActive(true);
        engine::Object::DontDestroyOnLoad(go);
        engine::Sequence fadeOut = ls->coOnFadeOut(loadSceneFadeTime);
        co_yield std::move(fadeOut);
    }
    // The change takes effect at the end of this frame.
    engine::SceneManager::LoadScene(name);
    co_yield nullptr;
    // Input returns as soon as the new scene is in, while the screen or fade may still cover it;
    // the asynchronous load leaves it muted until Finish.
    Input::SetEnabled(true);
    bool fadeInAfter = fade && !hadScreen;
    if (hadScreen) {
        float minTime = loadingScreen ? loadingScreen->minTime : 0;
        while (loadingScreen && engine::Time::realtimeSinceStartup < noted + minTime) co_yield nullptr;
        if (LoadingScreen* ls = loadingScreen.get()) {
            fadeInAfter = ls->standardFadeIn;
            engine::Sequence fadeIn = ls->coOnFadeIn(loadSceneFadeTime);
            bool more = true;
            // Stepped by hand so that `pause` can hold the fade between two steps. What the
            // sequence yields is not looked at: each step takes one frame.
            while (more) {
                if (!pause) more = fadeIn.MoveNext();
                if (more) co_yield nullptr;
            }
        }
        if (LoadingScreen* ls = loadingScreen.get()) engine::Object::Destroy(ls->gameObject());
        co_yield nullptr;
    }
    if (fadeInAfter) {
        FadeIn(loadSceneFadeTime);
        while (!FadeCompleted()) co_yield nullptr;
    } else {
        co_yield nullptr;
    }
    Finish(serial);
}

engine::Sequence LoadRoot::coLoadSceneAsync(engine::Coroutine previous, std::string name, std::string tempSceneName,
                                            int serial) {
    ++_waitingLoads;
    if (previous.valid() && !previous.IsDone()) {
        co_yield previous;
    } else {
        co_yield nullptr;
    }
    Begin();
    const float noted = engine::Time::realtimeSinceStartup;
    // The engine keeps one scene at a time: the temporary scene replaces the
    // current one, and its loading screen is kept across the change to the
    // target, then removed in place of unloading the temporary scene.
    engine::SceneManager::LoadScene(tempSceneName);
    co_yield nullptr;
    // Looked up only after the yield, when the temporary scene has replaced the old one; it may
    // have no screen, hence the checks from here on.
    engine::Ref<LoadingScreen> screen = LoadingScreen::instance();
    if (screen && !screen->standardFadeOut) {
        engine::Sequence fadeOut = screen->coOnFadeOut(loadSceneFadeTime);
        co_yield std::move(fadeOut);
    } else {
        FadeOut(loadSceneFadeTime, engine::Color{0, 0, 0, 1});
        while (!FadeCompleted()) co_yield nullptr;
    }
    if (screen) {
        if (auto* canvas = screen->gameObject()->GetComponent<engine::Canvas>()) canvas->sortingOrder = kSortingOrder + 1;
        engine::Object::DontDestroyOnLoad(screen->gameObject());
    }
    engine::Resources::UnloadUnusedAssets();
    // If black was used to cover the change, it is lifted now, without waiting, so the loading
    // screen shows while the target loads.
    if (!screen || screen->standardFadeOut) FadeIn(loadSceneFadeTime);
    std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::LoadSceneAsync(name);
    const float minTime = screen ? screen->minTime : 0;
    while (!op->isDone) {
        if (screen) screen->UpdateProgress(ComputeProgress(op->progress, engine::Time::realtimeSinceStartup - noted, minTime));
        co_yield nullptr;
    }
    // Holds a quick load until the minimum has passed: started at 5 with a minimum of 2 and loaded
    // at 6, it goes on until 7, with the shown progress capped at 0.5 when the load ends.
    while (engine::Time::realtimeSinceStartup < noted + minTime) {
        if (screen) screen->UpdateProgress(ComputeProgress(op->progress, engine::Time::realtimeSinceStartup - noted, minTime));
        co_yield nullptr;
    }
    // The time cap has reached 1 by now, so this last update reports the real progress even if
    // neither loop ran.
    if (screen) screen->UpdateProgress(ComputeProgress(op->progress, engine::Time::realtimeSinceStartup - noted, minTime));
    while (pause) co_yield nullptr;
    // Not waited for, so Finish can run while this fade is still going. Without a screen the
    // fade-in was already started before the load.
    if (screen && screen->standardFadeIn) FadeIn(loadSceneFadeTime);
    if (screen) engine::Object::Destroy(screen->gameObject());
    engine::Resources::UnloadUnusedAssets();
    Finish(serial);
}

}  // namespace Nolvarine
