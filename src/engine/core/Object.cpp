/*
 * Builds and tears down the object tree and sends the lifecycle hooks. Game objects own their
 * children and components by unique_ptr, and a root is owned by its scene; moving an object means
 * taking that pointer out with DetachFromParent and handing it to the new owner. The flags _awoken
 * and _enabledCalled are set before the hook they stand for, which keeps Awake to one call and
 * OnEnable and OnDisable in pairs even when a hook calls back in. Those hooks and OnDestroy run
 * through Guarded, so a throwing one does not stop the walk. Changes to the tree call TreeChanged,
 * which the frame loop relies on to notice them.
 */
#include "Object.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "Engine.h"
#include "Internal.h"
#include "Log.h"
#include "Scene.h"

namespace engine {

namespace detail {
unsigned long treeVersion = 1;
void LogHookError(const char* what, const std::string& who, const char* message) {
    Log::Error(std::string(what) + " of '" + who + "' threw: " + message);
}
}  // namespace detail

namespace {
int g_nextId = 1;

std::string OwnerName(const Component* c) { return c->gameObject() ? c->gameObject()->name : std::string(); }

template <class F>
void ForSubtree(GameObject* g, F fn) {
    // Parents come before children. The loop goes by index and reads the size again each time,
    // because a hook run by `fn` may add children and move the vector's storage.
    fn(g);
    for (size_t i = 0; i < g->children().size(); ++i) ForSubtree(g->children()[i].get(), fn);
}

// Teardown of one behaviour: its sequences end, then OnDisable/OnDestroy.
void DisableForTeardown(Behaviour* b) {
    Scheduler::Get().StopAllOf(b);
    // Only a behaviour that got OnEnable gets OnDisable. The flag drops before the call, so a
    // nested disable does not send it twice.
    if (b->_enabledCalled) {
        b->_enabledCalled = false;
        detail::Guarded("OnDisable", OwnerName(b), [&] { b->OnDisable(); });
    }
}
void DestroyCallback(Behaviour* b) {
    Scheduler::Get().StopAllOf(b);  // OnDisable may have started one
    // A behaviour that never woke, because its object was never active, gets no OnDestroy.
    if (b->_awoken) detail::Guarded("OnDestroy", OwnerName(b), [&] { b->OnDestroy(); });
}
void DisableAll(GameObject* g) {
    for (size_t i = 0; i < g->components().size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(g->components()[i].get())) DisableForTeardown(b);
}
void DestroyAll(GameObject* g) {
    for (size_t i = 0; i < g->components().size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(g->components()[i].get())) DestroyCallback(b);
}
// Run over a whole subtree before any of it is freed, so Refs read null while the destructors run.
void ClearHandles(GameObject* g) {
    g->handle()->target = nullptr;
    for (auto& c : g->components()) c->handle()->target = nullptr;
}
}  // namespace

// ---- Object -------------------------------------------------------------

Object::Object() : _id(g_nextId++), _handle(std::make_shared<ObjectHandle>()) { _handle->target = this; }

// The handle is shared and may outlive the object; holders then see a null target instead of a
// dangling pointer.
Object::~Object() {
    if (_handle) _handle->target = nullptr;
}

// Only marks and queues the object, which stays usable until the queue is processed. A second call
// for the same object does nothing.
void Object::Destroy(Object* obj) {
    if (!obj || obj->_destroyRequested || obj->_destroying) return;
    if (dynamic_cast<Transform*>(obj)) {
        Log::Error("A transform cannot be destroyed on its own; destroy its game object instead");
        return;
    }
    obj->_destroyRequested = true;
    detail::QueueDestroy(obj);
}

// For a game object the teardown goes in passes over the whole subtree: mark, OnDisable,
// OnDestroy, clear handles, free. Hooks can thus still reach other objects of the subtree, which
// would be gone if each object were finished in turn.
void Object::DestroyImmediate(Object* obj) {
    if (!obj || obj->_destroying) return;
    if (auto* g = dynamic_cast<GameObject*>(obj)) {
        bool wasActive = g->activeInHierarchy();
        // Marked before any hook runs: a nested DestroyImmediate on these objects then returns at
        // once, and PropagateActive sends them nothing more.
        ForSubtree(g, [](GameObject* o) {
            o->_destroyRequested = true;
            o->_destroying = true;
        });
        // A hidden subtree already had its OnDisable when it was hidden. Within an active one,
        // hidden children are passed over by their _enabledCalled flag.
        if (wasActive) ForSubtree(g, &DisableAll);
        ForSubtree(g, &DestroyAll);
        ForSubtree(g, &ClearHandles);
        // Ownership leaves the parent or scene list first, so the list has no entry for the object
        // while its destructor runs.
        std::unique_ptr<GameObject> owned = g->DetachFromParent();
        owned.reset();
        return;
    }
    auto* c = dynamic_cast<Component*>(obj);
    if (!c) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("A transform cannot be destroyed on its own; destroy its game object instead");
        return;
    }
    // Blocks a second destruction from inside the hooks below and stops SetEnabled from sending
    // further ones.
    c->_destroying = true;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        DisableForTeardown(b);
        DestroyCallback(b);
    }
    c->handle()->target = nullptr;
    if (GameObject* g = c->gameObject()) g->DestroyComponentNow(c);
}

