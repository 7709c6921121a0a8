/*
 * Passes static calls on to the single LoadRoot. Loads and fades create it on demand, while
 * FadeCompleted and the pause switch use it only if it exists. The list of load-finished
 * subscribers lives here and not on the loader, whose own event is relayed into it through
 * RaiseLoadFinished.
 */
#include "toolkit/LoadGlobals.h"

#include "engine/core/Log.h"
#include "toolkit/Globals.h"
#include "toolkit/LoadEvent.h"
#include "toolkit/LoadRoot.h"
#include "toolkit/LoadingScreen.h"

namespace Nolvarine {

namespace {
LoadEvent& Finished() {
    // Built on first use, so subscribing works before a loader exists.
    static LoadEvent e;
    return e;
}
}  // namespace

void LoadGlobals::LoadScene(std::string name, bool fade) { LoadRoot::instance()->LoadScene(std::move(name), fade, nullptr); }

void LoadGlobals::LoadScene(std::string name, LoadingScreen* loadingScreen) {
    LoadRoot::instance()->LoadScene(std::move(name), false, loadingScreen);
}

void LoadGlobals::LoadScene(std::string name, std::string loadingScreenPrefabName) {
    engine::Template t = Globals::LoadPrefab(loadingScreenPrefabName);
    engine::GameObject* go = t ? engine::Instantiate(t) : nullptr;
    LoadingScreen* screen = go ? go->GetComponentInChildren<LoadingScreen>(true) : nullptr;
    if (!screen) {
        engine::Log::Error("Loading screen '" + loadingScreenPrefabName + "' not found: loading '" + name + "' without it");
        // The template was instantiated but holds no LoadingScreen, so the copy is removed here;
        // nothing later would know of it.
        if (go) engine::Object::Destroy(go);
    } else {
        // Kept hidden because the load may have to queue behind an earlier one; the loader shows
        // the screen when its turn comes.
        go->SetActive(false);
    }
    LoadScene(std::move(name), screen);
}

void LoadGlobals::LoadSceneAsync(std::string name, std::string tempSceneName) {
    LoadRoot::instance()->LoadSceneAsync(std::move(name), std::move(tempSceneName));
}

void LoadGlobals::FadeOut(float time) {
    LoadRoot* r = LoadRoot::instance();
    // LoadRootKeeper may have switched the loader's object off after the last load, so it is woken
    // before the fade starts.
    r->gameObject()->SetActive(true);
    r->FadeOut(time, engine::Color{0, 0, 0, 1});
}

void LoadGlobals::FadeIn(float time) {
    LoadRoot* r = LoadRoot::instance();
    r->gameObject()->SetActive(true);
    r->FadeIn(time);
}

void LoadGlobals::Flash(float time, engine::Color color, int count) {
    LoadRoot* r = LoadRoot::instance();
    r->gameObject()->SetActive(true);
    r->Flash(time, color, count);
}

// hasInstance is asked first, so that a mere query doesn't create the loader.
bool LoadGlobals::FadeCompleted() { return !LoadRoot::hasInstance() || LoadRoot::instance()->FadeCompleted(); }

void LoadGlobals::SetPauseLoadSceneFadeIn(bool pause) {
    // With no loader the request is dropped, not remembered for one made later.
    if (LoadRoot::hasInstance()) LoadRoot::instance()->pause = pause;
}

int LoadGlobals::AddLoadFinished(std::function<void()> callback) { return Finished().Add(std::move(callback)); }
void LoadGlobals::RemoveLoadFinished(int id) { Finished().Remove(id); }
void LoadGlobals::RaiseLoadFinished() { Finished().Raise(); }
void LoadGlobals::ResetForTests() { Finished().Clear(); }

}  // namespace Nolvarine
