#include "engine/ui/Tooltip.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyScope.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

std::function<std::string(const std::string&, const std::string&)> Tooltip::resolve;

namespace {

// The words on a canvas of their own above the screens (under the focus
// ring), placed each frame beside the element they name.
class TooltipView : public Behaviour {
public:
    Ref<RectTransform> box;
    Ref<Text> text;
    Ref<GameObject> shownFor;
    Ref<GameObject> resting;  // what the mouse rests on, and since when
    float restingSince = 0;
    bool pressed = false;     // the mouse pressed what it rests on, there
    Vector2 pressedAt{0, 0};
    void LateUpdate() override;
};

Ref<TooltipView>& View() {
    static Ref<TooltipView> v;
    return v;
}

TooltipView* MakeView() {
    if (TooltipView* v = View().get()) return v;
    auto* go = new GameObject("Tooltips");
    Object::DontDestroyOnLoad(go);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = 32000;
    go->AddComponent<RectTransform>();
    auto* view = go->AddComponent<TooltipView>();
    GameObject* boxGo = GameObject::Create("Box", go->transform());
    auto* box = boxGo->AddComponent<RectTransform>();
    box->anchorMin = box->anchorMax = box->pivot = {0, 0};
    auto* back = boxGo->AddComponent<Image>();
    back->color = {0.05f, 0.04f, 0.03f, 0.92f};
    back->raycastTarget = false;
    GameObject* textGo = GameObject::Create("Text", boxGo->transform());
    auto* rt = textGo->AddComponent<RectTransform>();
    rt->Stretch();
    auto* text = textGo->AddComponent<Text>();
    text->color = {0.98f, 0.93f, 0.84f, 1};
    text->alignment = TextAnchor::MiddleCenter;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    view->box = box;
    view->text = text;
    boxGo->SetActive(false);
    View() = view;
    return view;
}

// The element with words under the mouse (it or one of its parents).
Tooltip* TooltipAt(GameObject* over) {
    for (GameObject* g = over; g; g = g->parentObject())
        if (auto* t = g->GetComponent<Tooltip>(); t && t->isActiveAndEnabled()) return t;
    return nullptr;
}

void TooltipView::LateUpdate() {
    // The keyboard's ring first: it names what Enter would press.
    Tooltip* tip = nullptr;
    if (Selectable* f = KeyScope::focused(); f && KeyScope::IsInFront(f->gameObject()))
        if (auto* t = f->GetComponent<Tooltip>(); t && t->isActiveAndEnabled()) tip = t;
    if (!tip) {
        Tooltip* under = TooltipAt(EventSystem::MouseOver());
        // Not for what a panel now covers, nor once pressed (the players know
        // what it does) until the mouse leaves it.
        if (under && !KeyScope::IsInFront(under->gameObject())) under = nullptr;
        GameObject* go = under ? under->gameObject() : nullptr;
        if (go != resting.get()) {
            resting = go;
            restingSince = Time::unscaledTime;
        }
        // A press keeps the words away until the mouse moves on, even when
        // its button goes and comes back meanwhile (a picture being taken).
        const Vector2 mouse{Input::mousePosition()};
        if (go && Input::GetMouseButton(0)) {
            pressed = true;
            pressedAt = mouse;
        } else if (pressed && glm::length(mouse - pressedAt) > 3) {
            pressed = false;
            restingSince = Time::unscaledTime;
        }
        if (under && !pressed && Time::unscaledTime - restingSince >= Tooltip::kDelay) tip = under;
        if (under && !tip && !pressed) Engine::Get().NextChangeIn(Tooltip::kDelay);
    }
    GameObject* target = tip ? tip->gameObject() : nullptr;
    auto* rt = target ? dynamic_cast<RectTransform*>(target->transform()) : nullptr;
    const bool show = rt && box && text;
    if (box && box->gameObject()->activeSelf() != show) {
        box->gameObject()->SetActive(show);
        Engine::Get().MarkDirty();
    }
    shownFor = show ? target : nullptr;
    if (!show) return;
    const std::string words = tip->Words();
    // Readable on any screen: about 18 px on a laptop, in proportion on a
    // phone (the sizes the layout check holds texts to, and a little more).
    const float k = std::min(Screen::width / 540.0f, Screen::height / 960.0f);
    const float scale = std::max(1.0f, 1.25f * k);
    const int size = static_cast<int>(std::max(16.0f, 17.5f * k));
    if (text->text != words || text->fontSize != size) {
        text->text = words;
        text->fontSize = size;
        Engine::Get().MarkDirty();
    }
    const float w = text->preferredWidth() + 24 * scale, h = size * 1.9f;
    const Rect r = rt->worldRect();
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
    // Under the element where there is room, else above it; always on the screen.
    float x = std::clamp(r.x + r.width / 2 - w / 2, 2.0f, std::max(2.0f, W - w - 2));
    float y = r.y - h - 6 * scale;
    if (y < 2) y = std::min(r.y + r.height + 6 * scale, H - h - 2);
    const Vector2 pos{std::round(x), std::round(y)}, sz{std::round(w), std::round(h)};
    if (box->anchoredPosition != pos || box->sizeDelta != sz) {
        box->anchoredPosition = pos;
        box->sizeDelta = sz;
        Engine::Get().MarkDirty();
    }
}

}  // namespace

std::string Tooltip::Words() const { return resolve ? resolve(key, fallback) : fallback; }

void Tooltip::OnEnable() { MakeView(); }

std::string Tooltip::ShownWords() {
    TooltipView* v = View().get();
    return v && v->shownFor && v->text ? v->text->text : "";
}

GameObject* Tooltip::ShownFor() {
    TooltipView* v = View().get();
    return v ? v->shownFor.get() : nullptr;
}

}  // namespace engine