void Object::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // The whole hierarchy is kept: a child cannot outlive its parent's scene.
    GameObject* root = obj;
    while (root->parentObject()) root = root->parentObject();
    root->_dontDestroyOnLoad = true;
    obj->_dontDestroyOnLoad = true;
    Scene* keep = SceneManager::DontDestroyScene();
    // A root already kept stays where it is, so its place among the kept roots does not change.
    if (root->_scene == keep) return;
    std::unique_ptr<GameObject> owned = root->DetachFromParent();
    if (owned) keep->AddRoot(std::move(owned));
}

// ---- Component / Behaviour ---------------------------------------------

Component::~Component() = default;

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

const std::string& Component::tag() const {
    // Static because the function returns a reference, which must stay valid when there is no game
    // object.
    static const std::string none = "Untagged";
    return _gameObject ? _gameObject->tag : none;
}

// Ends sequences still running on a behaviour that is freed without the usual teardown, so none is
// left with a dead owner.
Behaviour::~Behaviour() { Scheduler::Get().StopAllOf(this); }

bool Behaviour::isActiveAndEnabled() const { return _enabled && _gameObject && _gameObject->activeInHierarchy(); }

void Behaviour::SetEnabled(bool e) {
    if (_enabled == e) return;
    _enabled = e;
    // On a hidden object only the flag changes; PropagateActive reads it when the object is shown.
    if (!_gameObject || !_gameObject->activeInHierarchy() || _destroying) return;
    // Also reached from inside Awake, since _awoken is already set by then. Setting _enabledCalled
    // here keeps the code that called Awake from sending OnEnable again.
    if (e && _awoken && !_enabledCalled) {
        _enabledCalled = true;
        detail::Guarded("OnEnable", OwnerName(this), [&] { OnEnable(); });
    } else if (!e && _enabledCalled) {
        // Disabling does not end the sequences (only deactivation and destruction do).
        _enabledCalled = false;
        detail::Guarded("OnDisable", OwnerName(this), [&] { OnDisable(); });
    }
}

Coroutine Behaviour::StartCoroutine(Sequence seq) { return StartCoroutine(std::move(seq), std::string()); }

Coroutine Behaviour::StartCoroutine(Sequence seq, const std::string& name) {
    bool dying = _destroying || (_gameObject && _gameObject->IsBeingDestroyed());
    if (!_gameObject || !_gameObject->activeInHierarchy() || dying) {
        std::string n = !name.empty() ? name : seq.name;
        Log::Warning("Sequence '" + n + "' was not started: game object '" + OwnerName(this) + "' is " +
                     (dying ? "being destroyed" : "inactive"));
        // The caller gets a handle whose record is already done, not an empty one, so it need not
        // treat a refused start as a special case.
        auto rec = std::make_shared<CoroutineRecord>();
        rec->done = true;
        return Coroutine(rec);
    }
    return Scheduler::Get().Start(this, std::move(seq), name);
}

void Behaviour::StopCoroutine(const Coroutine& co) {
    auto& r = co.record();
    // A handle that is empty or belongs to another behaviour is ignored; a behaviour can stop only
    // its own sequences here.
    if (r && r->owner && r->owner->target == this) Scheduler::Get().Stop(r);
}

