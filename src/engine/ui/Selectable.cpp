/*
 * Turns pointer, selection and interactable state into the look of a control's target graphic.
 * Pointer events set two flags, currentSelectionState ranks them against the disabled and selected
 * states, and UpdateLook writes the matching tint or sprite. The selection itself lives in
 * EventSystem, so a control compares itself with the selected object and keeps no flag of its own.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace engine {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::InteractableOf(gameObject());
}

// The order of the tests is the ranking: disabled beats everything, a press shows only while the
// pointer is inside, and a selected control does not show the hover look.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pressed && _pointerInside) return SelectionState::Pressed;
    if (EventSystem::selectedObject() == gameObject()) return SelectionState::Selected;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

// The pointer over a control must show, whatever its colour: dark keys
// light up, light ones (cards, cream icons) darken. A template that chose
// its own hover colour keeps it.
Color Selectable::HoverTint(Color base) const {
    const ColorBlock defaults;
    // A highlight colour equal to the default counts as not chosen.
    if (colors.highlightedColor != defaults.highlightedColor) return colors.highlightedColor;
    const float luminance = 0.2126f * base.r + 0.7152f * base.g + 0.0722f * base.b;
    const float k = luminance < 0.6f ? kHoverLighten : kHoverDarken;
    // A faint surface (a cell drawn by its picture) glows instead.
    const float a = base.a > 0 && base.a < 0.2f ? 0.2f / base.a : 1.0f;
    // With alpha 0.05 the factor is 0.2 / 0.05 = 4, which brings the surface up to 0.2. Zero alpha
    // keeps factor 1, avoiding a division by zero.
    return {k, k, k, a};
}

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic.get()); }

void Selectable::Select() {
    if (IsInteractable()) EventSystem::SetSelected(gameObject());
}

void Selectable::UpdateLook() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    SelectionState st = currentSelectionState();
    if (transition == Transition::ColorTint) {
        Color c = colors.normalColor;
        switch (st) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = HoverTint(g->color); break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
        }
        c *= colors.colorMultiplier;
        c = glm::clamp(c, Color(0), Color(8));  // a hover may brighten; the drawn colour is clamped
        // Compared first, so repeated calls in the same state cause no redraw.
        if (g->canvasRendererColor != c) {
            g->canvasRendererColor = c;
            Engine::Get().MarkDirty();
        }
    } else if (transition == Transition::SpriteSwap) {
        if (auto* img = dynamic_cast<Image*>(g)) {
            std::shared_ptr<Sprite> want;
            switch (st) {
            // An empty override brings the image's own sprite back.
            case SelectionState::Normal: break;
            case SelectionState::Highlighted: want = spriteState.highlightedSprite; break;
            case SelectionState::Pressed: want = spriteState.pressedSprite; break;
            case SelectionState::Selected: want = spriteState.selectedSprite; break;
            case SelectionState::Disabled: want = spriteState.disabledSprite; break;
            }
            if (img->overrideSprite != want) {
                img->overrideSprite = want;
                Engine::Get().MarkDirty();
            }
        }
    }
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != 0) return;
    if (IsInteractable()) Select();
    // Set on a disabled control too; currentSelectionState still reports Disabled for it.
    _pressed = true;
    _pointerInside = true;
    UpdateLook();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != 0) return;
    _pressed = false;
    // Fingers have ids from 0 and stop hovering once lifted; the mouse, -1, is still over the
    // control.
    if (e.pointerId >= 0) _pointerInside = false;
    UpdateLook();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    UpdateLook();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    UpdateLook();
}

// Clears the flags so the control does not come back pressed or hovered, and gives up the
// selection only if it holds it.
void Selectable::OnDisable() {
    _pressed = false;
    _pointerInside = false;
    if (EventSystem::selectedObject() == gameObject()) EventSystem::SetSelected(nullptr);
}

}  // namespace engine
