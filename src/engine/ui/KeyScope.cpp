/*
 * Keeps one shared focus state and sends each key press to the front-most live scope. RouteKeyDown
 * finds that scope; Tab goes on to MoveFocus, which lists the scope's reachable controls in
 * reading order and hands one to SetFocus. SetFocus records the control, scrolls it into view and
 * makes sure the ring object exists, and the ring's own LateUpdate then follows the control. The
 * front scope is worked out afresh at each query and never stored, so a panel that opens or closes
 * needs no call here.
 */
#include "engine/ui/KeyScope.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

// The ring: four bars on a canvas of its own above everything, placed each
// frame around the focused element's screen rectangle.
class FocusRingView : public Behaviour {
public:
    Ref<RectTransform> bars[4];
    void LateUpdate() override;
};

struct FocusState {
    Ref<Selectable> focused;
    // While this is false, focused() answers null whatever `focused` holds.
    bool shown = false;
    Ref<FocusRingView> ring;
    // Where the ring was in each scope, so that it comes back there when a
    // panel in front closes.
    std::vector<std::pair<Ref<KeyScope>, Ref<Selectable>>> remembered;
};

FocusState& focus() {
    static FocusState f;
    return f;
}

// A scope whose canvas groups let the pointer through takes no keys either, so the one behind it
// can be in front.
bool IsLive(const KeyScope* s) {
    return s && s->isActiveAndEnabled() && CanvasGroup::BlocksRaycastsOf(s->gameObject());
}

// Parents go in before their children and siblings in order, so the last entry is the front-most.
// Panels A and B, with a scope C nested in B, give A, B, C. An inactive object cuts off its whole
// subtree.
void Collect(GameObject* go, std::vector<KeyScope*>& out) {
    if (!go->activeSelf()) return;
    for (auto* s : go->GetComponents<KeyScope>())
        if (IsLive(s)) out.push_back(s);
    for (auto& ch : go->children()) Collect(ch.get(), out);
}

// The scope that owns `go`: the nearest one at or above it.
KeyScope* OwnerOf(const GameObject* go) {
    // A scope that is not live is skipped, so its controls fall to the next live scope above.
    for (const GameObject* g = go; g; g = g->parentObject())
        for (auto& c : g->components())
            if (auto* s = dynamic_cast<KeyScope*>(c.get()); s && IsLive(s)) return s;
    return nullptr;
}

// Accepts null, so callers can pass an empty reference's pointer straight in.
bool Usable(Selectable* s) {
    return s && s->isActiveAndEnabled() && s->gameObject()->activeInHierarchy() && s->IsInteractable() &&
           CanvasGroup::BlocksRaycastsOf(s->gameObject());
}

// Something drawn here or below (a clear catch-all behind a dialog is no
// place for the ring: it would sit on nothing the players can see).
bool Drawn(GameObject* go) {
    if (!go->activeInHierarchy()) return false;
    // The graphic may sit on a child: a clear button with a visible label counts as drawn.
    for (auto* g : go->GetComponents<Graphic>())
        if (g->isActiveAndEnabled() && g->EffectiveColor().a > 0.02f) return true;
    for (auto& ch : go->children())
        if (Drawn(ch.get())) return true;
    return false;
}

void CollectSelectables(GameObject* go, KeyScope* scope, std::vector<Selectable*>& out) {
    if (!go->activeSelf() || !CanvasGroup::BlocksRaycastsOf(go)) return;
    // The walk does enter nested scopes, but the OwnerOf test leaves their controls out.
    for (auto& c : go->components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && Usable(s) && OwnerOf(go) == scope && Drawn(go)) {
            out.push_back(s);
            // One stop per object, even if it carries several Selectables.
            break;
        }
    for (auto& ch : go->children()) CollectSelectables(ch.get(), scope, out);
}

Vector2 CenterOf(Selectable* s) {
    auto* rt = dynamic_cast<RectTransform*>(s->transform());
    if (!rt) return {0, 0};
    Vector3 c = rt->worldCenter();
    return {c.x, c.y};
}