void Behaviour::StopCoroutine(const std::string& name) { Scheduler::Get().StopByName(this, name); }

void Behaviour::StopAllCoroutines() { Scheduler::Get().StopAllOf(this); }

// ---- GameObject ---------------------------------------------------------

GameObject::GameObject(std::string n) {
    name = std::move(n);
    auto t = std::make_unique<Transform>();
    t->_gameObject = this;
    _transform = t.get();
    // The transform is the first component and keeps that slot; the destructor depends on it.
    _components.push_back(std::move(t));
    // The scene takes ownership of `this`, so a game object must be made with new, as Create does,
    // and must not get a second owner.
    SceneManager::GetActiveScene()->AddRoot(std::unique_ptr<GameObject>(this));
}

GameObject::~GameObject() {
    // Children first, then components, each with its Ref handles cleared first.
    if (handle()) handle()->target = nullptr;
    // Each child is moved out and popped before it is freed, so its destructor does not run while
    // the vector still lists it.
    while (!_children.empty()) {
        std::unique_ptr<GameObject> c = std::move(_children.back());
        _children.pop_back();
        c.reset();
    }
    // Taken from the back, so the transform at index 0 goes last and other components' destructors
    // can still reach it.
    while (!_components.empty()) {
        std::unique_ptr<Component> c = std::move(_components.back());
        _components.pop_back();
        c->handle()->target = nullptr;
        c.reset();
    }
    _transform = nullptr;
    detail::TreeChanged();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    auto* g = new GameObject(name);
    // The object is already a root of the active scene here; without a usable parent it remains
    // one.
    if (parent && parent->gameObject()) g->SetParentObject(parent->gameObject());
    return g;
}

namespace {
// Depth first, parent before children. A hidden object hides its whole branch from the search,
// even if a child's own flag is on.
GameObject* FindByNameIn(GameObject* g, const std::string& name) {
    if (!g->activeInHierarchy()) return nullptr;
    if (g->name == name) return g;
    for (auto& c : g->children())
        if (auto* f = FindByNameIn(c.get(), name)) return f;
    return nullptr;
}
// The active scene comes first, so its objects win over kept ones of the same name. The comparison
// avoids searching one scene twice.
std::vector<Scene*> SearchedScenes() {
    std::vector<Scene*> v{SceneManager::GetActiveScene()};
    if (Scene* d = SceneManager::DontDestroyScene(); d != v[0]) v.push_back(d);
    return v;
}
template <class F>
void ForEachActive(GameObject* g, F& f) {
    if (!g->activeInHierarchy()) return;
    f(g);
    for (size_t i = 0; i < g->children().size(); ++i) ForEachActive(g->children()[i].get(), f);
}
}  // namespace

GameObject* GameObject::Find(const std::string& path) {
    if (path.empty()) return nullptr;
    if (path.find('/') == std::string::npos) {
        for (Scene* s : SearchedScenes())
            for (auto& r : s->rootObjects())
                if (auto* f = FindByNameIn(r.get(), path)) return f;
        return nullptr;
    }
    // "a/b/c": a root named a (a leading "/" is optional), then children by name.
    std::string rest = path[0] == '/' ? path.substr(1) : path;
    // "/ui/menu/ok" splits into the root name "ui" and the tail "menu/ok"; "ui/" leaves an empty
    // tail and means the root itself.
    std::string first = rest.substr(0, rest.find('/'));
    std::string tail = rest.size() > first.size() ? rest.substr(first.size() + 1) : std::string();
    for (Scene* s : SearchedScenes())
        for (auto& r : s->rootObjects()) {
            if (r->name != first) continue;
            Transform* t = tail.empty() ? r->transform() : r->transform()->Find(tail);
            // Transform::Find also passes through hidden children, so activity is tested on the
            // result, which covers its ancestors too. If it fails, the next root of the same name
            // is tried.
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
    return nullptr;
}

// Walks all active objects even though one is wanted; the result is the first in tree order,
// active scene before kept objects.
GameObject* GameObject::FindWithTag(const std::string& tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    auto f = [&](GameObject* g) {
        if (g->tag == tag) out.push_back(g);
    };
    for (Scene* s : SearchedScenes())
        for (size_t i = 0; i < s->rootObjects().size(); ++i) ForEachActive(s->rootObjects()[i].get(), f);
    return out;
}

// Computed by climbing to the root on each call, so there is no cached state to refresh after a
// move.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->_parent)
        if (!g->_activeSelf) return false;
    return true;
}

