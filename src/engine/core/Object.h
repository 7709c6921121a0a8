#pragma once
// The object tree: GameObject owns its components and children; Ref<T> is the
// weak handle used for every cross-object link (reads null once the target is
// destroyed, never dangles).
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Math.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Sequence;
class Coroutine;

// Control block shared by an object and every Ref to it.
struct ObjectHandle {
    class Object* target = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;
    int GetInstanceID() const { return _id; }
    const std::shared_ptr<ObjectHandle>& handle() const { return _handle; }
    // True once Destroy() was called on it (it still exists until the end of the frame).
    bool IsDestroyRequested() const { return _destroyRequested; }
    // True while its OnDisable/OnDestroy teardown runs.
    bool IsBeingDestroyed() const { return _destroying; }

    // Deferred: takes effect at the end of the frame. Accepts a GameObject or a
    // Component (only that component goes; a Transform is refused). Until then
    // the object lives on (it still updates), but GetComponent skips a
    // component whose destroy was requested.
    static void Destroy(Object* obj);
    // At once: OnDisable (if it was enabled and active), then OnDestroy (if it
    // ever woke) for the whole subtree, parents first; then every Ref reads null.
    static void DestroyImmediate(Object* obj);
    // Keeps the object's whole hierarchy (its root) across scene changes.
    static void DontDestroyOnLoad(GameObject* obj);

protected:
    friend class Engine;
    friend class GameObject;
    bool _destroyRequested = false;
    bool _destroying = false;  // teardown callbacks running; guards re-entrant destroys

private:
    int _id;
    std::shared_ptr<ObjectHandle> _handle;
};

// Weak handle: null after its target is destroyed. Copyable, cheap.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : _h(p ? static_cast<const Object*>(p)->handle() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : _h(o.raw_handle()) {}

    T* get() const { return _h && _h->target ? static_cast<T*>(_h->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    const std::shared_ptr<ObjectHandle>& raw_handle() const { return _h; }

private:
    std::shared_ptr<ObjectHandle> _h;
};

class Component : public Object {
public:
    ~Component() override;
    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    const std::string& tag() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

protected:
    friend class GameObject;
    friend class Engine;
    // Called by the owner right after construction, before Awake.
    virtual void OnAttach() {}
    GameObject* _gameObject = nullptr;
};

// A component with a lifecycle, an enabled switch and sequences.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const;

    // Runs the first step inside this call; returns a handle others may wait on.
    // On an inactive (or dying) object nothing starts: one log line and a
    // handle that is already done.
    Coroutine StartCoroutine(Sequence seq);
    Coroutine StartCoroutine(Sequence seq, const std::string& name);  // stoppable by name
    void StopCoroutine(const Coroutine& co);
    void StopCoroutine(const std::string& name);
    void StopAllCoroutines();

    // Lifecycle (see Engine for the frame order).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The program is about to end (a window closed, a quit signal): the last
    // moment to keep what must survive it.
    virtual void OnApplicationQuit() {}

    // Engine bookkeeping (public for the engine's loop only).
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable delivered and OnDisable not yet
    int _runningSequences = 0;    // records owned by the scheduler for this behaviour

private:
    bool _enabled = true;
};

// Position, rotation and scale relative to the parent. The hierarchy itself
// lives on GameObject; Transform forwards to it for the familiar calls.
class Transform : public Component {
public:
    Vector3 localPosition{0, 0, 0};
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 localScale{1, 1, 1};

    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = false);
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(const std::string& pathOrName) const;  // "a/b/c" relative path
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    Matrix4 localToWorldMatrix() const;
    Vector3 position() const;  // world
    void SetPosition(Vector3 world);
    Quaternion rotation() const;  // world
    void SetRotation(Quaternion world);
    Vector3 lossyScale() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    Vector3 localEulerAngles() const;  // degrees
    void SetLocalEulerAngles(Vector3 degrees);

    // Used by GameObject when another Transform kind (RectTransform) replaces this one.
    virtual void CopyFrom(const Transform& other);
};

// Always create objects on the heap (`new GameObject(...)` or Create): the
// scene (or the parent) takes ownership inside the constructor.
class GameObject : public Object {
public:
    // Creates an active object as a root of the active scene (a default scene
    // is made when none is loaded); Create() then moves it under `parent`.
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    // Searches the active scene (active objects only) by name or "a/b" path.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    Transform* transform() const { return _transform; }
    std::string tag = "Untagged";
    int layer = 0;

    void SetActive(bool active);
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    Scene* scene() const;

    // Adding a Transform subclass (RectTransform) replaces the plain transform.
    template <class T> T* AddComponent();
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }
    GameObject* parentObject() const { return _parent; }

    // Engine internals (public so the loop and the backends can walk the tree).
    Component* AddComponentRaw(std::unique_ptr<Component> c);
    void ReplaceTransform(std::unique_ptr<Transform> t);
    void SetParentObject(GameObject* parent, int index = -1);
    std::unique_ptr<GameObject> DetachFromParent();
    void DestroyComponentNow(Component* c);
    void SetChildIndex(GameObject* child, int index);  // reorders a direct child
    bool _dontDestroyOnLoad = false;
    Scene* _scene = nullptr;

private:
    void PropagateActive(bool becameActive);
    bool _activeSelf = true;
    Transform* _transform = nullptr;
    GameObject* _parent = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;
};

// ---- template implementations ------------------------------------------

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    if constexpr (std::is_base_of_v<Transform, T>) {
        if (auto* existing = dynamic_cast<T*>(_transform)) return existing;
        auto t = std::make_unique<T>();
        T* raw = t.get();
        ReplaceTransform(std::move(t));
        return raw;
    } else {
        return static_cast<T*>(AddComponentRaw(std::make_unique<T>()));
    }
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : _components)
        if (auto* p = dynamic_cast<T*>(c.get())) if (!p->IsDestroyRequested()) return p;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
        if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* p = GetComponent<T>()) return p;
    for (auto& ch : _children)
        if (auto* p = ch->GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (auto* p : GetComponents<T>()) out.push_back(p);
    for (auto& ch : _children) {
        auto sub = ch->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->_parent)
        if (auto* p = g->GetComponent<T>()) return p;
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return _gameObject->GetComponentInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent() const { return _gameObject->GetComponentInParent<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const { return _gameObject->GetComponentsInChildren<T>(inc); }

}  // namespace engine