// Reading order: rows from the top (elements whose centres lie within a
// third of a typical key height share a row), then left to right.
// What a press at its centre would reach: a control under another one (a
// panel's own button under the picture it shows) is no stop for the ring.
bool Uncovered(Selectable* s, Vector2 centre) {
    // Scrolled out of its list: the ring scrolls it back into view.
    if (ScrollRect* scroll = s->gameObject()->GetComponentInParent<ScrollRect>()) {
        // Such a control is accepted without the raycast below, because a press at its centre
        // would land outside the list's visible part and could not find it.
        RectTransform* view = scroll->viewport ? scroll->viewport.get() : dynamic_cast<RectTransform*>(scroll->transform());
        if (view && !view->worldRect().Contains(centre)) return true;
    }
    const auto hits = EventSystem::RaycastAll(centre);
    // The hit may be a label or icon inside the control, so the search climbs from the topmost hit
    // to its parents.
    for (GameObject* g = hits.empty() ? nullptr : hits.front(); g; g = g->parentObject())
        if (g == s->gameObject()) return true;
    // Nothing takes presses there (a control drawn without a target): keep it.
    return hits.empty();
}

std::vector<Selectable*> TabOrder(KeyScope* scope) {
    std::vector<Selectable*> all;
    CollectSelectables(scope->gameObject(), scope, all);
    // The centres and raycasts below need up-to-date positions; a panel opened just now may not
    // have been laid out yet.
    Canvas::ForceUpdateCanvases();
    std::vector<std::pair<Vector2, Selectable*>> items;
    for (auto* s : all)
        if (Vector2 c = CenterOf(s); Uncovered(s, c)) items.push_back({c, s});
    // y grows upwards, so the larger y comes first. Centres (300, 500), (100, 508) and (50, 400)
    // sort as 100, 300, 50: the first two differ by only 8 in y and go by x.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        if (std::fabs(a.first.y - b.first.y) > 12) return a.first.y > b.first.y;
        return a.first.x < b.first.x;
    });
    std::vector<Selectable*> out;
    for (auto& i : items) out.push_back(i.second);
    return out;
}

// Builds the ring at first use, and again if the stored reference has become empty.
FocusRingView* Ring() {
    FocusState& f = focus();
    if (FocusRingView* r = f.ring.get()) return r;
    auto* go = new GameObject("FocusRing");
    Object::DontDestroyOnLoad(go);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = 32001;  // above the scene fader too
    go->AddComponent<RectTransform>();
    auto* view = go->AddComponent<FocusRingView>();
    for (int i = 0; i < 4; ++i) {
        GameObject* bar = GameObject::Create("Bar" + std::to_string(i), go->transform());
        auto* rt = bar->AddComponent<RectTransform>();
        // With anchors and pivot at zero, anchoredPosition is the bar's lower-left corner measured
        // from the canvas corner, which is the form LateUpdate computes.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        auto* img = bar->AddComponent<Image>();
        img->color = {1.0f, 0.82f, 0.25f, 1};  // a warm yellow that reads on dark and light keys
        // The ring lies above everything, so as a raycast target it would take presses from
        // neighbouring controls and make Uncovered reject them.
        img->raycastTarget = false;
        view->bars[i] = rt;
    }
    f.ring = view;
    return view;
}

// The ring left a scope for a panel in front that has closed since: back
// to where it was in the scope that is in front again.
void ComeBack() {
    FocusState& f = focus();
    if (!f.shown) return;
    Selectable* now = f.focused.get();
    // Nothing to do while the focused control can still be used and its scope is in front.
    if (now && Usable(now) && KeyScope::IsInFront(now->gameObject())) return;
    KeyScope* front = KeyScope::Front();
    for (auto& [scope, s] : f.remembered)
        if (scope.get() == front && s && Usable(s.get())) {
            // Set directly and not through SetFocus, which erases from and adds to `remembered`
            // while this loop is still walking it.
            f.focused = s.get();
            s->Select();
            Engine::Get().MarkDirty();
            return;
        }
}