// Only roots hold a scene pointer; SetParentObject sets it to null for children, hence the climb.
Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->_parent) g = g->_parent;
    return g->_scene;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Hooks follow the effective state, not the object's own flag: hiding a child of a hidden
    // parent changes the flag and sends nothing.
    bool was = activeInHierarchy();
    _activeSelf = active;
    bool now = activeInHierarchy();
    if (was != now) PropagateActive(now);
    Engine::Get().MarkDirty();
}

void GameObject::PropagateActive(bool becameActive) {
    if (_destroying) return;
    // By index, since Awake or OnEnable may add components to this same object.
    for (size_t i = 0; i < _components.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(_components[i].get());
        if (!b || b->_destroying) continue;
        if (becameActive) {
            // The first activation wakes the behaviour; later ones send only OnEnable.
            if (!b->_awoken) {
                b->_awoken = true;
                detail::Guarded("Awake", name, [&] { b->Awake(); });
            }
            // Awake may have deactivated the object again.
            if (b->enabled() && !b->_enabledCalled && activeInHierarchy()) {
                b->_enabledCalled = true;
                detail::Guarded("OnEnable", name, [&] { b->OnEnable(); });
            }
        } else {
            // Hiding an object ends its sequences: they are never resumed.
            Scheduler::Get().StopAllOf(b);
            if (b->_enabledCalled) {
                b->_enabledCalled = false;
                detail::Guarded("OnDisable", name, [&] { b->OnDisable(); });
            }
        }
    }
    for (size_t i = 0; i < _children.size(); ++i) {
        GameObject* c = _children[i].get();
        // A child with its own flag off was hidden before and remains so. The second test catches
        // a hook that flipped the state meanwhile: if OnEnable hid this object again, the nested
        // call has already dealt with the children, and telling them they became active would be
        // wrong.
        if (c->_activeSelf && c->activeInHierarchy() == becameActive) c->PropagateActive(becameActive);
    }
}

Component* GameObject::AddComponentRaw(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->_gameObject = this;
    _components.push_back(std::move(c));
    detail::TreeChanged();
    // Comes after the owner and the list entry are set and before Awake, so OnAttach can already
    // use the game object.
    raw->OnAttach();
    auto* b = dynamic_cast<Behaviour*>(raw);
    // On a hidden object Awake waits for the first activation, in PropagateActive.
    if (b && activeInHierarchy() && !_destroying) {
        b->_awoken = true;
        detail::Guarded("Awake", name, [&] { b->Awake(); });
        // Awake may have disabled, hidden or destroyed the behaviour, or already caused OnEnable,
        // so each is checked again.
        if (b->enabled() && !b->_enabledCalled && activeInHierarchy() && !b->_destroying) {
            b->_enabledCalled = true;
            detail::Guarded("OnEnable", name, [&] { b->OnEnable(); });
        }
    }
    Engine::Get().MarkDirty();
    return raw;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
    Transform* old = _transform;
    t->_gameObject = this;
    // Position, rotation and scale carry over, so the object does not jump when its transform type
    // changes.
    if (old) t->CopyFrom(*old);
    Transform* raw = t.get();
    for (auto& c : _components)
        if (c.get() == old) {
            // The new transform takes over the old one's slot, which keeps it first in the list.
            std::unique_ptr<Component> gone = std::move(c);
            c = std::move(t);
            // Refs to the old transform now read null, like any destroyed component.
            gone->handle()->target = nullptr;
            gone.reset();
            break;
        }
    // `t` is still set only when no old transform was found in the list, as the move above empties
    // it.
    if (t) _components.insert(_components.begin(), std::move(t));
    _transform = raw;
    detail::TreeChanged();
    raw->OnAttach();
}

