/*
 * Owns the live scenes and replaces the active one by running a registered builder. LoadScene and
 * LoadSceneAsync only record a request; ProcessSceneChanges carries it out later, a plain load
 * before a background one. These and the immediate load all end in SwitchTo, which destroys the
 * old roots, installs an empty scene, runs the builder and then calls sceneLoaded. A switch leaves
 * the roots of the kept scene alone.
 */
#include "Scene.h"

#include <algorithm>
#include <map>

#include "Internal.h"
#include "Log.h"

namespace engine {

namespace {
struct SceneState {
    std::map<std::string, SceneBuilder> builders;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> kept;  // DontDestroyOnLoad objects
    // A second LoadScene before the change is applied overwrites the first, so the last request
    // wins.
    std::string pending;          // LoadScene target, applied at the frame's end
    struct AsyncLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
    };
    // Served strictly from the front: a load that may not activate yet holds up those queued
    // behind it.
    std::vector<AsyncLoad> async;
};
SceneState& State() {
    static SceneState* s = new SceneState();  // never destroyed: objects outlive static teardown
    return *s;
}

void DestroyRoots(Scene& s) {
    // Copy of the handles: callbacks may create or destroy other roots.
    std::vector<std::shared_ptr<ObjectHandle>> roots;
    for (auto& r : s.rootObjects()) roots.push_back(r->handle());
    // A root that an earlier callback already destroyed has a null target and is skipped.
    for (auto& h : roots)
        if (h->target) Object::DestroyImmediate(h->target);
}

void SwitchTo(const std::string& name) {
    auto& st = State();
    auto it = st.builders.find(name);
    if (it == st.builders.end()) return;
    SceneBuilder builder = it->second;  // a builder may register scenes itself
    if (st.active) {
        // The old scene is still the active one here, so teardown callbacks that ask for the
        // active scene get it.
        DestroyRoots(*st.active);
        st.active->isLoaded = false;
    }
    // Installed before the builder runs, because code that asks for the active scene during the
    // build must get the new one.
    st.active = std::make_unique<Scene>(name);
    detail::TreeChanged();
    builder(*st.active);
    if (SceneManager::sceneLoaded) SceneManager::sceneLoaded(*st.active);
}
}  // namespace

std::function<void(Scene&)> SceneManager::sceneLoaded;

Scene::Scene(std::string name) : _name(std::move(name)) {}

Scene::~Scene() {
    // Each root leaves the list before it dies, so a destructor that walks the roots does not meet
    // the object being destroyed.
    while (!_roots.empty()) {
        std::unique_ptr<GameObject> g = std::move(_roots.back());
        _roots.pop_back();
        g.reset();
    }
}

// Takes ownership. An index out of range appends: with three roots, 1 inserts in second place,
// while -1 or 7 adds at the end.
void Scene::AddRoot(std::unique_ptr<GameObject> go, int index) {
    if (!go) return;
    go->_scene = this;
    size_t at = index < 0 || static_cast<size_t>(index) > _roots.size() ? _roots.size() : static_cast<size_t>(index);
    _roots.insert(_roots.begin() + static_cast<long>(at), std::move(go));
    detail::TreeChanged();
}

// Hands ownership back to the caller; for an object that is not a root here it returns null and
// changes nothing.
std::unique_ptr<GameObject> Scene::RemoveRoot(GameObject* go) {
    for (auto it = _roots.begin(); it != _roots.end(); ++it)
        if (it->get() == go) {
            std::unique_ptr<GameObject> out = std::move(*it);
            _roots.erase(it);
            out->_scene = nullptr;
            detail::TreeChanged();
            return out;
        }
    return nullptr;
}

int Scene::RootIndex(const GameObject* go) const {
    for (size_t i = 0; i < _roots.size(); ++i)
        if (_roots[i].get() == go) return static_cast<int>(i);
    return -1;
}

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) {
    State().builders[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) { return State().builders.count(name) > 0; }

void SceneManager::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' cannot be loaded: it is not registered");
        return;
    }
    State().pending = name;
}

bool SceneManager::ChangePending() { return !State().pending.empty(); }

void SceneManager::LoadSceneImmediate(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' cannot be loaded: it is not registered");
        return;
    }
    SwitchTo(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' cannot be loaded: it is not registered");
        op->isDone = true;  // nothing to wait for
        return op;
    }
    State().async.push_back({name, op});
    return op;
}

Scene* SceneManager::GetActiveScene() {
    auto& st = State();
    // Code that runs before a scene was loaded gets an empty one instead of null.
    if (!st.active) st.active = std::make_unique<Scene>("Untitled");
    return st.active.get();
}

Scene* SceneManager::DontDestroyScene() {
    auto& st = State();
    if (!st.kept) st.kept = std::make_unique<Scene>("DontDestroyOnLoad");
    return st.kept.get();
}

namespace detail {

void ProcessSceneChanges() {
    auto& st = State();
    if (!st.pending.empty()) {
        std::string name;
        // Taken out before the switch, so a LoadScene called by the builder stays as a new request
        // for the next call.
        name.swap(st.pending);
        SwitchTo(name);
    }
    // A background load shows progress for one frame, then activates when allowed.
    if (!st.async.empty()) {
        auto load = st.async.front();
        // The first call lifts progress from 0 to 0.9; the switch comes in a later call at the
        // earliest.
        if (load.op->progress < 0.9f) {
            load.op->progress = 0.9f;
        } else if (load.op->allowSceneActivation) {
            // Erased before switching, with the copy used from here on, because the builder may
            // queue loads and change this vector.
            st.async.erase(st.async.begin());
            SwitchTo(load.name);
            load.op->progress = 1;
            load.op->isDone = true;
        }
    }
}

// Registered builders survive a reset; requests, both scenes and the sceneLoaded hook do not.
void ResetScenes() {
    auto& st = State();
    st.pending.clear();
    st.async.clear();
    if (st.active) DestroyRoots(*st.active);
    if (st.kept) DestroyRoots(*st.kept);
    st.active.reset();
    st.kept.reset();
    SceneManager::sceneLoaded = nullptr;
    TreeChanged();
}

// Lists the active scene before the kept one and creates neither. The pointers are not owning and
// go stale at the next switch or reset.
std::vector<Scene*> LiveScenes() {
    auto& st = State();
    std::vector<Scene*> v;
    if (st.active) v.push_back(st.active.get());
    if (st.kept) v.push_back(st.kept.get());
    return v;
}

}  // namespace detail
}  // namespace engine