void FocusRingView::LateUpdate() {
    // Runs first, so the ring is already back in the uncovered scope in the frame that draws it.
    ComeBack();
    Selectable* s = KeyScope::focused();
    // A control behind a newly opened panel keeps the focus but loses its ring until its scope is
    // in front again.
    bool show = s && KeyScope::IsInFront(s->gameObject());
    auto* rt = s ? dynamic_cast<RectTransform*>(s->transform()) : nullptr;
    for (auto& b : bars)
        if (b && b->gameObject()->activeSelf() != (show && rt)) b->gameObject()->SetActive(show && rt);
    if (!show || !rt) return;
    Rect r = rt->worldRect();
    // 96 dpi gives the minimum of 3 pixels, 160 dpi gives 5.
    const float t = std::max(3.0f, std::round(Screen::dpi / 32.0f));  // thick enough to see across a table
    const float gap = t;
    float x0 = r.x - gap - t, y0 = r.y - gap - t, w = r.width + 2 * (gap + t), h = r.height + 2 * (gap + t);
    // A control at the screen's edge keeps its whole ring on the screen.
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
    // The far edges are fixed before x0 and y0 are clamped, otherwise clamping would shift them.
    // With t = 3, a control at x = 2 and 50 wide has x0 = -4 and w = 62, so x1 = 58; x0 then
    // becomes 0 and w 58.
    const float x1 = std::min(W, x0 + w), y1 = std::min(H, y0 + h);
    x0 = std::max(0.0f, x0);
    y0 = std::max(0.0f, y0);
    w = x1 - x0;
    h = y1 - y0;
    // Bottom, top, left, right; `size` uses the same order.
    const Vector2 pos[4] = {{x0, y0}, {x0, y0 + h - t}, {x0, y0}, {x0 + w - t, y0}};
    const Vector2 size[4] = {{w, t}, {w, t}, {t, h}, {t, h}};
    for (int i = 0; i < 4; ++i) {
        if (!bars[i]) continue;
        // Written only on a change, so a ring at rest does not ask for a redraw every frame.
        if (bars[i]->anchoredPosition != pos[i] || bars[i]->sizeDelta != size[i]) {
            bars[i]->anchoredPosition = pos[i];
            bars[i]->sizeDelta = size[i];
            Engine::Get().MarkDirty();
        }
    }
}

// A focused element inside a scrolling list is scrolled into its view.
void ScrollIntoView(Selectable* s) {
    ScrollRect* scroll = s->gameObject()->GetComponentInParent<ScrollRect>();
    auto* item = dynamic_cast<RectTransform*>(s->transform());
    if (!scroll || !scroll->content || !item) return;
    RectTransform* view = scroll->viewport ? scroll->viewport.get() : dynamic_cast<RectTransform*>(scroll->transform());
    if (!view) return;
    Canvas::ForceUpdateCanvases();
    const Rect v = view->worldRect(), r = item->worldRect();
    const float units = scroll->content->rect().height;
    // World size of one content unit. Content 400 units high that covers 800 pixels gives 2, so a
    // control 60 pixels below the view moves the content by 30 units.
    const float scale = units > 0 ? scroll->content->worldRect().height / units : 1;
    if (scale <= 0) return;
    Vector2 d{0, 0};
    if (scroll->vertical) {
        // Moves by just the part that sticks out. If both edges do, the top one is lined up.
        if (r.y + r.height > v.y + v.height) d.y = (v.y + v.height) - (r.y + r.height);
        else if (r.y < v.y) d.y = v.y - r.y;
    }
    if (scroll->horizontal) {
        if (r.x < v.x) d.x = v.x - r.x;
        else if (r.x + r.width > v.x + v.width) d.x = (v.x + v.width) - (r.x + r.width);
    }
    if (d == Vector2{0, 0}) return;
    scroll->content->anchoredPosition += d / scale;
    // The shift may run past the content's end, so it is clamped afterwards.
    scroll->Clamp();
    Engine::Get().MarkDirty();
}