void GameObject::SetParentObject(GameObject* parent, int index) {
    // Without a parent on either side, _scene tells a real root from an object held by no scene;
    // the latter goes on and is placed.
    if (parent == _parent && (parent || _scene)) {
        if (index >= 0) _transform->SetSiblingIndex(index);
        return;
    }
    // Without this test the branch would own itself and be cut off from every scene.
    for (GameObject* p = parent; p; p = p->_parent)
        if (p == this) {
            Log::Error("Cannot make '" + name + "' a child of its own descendant '" + parent->name + "'");
            return;
        }
    bool was = activeInHierarchy();
    // Read before detaching, because a child finds its scene only through its parents. An object
    // moved to the top level thus stays in its scene.
    Scene* home = scene();
    std::unique_ptr<GameObject> self = DetachFromParent();
    // No list owned the object, so there is no ownership to pass on.
    if (!self) return;
    if (parent) {
        auto& v = parent->_children;
        // A negative or too large index appends: with 3 children, both -1 and 7 give 3.
        size_t at = index < 0 || static_cast<size_t>(index) > v.size() ? v.size() : static_cast<size_t>(index);
        _parent = parent;
        _scene = nullptr;
        v.insert(v.begin() + static_cast<long>(at), std::move(self));
    } else {
        (home ? home : SceneManager::GetActiveScene())->AddRoot(std::move(self), index);
    }
    detail::TreeChanged();
    // Moving under a hidden parent hides the object as SetActive(false) would, with the same hooks
    // and ended sequences; moving out shows it again.
    bool now = activeInHierarchy();
    if (was != now) PropagateActive(now);
    Engine::Get().MarkDirty();
}

// The caller receives ownership and must store it: dropping the result destroys the object. Null
// means that no parent or scene held it.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    std::unique_ptr<GameObject> out;
    if (_parent) {
        auto& v = _parent->_children;
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->get() == this) {
                // Moved out before the erase, which would otherwise destroy the object along with
                // its entry.
                out = std::move(*it);
                v.erase(it);
                break;
            }
        _parent = nullptr;
    } else if (_scene) {
        out = _scene->RemoveRoot(this);
    }
    detail::TreeChanged();
    return out;
}

void GameObject::SetChildIndex(GameObject* child, int index) {
    auto it = std::find_if(_children.begin(), _children.end(), [&](auto& c) { return c.get() == child; });
    if (it == _children.end()) return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    _children.erase(it);
    // The index counts after removal: moving A in A, B, C to 2 leaves B, C and gives B, C, A. A
    // negative index means first here, whereas SetParentObject appends.
    size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), _children.size());
    _children.insert(_children.begin() + static_cast<long>(at), std::move(owned));
    detail::TreeChanged();
}

void GameObject::DestroyComponentNow(Component* c) {
    for (auto it = _components.begin(); it != _components.end(); ++it)
        if (it->get() == c) {
            // Taken off the list before it is freed, so its destructor sees the game object
            // without it.
            std::unique_ptr<Component> gone = std::move(*it);
            _components.erase(it);
            detail::TreeChanged();
            gone.reset();
            Engine::Get().MarkDirty();
            return;
        }
}

// ---- Transform ----------------------------------------------------------

Transform* Transform::parent() const {
    GameObject* p = _gameObject ? _gameObject->parentObject() : nullptr;
    return p ? p->transform() : nullptr;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (!_gameObject) return;
    // The world pose has to be read before the move, as afterwards it would be computed through
    // the new parent.
    Vector3 pos = position();
    Quaternion rot = rotation();
    Vector3 scale = lossyScale();
    _gameObject->SetParentObject(p ? p->gameObject() : nullptr);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        Vector3 ps = parent() ? parent()->lossyScale() : Vector3(1);
        // Local scale is world scale over the parent's, per axis: 3 under a parent of 2 gives 1.5.
        // An axis with parent scale 0 keeps the world value instead of dividing by zero.
        for (int i = 0; i < 3; ++i) localScale[i] = ps[i] != 0 ? scale[i] / ps[i] : scale[i];
    }
}

int Transform::childCount() const { return static_cast<int>(_gameObject->children().size()); }

Transform* Transform::GetChild(int index) const {
    auto& v = _gameObject->children();
    if (index < 0 || static_cast<size_t>(index) >= v.size()) return nullptr;
    return v[static_cast<size_t>(index)]->transform();
}

