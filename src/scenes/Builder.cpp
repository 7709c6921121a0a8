/*
 * Builds UI objects from short calls: a Place becomes the anchors, pivot, position and size of a
 * RectTransform, and the component the caller wants is added to that object and returned. UI
 * elements go through MakeRect and so through Apply, while the canvas and the audio source create
 * their objects directly. Bigger controls are put together from the smaller makers, and child
 * names matter: ButtonLabel finds a label by the name "Text". The key functions at the end turn a
 * key into object names, then search the tree for a button so named.
 */
#include "scenes/Builder.h"

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tooltip.h"

namespace kavrin::scenes {

using namespace engine;

// With the anchors on opposite corners the size is relative to the parent: Fill(8) gives -16 on
// both axes, which leaves 8 free on each side because the pivot is centred.
Place Place::Fill(float m) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * m, -2 * m}}; }
Place Place::Center(Vector2 size, Vector2 off) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, off, size}; }
Place Place::Anchored(Vector2 a, Vector2 size, Vector2 off) { return {a, a, a, off, size}; }

// The width picks the anchoring: above 0 the strip is pinned to the middle of the edge, otherwise
// the anchors span it and a size of 0 there means the parent's full width. `offset` moves the
// strip inward, so it is negated here and in Right but not in Bottom and Left.
Place Place::Top(float height, float width, float offset) {
    if (width > 0) return {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -offset}, {width, height}};
    return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -offset}, {0, height}};
}
Place Place::Bottom(float height, float width, float offset) {
    if (width > 0) return {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, offset}, {width, height}};
    return {{0, 0}, {1, 0}, {0.5f, 0}, {0, offset}, {0, height}};
}
Place Place::Left(float width, float height, float offset) {
    if (height > 0) return {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {offset, 0}, {width, height}};
    return {{0, 0}, {0, 1}, {0, 0.5f}, {offset, 0}, {width, 0}};
}
Place Place::Right(float width, float height, float offset) {
    if (height > 0) return {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-offset, 0}, {width, height}};
    return {{1, 0}, {1, 1}, {1, 0.5f}, {-offset, 0}, {width, 0}};
}

void Apply(RectTransform* rt, const Place& p) {
    if (!rt) return;
    rt->anchorMin = p.anchorMin;
    rt->anchorMax = p.anchorMax;
    rt->pivot = p.pivot;
    rt->anchoredPosition = p.position;
    rt->sizeDelta = p.size;
}

RectTransform* MakeRect(GameObject* parent, const std::string& name, const Place& place) {
    GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    auto* rt = go->AddComponent<RectTransform>();
    Apply(rt, place);
    return rt;
}

Canvas* MakeCanvas(const std::string& name, Vector2 reference, float match, int sortingOrder, GameObject* parent) {
    GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = reference;
    scaler->matchWidthOrHeight = match;
    if (!EventSystem::current()) GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    // This has to come after the scaler's fields are set, so that the update works with them and
    // not with the defaults.
    Canvas::ForceUpdateCanvases();
    return canvas;
}

Image* MakePanel(GameObject* parent, const std::string& name, const Place& place, Color color) {
    auto* img = MakeRect(parent, name, place)->gameObject()->AddComponent<Image>();
    img->color = color;
    return img;
}

CanvasGroup* MakeGroup(GameObject* parent, const std::string& name, const Place& place) {
    return MakeRect(parent, name, place)->gameObject()->AddComponent<CanvasGroup>();
}

Text* MakeText(GameObject* parent, const std::string& name, const std::string& text, int fontSize, const Place& place,
               Color color, TextAnchor alignment) {
    auto* t = MakeRect(parent, name, place)->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    return t;
}

Image* MakeImage(GameObject* parent, const std::string& name, std::shared_ptr<Sprite> sprite, const Place& place, Color color) {
    auto* img = MakePanel(parent, name, place, color);
    img->sprite = std::move(sprite);
    return img;
}

Image* MakeImage(GameObject* parent, const std::string& name, const std::string& spritePath, const Place& place, Color color) {
    std::shared_ptr<Sprite> s = spritePath.empty() ? nullptr : Sprite::Load(spritePath);
    // `s` is a shared_ptr, so this picks the overload that takes a sprite; passing a string on
    // would call this same function again.
    return MakeImage(parent, name, s, place, color);
}