// Stops an exception from a game handler here and logs it, so that key routing carries on.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + what + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("Exception in ") + what);
    }
}

// A key's name for the trace.
std::string KeyName(KeyCode k) {
    if (int d = KeyDigit(k); d >= 0) return std::to_string(d);
    if (k >= KeyCode::A && k <= KeyCode::Z)
        return std::string(1, static_cast<char>('A' + (static_cast<int>(k) - static_cast<int>(KeyCode::A))));
    switch (k) {
    case KeyCode::Tab: return "Tab";
    case KeyCode::Return: return "Enter";
    case KeyCode::KeypadEnter: return "KeypadEnter";
    case KeyCode::Escape: return "Escape";
    case KeyCode::Space: return "Space";
    case KeyCode::Backspace: return "Backspace";
    case KeyCode::Delete: return "Delete";
    case KeyCode::LeftArrow: return "Left";
    case KeyCode::RightArrow: return "Right";
    case KeyCode::UpArrow: return "Up";
    case KeyCode::DownArrow: return "Down";
    default: return "#" + std::to_string(static_cast<int>(k));
    }
}

}  // namespace

// Collect appends in drawing order across the root canvases, so the last scope is the front one.
// Null when no scope is live.
KeyScope* KeyScope::Front() {
    std::vector<KeyScope*> all;
    for (Canvas* c : Canvas::RootCanvasesInOrder()) Collect(c->gameObject(), all);
    return all.empty() ? nullptr : all.back();
}

// Compares owners and not mere ancestry: an object in a live scope nested inside the front one's
// parent belongs to the nested scope alone.
bool KeyScope::IsInFront(const GameObject* go) {
    KeyScope* front = Front();
    return front && go && OwnerOf(go) == front;
}

// May change the focus: if the control has become unusable, ComeBack looks for a remembered one
// first. It does not check that the control is in front, so callers that act on it test IsInFront
// themselves.
Selectable* KeyScope::focused() {
    FocusState& f = focus();
    Selectable* s = f.focused.get();
    if (f.shown && !(s && Usable(s))) {
        ComeBack();
        s = f.focused.get();
    }
    return f.shown && Usable(s) ? s : nullptr;
}

// Null hides the ring but leaves the remembered places alone.
void KeyScope::SetFocus(Selectable* s) {
    FocusState& f = focus();
    f.focused = s;
    f.shown = s != nullptr;
    if (s) {
        auto& memory = f.remembered;
        // Entries whose scope or control is gone are dropped here, so the list does not grow as
        // panels come and go.
        memory.erase(std::remove_if(memory.begin(), memory.end(), [](const auto& m) { return !m.first || !m.second; }),
                     memory.end());
        if (KeyScope* owner = OwnerOf(s->gameObject())) {
            auto it = std::find_if(memory.begin(), memory.end(), [owner](const auto& m) { return m.first.get() == owner; });
            if (it != memory.end()) it->second = s;
            else memory.emplace_back(owner, s);
        }
        if (EventSystem::traceUi) Log::Info("UI focus " + EventSystem::PathOf(s->gameObject()));
        s->Select();
        ScrollIntoView(s);
        // Only makes sure the ring exists; LateUpdate places it.
        Ring();
    }
    Engine::Get().MarkDirty();
}