// Each part is matched against direct children only, hidden ones included. The first child of that
// name is taken with no way back: if it lacks the next part the result is null, even when a later
// sibling of the same name has it.
Transform* Transform::Find(const std::string& path) const {
    const Transform* t = this;
    size_t start = 0;
    while (t && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (auto& c : t->_gameObject->children())
            if (c->name == part) {
                next = c->transform();
                break;
            }
        t = next;
        if (slash == std::string::npos) break;
        // For "a/b" the first part is "a" and the search resumes at 2, just after the slash.
        start = slash + 1;
    }
    return const_cast<Transform*>(t == this ? nullptr : t);
}

int Transform::GetSiblingIndex() const {
    GameObject* g = _gameObject;
    if (GameObject* p = g->parentObject()) {
        auto& v = p->children();
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i].get() == g) return static_cast<int>(i);
        return 0;
    }
    return g->_scene ? g->_scene->RootIndex(g) : 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* g = _gameObject;
    if (GameObject* p = g->parentObject()) {
        p->SetChildIndex(g, index);
    } else if (Scene* s = g->_scene) {
        std::unique_ptr<GameObject> self = s->RemoveRoot(g);
        // Counted after the removal, so `n` is the append position and the largest valid index.
        int n = static_cast<int>(s->rootObjects().size());
        s->AddRoot(std::move(self), std::clamp(index, 0, n));
    }
    detail::TreeChanged();
    Engine::Get().MarkDirty();
}

// The index is far beyond a realistic number of siblings; both branches of SetSiblingIndex cut it
// down to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Applied to a point, this scales first, then rotates, then translates; another order would let
// the scale stretch the offset.
static Matrix4 LocalMatrix(const Transform& t) {
    Matrix4 m = glm::translate(Matrix4(1.0f), t.localPosition);
    m *= glm::mat4_cast(t.localRotation);
    return glm::scale(m, t.localScale);
}

Matrix4 Transform::localToWorldMatrix() const {
    Matrix4 m = LocalMatrix(*this);
    // Ancestors multiply from the left. A child at x = 1 under a parent at x = 10 with scale 2
    // lands at 10 + 2 * 1 = 12.
    for (Transform* p = parent(); p; p = p->parent()) m = LocalMatrix(*p) * m;
    return m;
}

// The fourth column is where the matrix sends the local origin.
Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

void Transform::SetPosition(Vector3 world) {
    Transform* p = parent();
    // The reverse of position(): world x = 12 under that parent gives (12 - 10) / 2 = 1. The
    // parent's matrix needs an inverse, so no axis of its scale may be 0.
    localPosition = p ? Vector3(glm::inverse(p->localToWorldMatrix()) * Vector4(world, 1)) : world;
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation;
    for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation * q;
    return q;
}

void Transform::SetRotation(Quaternion world) {
    Transform* p = parent();
    // Cancels the parent's world rotation, so that rotation() multiplies back to `world`.
    localRotation = p ? glm::inverse(p->rotation()) * world : world;
}

// A per-axis product that leaves rotations out, so it is only approximate when a rotated object
// sits under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale;
    for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale;
    return s;
}

Vector3 Transform::TransformPoint(Vector3 local) const { return Vector3(localToWorldMatrix() * Vector4(local, 1)); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(world, 1));
}

// Axis directions use the rotation only; scale, even a negative one, does not affect them.
Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }
Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }

Vector3 Transform::localEulerAngles() const {
    Vector3 e = glm::degrees(glm::eulerAngles(localRotation));
    for (int i = 0; i < 3; ++i) {
        // fmod keeps the sign, so a negative angle needs a full turn added: -90 becomes 270.
        e[i] = std::fmod(e[i], 360.0f);
        if (e[i] < 0) e[i] += 360.0f;
        // Rounding noise around zero would otherwise show as a full turn: -0.00001 becomes nearly
        // 360 above and is set to 0 here.
        if (std::fabs(e[i] - 360.0f) < 1e-4f || std::fabs(e[i]) < 1e-4f) e[i] = 0;
    }
    return e;
}

// glm builds the quaternion from radians and turns about x first, then y, then z.
void Transform::SetLocalEulerAngles(Vector3 degrees) { localRotation = Quaternion(glm::radians(degrees)); }

// Copies the local pose alone; the owning game object is set by the caller.
void Transform::CopyFrom(const Transform& other) {
    localPosition = other.localPosition;
    localRotation = other.localRotation;
    localScale = other.localScale;
}

}  // namespace engine