RawImage* MakeRawImage(GameObject* parent, const std::string& name, std::shared_ptr<Texture> texture, const Place& place) {
    auto* raw = MakeRect(parent, name, place)->gameObject()->AddComponent<RawImage>();
    raw->texture = std::move(texture);
    return raw;
}

Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label, std::function<void()> onClick,
                   const Place& place, const ButtonLook& look) {
    Image* bg = MakeImage(parent, name, look.sprite, place, look.background);
    auto* b = bg->gameObject()->AddComponent<Button>();
    b->targetGraphic = bg;
    // Calling an empty std::function throws, so one is not registered.
    if (onClick) b->onClick.AddListener(std::move(onClick));
    if (!label.empty()) MakeText(bg->gameObject(), "Text", label, look.fontSize, Place::Fill(8), look.labelColor);
    return b;
}

Text* ButtonLabel(Button* b) {
    if (!b) return nullptr;
    Transform* t = b->transform()->Find("Text");
    return t ? t->GetComponent<Text>() : nullptr;
}

Toggle* MakeToggle(GameObject* parent, const std::string& name, const std::string& label, bool isOn, ToggleGroup* group,
                   const Place& place, const ButtonLook& look) {
    RectTransform* root = MakeRect(parent, name, place);
    auto* hit = root->gameObject()->AddComponent<Image>();  // the whole row takes presses
    hit->color = {0, 0, 0, 0};
    // The box is 10 smaller than the row, whose height counts for at most 80: 80 or more gives 70,
    // 60 gives 50. A stretched place with size.y 0 would give -10, so 8 is the floor.
    float box = std::max(8.0f, std::min(place.size.y, 80.0f) - 10);
    Image* bg = MakePanel(root->gameObject(), "Background", Place::Anchored({0, 0.5f}, {box, box}, {5, 0}), look.background);
    Image* mark = MakePanel(bg->gameObject(), "Checkmark", Place::Fill(box * 0.2f), look.labelColor);
    mark->raycastTarget = false;
    auto* t = root->gameObject()->AddComponent<Toggle>();
    t->targetGraphic = bg;
    t->graphic = mark;
    // The state is set before the toggle joins its group, so the group is handed one that already
    // has its starting value.
    t->SetIsOnWithoutNotify(isOn);
    t->SetGroup(group);
    if (!label.empty()) {
        // The box ends at 5 + box, and the label starts 15 further on. Its size delta takes away
        // the same amount, so it ends at the row's right edge: with a box of 70 it starts at 90
        // and is 90 narrower than the row.
        Place lp{{0, 0}, {1, 1}, {0, 0.5f}, {box + 20, 0}, {-(box + 20), 0}};
        MakeText(root->gameObject(), "Label", label, look.fontSize, lp, look.labelColor, TextAnchor::MiddleLeft);
    }
    return t;
}

ToggleGroup* MakeToggleGroup(GameObject* parent, const std::string& name, bool allowSwitchOff, const Place& place) {
    auto* g = MakeRect(parent, name, place)->gameObject()->AddComponent<ToggleGroup>();
    g->allowSwitchOff = allowSwitchOff;
    return g;
}

GridLayoutGroup* MakeGrid(GameObject* parent, const std::string& name, Vector2 cellSize, Vector2 spacing, int columns,
                          const Place& place) {
    auto* g = MakeRect(parent, name, place)->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = cellSize;
    g->spacing = spacing;
    g->childAlignment = TextAnchor::UpperCenter;
    if (columns > 0) {
        g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        g->constraintCount = columns;
    }
    return g;
}

ScrollRect* MakeScrollList(GameObject* parent, const std::string& name, float spacing, const Place& place) {
    Image* view = MakePanel(parent, name, place, {0, 0, 0, 0});  // catches drags between items
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    // It starts with no height; the fitter below gives it the height its items prefer. The pivot
    // is on the top edge, so the list grows downward from there.
    RectTransform* content = MakeRect(view->gameObject(), "Content", Place::Top(0));
    auto* list = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    list->spacing = spacing;
    list->childControlWidth = true;
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = content;
    scroll->viewport = view->rectTransform();
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    return scroll;
}