void KeyScope::MoveFocus(int direction) {
    KeyScope* scope = Front();
    if (!scope) return;
    std::vector<Selectable*> order = TabOrder(scope);
    if (order.empty()) return;
    Selectable* current = focused();
    auto it = std::find(order.begin(), order.end(), current);
    int n = static_cast<int>(order.size());
    int index;
    // With the ring hidden `current` is null and is not found, so Tab starts at the first stop and
    // Shift+Tab at the last. The end test must come first, as it keeps the null from being
    // dereferenced.
    if (it == order.end() || !IsInFront(current->gameObject())) index = direction > 0 ? 0 : n - 1;
    else index = ((static_cast<int>(it - order.begin()) + direction) % n + n) % n;
    SetFocus(order[static_cast<size_t>(index)]);
}

// True means a button or toggle was pressed, even if its handler threw. An unusable control or
// another kind, such as a slider, gives false.
bool KeyScope::Press(Selectable* s) {
    if (!Usable(s)) return false;
    if (auto* b = dynamic_cast<Button*>(s)) {
        Guarded("a key press", [b] { b->Press(); });
        Engine::Get().MarkDirty();
        return true;
    }
    if (auto* t = dynamic_cast<Toggle*>(s)) {
        // The default event has button 0, so the toggle sees a plain left click.
        PointerEventData e;
        Guarded("a key press", [t, &e] { t->OnPointerClick(e); });
        Engine::Get().MarkDirty();
        return true;
    }
    return false;
}

bool KeyScope::RingShown() {
    FocusRingView* r = focus().ring.get();
    // LateUpdate switches all the bars together, so the first one speaks for the four.
    return r && r->bars[0] && r->bars[0]->gameObject()->activeSelf() && focused();
}

// Leaves `remembered` intact. The redraw is requested only if a ring was up, so the test comes
// before the flag is cleared.
void KeyScope::PointerPressed() {
    if (focus().shown) Engine::Get().MarkDirty();
    focus().shown = false;
}

void KeyScope::ResetFocus() {
    focus().focused = nullptr;
    focus().shown = false;
    focus().remembered.clear();
}

// A key is offered in a fixed order: Tab, the focused control, a focused slider, the scope's
// onKey, then the Enter and Escape defaults. The first taker ends the routing.
void KeyScope::RouteKeyDown(KeyCode key, bool shift) {
    KeyScope* scope = Front();
    if (EventSystem::traceUi)
        Log::Info("UI key " + KeyName(key) + " to " +
                  (scope ? EventSystem::PathOf(scope->gameObject()) : std::string("nothing")));
    if (!scope) return;
    if (!CanvasGroup::InteractableOf(scope->gameObject())) return;  // busy: the keys are swallowed
    if (key == KeyCode::Tab) {
        MoveFocus(shift ? -1 : 1);
        return;
    }
    const bool enter = key == KeyCode::Return || key == KeyCode::KeypadEnter;
    if (enter || key == KeyCode::Space) {
        Selectable* f = focused();
        // The key ends here whatever Press returns, so Enter on a focused control never also
        // submits the scope.
        if (f && IsInFront(f->gameObject())) {
            Press(f);
            return;
        }
    }
    // A slider under the ring takes the arrows.
    if (auto* slider = dynamic_cast<Slider*>(focused()); slider && IsInFront(slider->gameObject()))
        if (slider->OnKey(static_cast<int>(key))) return;
    // The handler may close the panel and destroy its scope, so `keep` is checked before the
    // scope's members are read again.
    Ref<KeyScope> keep(scope);
    bool used = false;
    // If the handler throws, `used` stays false and the defaults below still run.
    if (scope->onKey) Guarded("a key handler", [&] { used = scope->onKey(key); });
    if (used || !keep) return;
    if (enter) {
        // A set button takes precedence: if it is not usable, nothing happens and onSubmit is not
        // tried. Escape follows the same rule.
        if (scope->submitButton) Press(scope->submitButton.get());
        else if (scope->onSubmit) Guarded("a key handler", [&] { scope->onSubmit(); });
    } else if (key == KeyCode::Escape) {
        if (scope->cancelButton) Press(scope->cancelButton.get());
        else if (scope->onCancel) Guarded("a key handler", [&] { scope->onCancel(); });
    }
}

}  // namespace engine
