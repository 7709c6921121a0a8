/*
 * Turns raw pointer input into calls on the handler components of UI objects. The Route calls
 * refresh the canvas layout, find the topmost target under the point, walk up its parents to an
 * object with the wanted handler and run that object's handlers. One process-wide Routing record
 * holds press, hover and click state per pointer id, plus the selection. Negative ids are hovering
 * pointers such as the mouse (-1), whose record outlives a release; a finger's record is made by
 * its press and dropped on release or cancel.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <exception>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/KeyScope.h"
#include "engine/ui/Selectable.h"

namespace engine {

float EventSystem::pixelDragThreshold = 10;
bool EventSystem::traceUi = false;

std::string EventSystem::PathOf(const GameObject* go) {
    std::string path;
    for (const GameObject* g = go; g; g = g->parentObject()) path = g->name + (path.empty() ? "" : "/" + path);
    return path;
}

namespace {

struct PointerState {
    PointerEventData data;
    bool pressed = false;
    // Far enough back that a first click, at time 0 or later, does not count as a repeat.
    float lastClickTime = -10;
};

struct Routing {
    std::map<int, PointerState> pointers;
    Ref<GameObject> selected;
    Ref<EventSystem> current;
};

Routing& routing() {
    static Routing r;
    return r;
}

// Appends hits in drawing order: a parent before its children, earlier siblings before later ones.
// RaycastAll relies on this when it reverses the list. Children are tested even when their
// parent's rectangle misses the point, so they may stick out of it.
void CollectTargets(GameObject* go, Vector2 pos, std::vector<GameObject*>& hits) {
    if (!go->activeSelf()) return;
    if (!CanvasGroup::BlocksRaycastsOf(go)) return;  // the whole sub-tree lets presses through
    for (auto* g : go->GetComponents<Graphic>())
        if (g->raycastTarget && g->isActiveAndEnabled() && g->Raycast(pos)) {
            hits.push_back(go);
            break;
        }
    for (auto& ch : go->children()) CollectTargets(ch.get(), pos, hits);
}

template <class I>
bool HasHandler(GameObject* go) {
    // A disabled or dying component does not count, so a disabled handler lets the search go on to
    // the parents.
    for (auto& c : go->components()) {
        if (c->IsDestroyRequested()) continue;
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && !b->enabled()) continue;
        if (dynamic_cast<I*>(c.get())) return true;
    }
    return false;
}

template <class I>
GameObject* FindHandler(GameObject* from) {
    for (GameObject* g = from; g; g = g->parentObject())
        if (g->activeInHierarchy() && HasHandler<I>(g)) return g;
    return nullptr;
}

template <class I, class F>
void Execute(GameObject* go, const char* what, F&& call) {
    if (!go) return;
    // Handlers may add or destroy components, so the targets are gathered first as Refs and each
    // is checked again just before its call. An exception is logged and does not stop the
    // remaining handlers.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.get();
        if (!c || c->IsDestroyRequested()) continue;
        auto* b = dynamic_cast<Behaviour*>(c);
        if (b && !b->isActiveAndEnabled()) continue;
        try {
            call(*dynamic_cast<I*>(c));
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in ") + what + " of '" + go->name + "': " + e.what());
        } catch (...) {
            Log::Error(std::string("Exception in ") + what + " of '" + go->name + "'");
        }
    }
    Engine::Get().MarkDirty();
}

GameObject* Topmost(Vector2 pos) {
    auto hits = EventSystem::RaycastAll(pos);
    return hits.empty() ? nullptr : hits.front();
}

// Enter/exit bookkeeping for the object under a pointer.
void UpdateHover(PointerEventData& d, GameObject* over) {
    // Example: moving from Panel/A to Panel/B sends exit to A and enter to B, while Panel hears
    // nothing because it is in both chains. Exits run from the old object upwards before the
    // enters, and pointerEnter still names the old object during these calls.
    GameObject* old = d.pointerEnter.get();
    if (old == over) return;
    // Exit objects that are not ancestors of the new one, enter the new chain.
    auto isAncestorOf = [](GameObject* a, GameObject* b) {
        for (GameObject* g = b; g; g = g->parentObject())
            if (g == a) return true;
        return false;
    };
    for (GameObject* g = old; g; g = g->parentObject())
        if (!over || !isAncestorOf(g, over)) Execute<IPointerExitHandler>(g, "OnPointerExit", [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    for (GameObject* g = over; g; g = g->parentObject())
        if (!old || !isAncestorOf(g, old)) Execute<IPointerEnterHandler>(g, "OnPointerEnter", [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    d.pointerEnter = over;
}

void EndPress(PointerState& s, bool allowClick, GameObject* releasedOver) {
    PointerEventData& d = s.data;
    GameObject* press = d.pointerPress.get();
    // The order is up, click, end of drag. The press fields are cleared last, so these handlers
    // can still read what was pressed or dragged.
    Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    if (allowClick && press && d.eligibleForClick && FindHandler<IPointerClickHandler>(releasedOver) == press) {
        float now = Time::unscaledTime;
        // Clicks at 5.0, 5.2 and 5.6 s count 1, 2 and 1: a gap of 0.2 s continues the series, one
        // of 0.4 s starts a new one.
        d.clickCount = (now - s.lastClickTime < 0.3f) ? d.clickCount + 1 : 1;
        s.lastClickTime = now;
        Execute<IPointerClickHandler>(press, "OnPointerClick", [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (d.dragging) Execute<IEndDragHandler>(d.pointerDrag.get(), "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
    d.eligibleForClick = false;
    s.pressed = false;
}

}  // namespace

EventSystem* EventSystem::current() {
    Routing& r = routing();
    // The remembered component serves while it is active and enabled; otherwise the active scene
    // is searched first, then the DontDestroyScene one.
    if (EventSystem* e = r.current.get(); e && e->isActiveAndEnabled()) return e;
    r.current = nullptr;
    for (Scene* s : {SceneManager::GetActiveScene(), SceneManager::DontDestroyScene()}) {
        if (!s) continue;
        for (auto& root : s->rootObjects())
            if (auto* e = root->GetComponentInChildren<EventSystem>(); e && e->enabled()) {
                r.current = e;
                return e;
            }
    }
    return nullptr;
}

void EventSystem::OnEnable() {
    if (!routing().current) routing().current = this;
}

void EventSystem::OnDestroy() {
    if (routing().current.get() == this) routing().current = nullptr;
}

GameObject* EventSystem::currentSelectedGameObject() const { return selectedObject(); }
void EventSystem::SetSelectedGameObject(GameObject* go) { SetSelected(go); }

GameObject* EventSystem::selectedObject() { return routing().selected.get(); }

void EventSystem::SetSelected(GameObject* go) {
    if (routing().selected.get() == go) return;
    routing().selected = go;
    Engine::Get().MarkDirty();
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 pos) {
    std::vector<GameObject*> out;
    auto canvases = Canvas::RootCanvasesInOrder();
    // Highest sorting order first; within a canvas, the last drawn first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if ((*it)->renderMode == RenderMode::WorldSpace) continue;
        std::vector<GameObject*> hits;
        CollectTargets((*it)->gameObject(), pos, hits);
        // Both levels are reversed: a panel holding A then B, all under the point, is collected as
        // panel, A, B and returned as B, A, panel.
        out.insert(out.end(), hits.rbegin(), hits.rend());
    }
    return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    auto& ps = routing().pointers;
    auto it = ps.find(pointerId);
    if (it == ps.end()) return false;
    // Casts afresh at the pointer's last position, since the layout may have changed; MouseOver
    // instead reports the hover stored by the last routed event.
    Canvas::ForceUpdateCanvases();
    return Topmost(it->second.data.position) != nullptr;
}

GameObject* EventSystem::MouseOver() {
    auto& ps = routing().pointers;
    auto it = ps.find(-1);
    if (it == ps.end()) return nullptr;
    GameObject* over = it->second.data.pointerEnter.get();
    return over && over->activeInHierarchy() ? over : nullptr;
}

bool EventSystem::MouseOverClickable() {
    auto& ps = routing().pointers;
    auto it = ps.find(-1);
    if (it == ps.end()) return false;
    GameObject* over = it->second.data.pointerEnter.get();
    if (!over || !over->activeInHierarchy()) return false;
    // The search goes by kind, not by distance: a click handler far up the parents wins over a
    // nearer drag handler. The object found then decides alone whether it can be used.
    GameObject* h = FindHandler<IPointerClickHandler>(over);
    if (!h) h = FindHandler<IPointerDownHandler>(over);
    if (!h) h = FindHandler<IDragHandler>(over);
    if (!h) return false;
    if (auto* sel = h->GetComponent<Selectable>()) return sel->IsInteractable();
    return CanvasGroup::InteractableOf(h);
}

void EventSystem::RoutePointerDown(int id, Vector2 pos, int button) {
    Canvas::ForceUpdateCanvases();
    PointerState& s = routing().pointers[id];
    // A second press without a release in between, such as another mouse button, first closes the
    // earlier one without a click.
    if (s.pressed) EndPress(s, false, nullptr);
    PointerEventData& d = s.data;
    d.pointerId = id;
    d.button = button;
    d.position = pos;
    d.pressPosition = pos;
    d.delta = {0, 0};
    GameObject* top = Topmost(pos);
    UpdateHover(d, top);
    GameObject* press = FindHandler<IPointerDownHandler>(top);
    if (!press) press = FindHandler<IPointerClickHandler>(top);
    // Pressing anything else drops the selection; a selectable then selects itself.
    if (press != selectedObject()) SetSelected(nullptr);
    d.eligibleForClick = true;
    d.rawPointerPress = top;
    d.pointerPress = press;
    // Looked up apart from the press, so a button inside a scroll view can take the press while
    // the view waits for a drag.
    d.pointerDrag = FindHandler<IDragHandler>(top);
    d.dragging = false;
    s.pressed = true;
    Execute<IPointerDownHandler>(press, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void EventSystem::RoutePointerMove(int id, Vector2 pos) {
    auto& ps = routing().pointers;
    auto it = ps.find(id);
    if (it == ps.end()) {
        if (id >= 0) return;  // a finger that never went down
        it = ps.emplace(id, PointerState{}).first;
        it->second.data.pointerId = id;
    }
    PointerState& s = it->second;
    PointerEventData& d = s.data;
    d.delta = pos - d.position;
    d.position = pos;
    if (id < 0 || s.pressed) {
        Canvas::ForceUpdateCanvases();
        UpdateHover(d, Topmost(pos));
    }
    if (!s.pressed) return;
    GameObject* drag = d.pointerDrag.get();
    // The distance is taken from the press position, not summed over moves: with the default of
    // 10, going 6 out and 6 back starts no drag.
    if (drag && !d.dragging && glm::length(pos - d.pressPosition) >= pixelDragThreshold) {
        d.dragging = true;
        Execute<IBeginDragHandler>(drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // A drag taken by something else (a scroll view) cancels the press.
        if (d.pointerPress.get() && d.pointerPress.get() != drag) {
            Execute<IPointerUpHandler>(d.pointerPress.get(), "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.pointerPress = nullptr;
            d.eligibleForClick = false;
        }
    }
    // Also runs on the move that began the drag, right after OnBeginDrag.
    if (d.dragging && drag) Execute<IDragHandler>(drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::RoutePointerUp(int id, Vector2 pos, int button) {
    auto& ps = routing().pointers;
    auto it = ps.find(id);
    if (it == ps.end() || !it->second.pressed) return;
    PointerState& s = it->second;
    Canvas::ForceUpdateCanvases();
    s.data.delta = pos - s.data.position;
    s.data.position = pos;
    s.data.button = button;
    GameObject* over = Topmost(pos);
    EndPress(s, true, over);
    if (id >= 0) {
        UpdateHover(s.data, nullptr);  // a lifted finger hovers nothing
        // Erasing the record is what makes RoutePointerMove ignore this finger until its next
        // press.
        ps.erase(id);
    } else {
        UpdateHover(s.data, over);
    }
}

void EventSystem::RoutePointerCancel(int id) {
    auto& ps = routing().pointers;
    auto it = ps.find(id);
    if (it == ps.end()) return;
    // The handlers still get their up, end-drag and exit calls, but no click.
    if (it->second.pressed) EndPress(it->second, false, nullptr);
    UpdateHover(it->second.data, nullptr);
    ps.erase(it);
}

void EventSystem::RouteScroll(Vector2 pos, Vector2 delta) {
    Canvas::ForceUpdateCanvases();
    GameObject* target = FindHandler<IScrollHandler>(Topmost(pos));
    if (!target) return;
    // A throwaway event, so scrolling leaves the press and hover records alone; its delta carries
    // the scroll amount, not a movement.
    PointerEventData d;
    d.position = pos;
    d.delta = delta;
    Execute<IScrollHandler>(target, "OnScroll", [&](IScrollHandler& h) { h.OnScroll(d); });
}

void EventSystem::ResetRouting() {
    // Drops the records without sending up, end-drag or exit calls.
    Routing& r = routing();
    r.pointers.clear();
    r.selected = nullptr;
    r.current = nullptr;
    KeyScope::ResetFocus();
}

}  // namespace engine