AudioSource* MakeAudioSource(GameObject* parent, const std::string& name, const std::string& clipPath, bool loop, float volume) {
    GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    auto* src = go->AddComponent<AudioSource>();
    src->loop = loop;
    src->volume = volume;
    if (!clipPath.empty()) {
        src->clip = AudioClip::Load(clipPath);
        if (!src->clip) Log::Warning("Sound not found: " + clipPath);
    }
    return src;
}

void AddTooltip(engine::Selectable* control, const std::string& key, const std::string& fallback) {
    if (!control) return;
    auto* tip = control->gameObject()->AddComponent<engine::Tooltip>();
    tip->key = key;
    tip->fallback = fallback;
}

// The scope also shuts the panel off from outside: FindKey does not go into it when the search
// starts further up. `panel` is used unchecked and must not be null.
engine::KeyScope* AddKeys(GameObject* panel, engine::Selectable* submit, engine::Selectable* cancel) {
    auto* scope = panel->AddComponent<engine::KeyScope>();
    scope->submitButton = submit;
    scope->cancelButton = cancel;
    return scope;
}

namespace {

// The first active, pressable button of that name under `go`, leaving out
// panels that take their own keys.
engine::Button* FindKey(GameObject* go, const std::string& name, bool top, bool interactable = true) {
    if (!go->activeSelf()) return nullptr;
    // The starting object may have a scope of its own, as a panel searching itself does; the ones
    // found below it are skipped with everything under them.
    if (!top && go->GetComponent<engine::KeyScope>()) return nullptr;
    if (go->name == name)
        if (auto* b = go->GetComponent<engine::Button>(); b && b->isActiveAndEnabled() && (!interactable || b->IsInteractable()))
            return b;
    // Depth first in child order, so the earlier sibling's whole branch wins over a later one. A
    // name that matched above without a usable button also ends up here.
    for (auto& ch : go->children())
        if (engine::Button* b = FindKey(ch.get(), name, false, interactable)) return b;
    return nullptr;
}

std::vector<std::string> KeyNames(engine::KeyCode key) {
    using engine::KeyCode;
    if (int d = engine::KeyDigit(key); d >= 0) return {"Key" + std::to_string(d)};
    if (key >= KeyCode::A && key <= KeyCode::Z) {
        const char c = static_cast<char>('A' + (static_cast<int>(key) - static_cast<int>(KeyCode::A)));
        return {std::string("Key") + c, std::string("Key") + static_cast<char>(c - 'A' + 'a')};
    }
    switch (key) {
    case KeyCode::Backspace:
    case KeyCode::Delete: return {"Clear"};
    // Order is priority: PressNamedKey looks for "Next" only when it found no "Ok" to press.
    case KeyCode::Return:
    case KeyCode::KeypadEnter: return {"Ok", "Next"};
    case KeyCode::Escape: return {"Quit", "Close"};
    case KeyCode::LeftArrow: return {"Left"};
    case KeyCode::RightArrow: return {"Right"};
    case KeyCode::UpArrow: return {"Forward"};
    case KeyCode::DownArrow: return {"Backward"};
    default: return {};
    }
}

}  // namespace

bool PressNamedKey(GameObject* root, engine::KeyCode key) {
    if (!root) return false;
    // The first name with a button settles it: Press's result is returned and later names are not
    // tried.
    for (const std::string& name : KeyNames(key))
        if (engine::Button* b = FindKey(root, name, true)) return engine::KeyScope::Press(b);
    return false;
}

bool NamedKeyBusy(GameObject* root, engine::KeyCode key) {
    if (!root) return false;
    // The search here accepts disabled buttons and stops at the first active one per name, which
    // counts as busy only if it is not interactable. A key with no names gives false.
    for (const std::string& name : KeyNames(key))
        if (engine::Button* b = FindKey(root, name, true, false); b && !b->IsInteractable()) return true;
    return false;
}

}  // namespace kavrin::scenes
