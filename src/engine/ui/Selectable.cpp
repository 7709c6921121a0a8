/*
 * Tracks press and hover flags from pointer events and derives one state from them, the selection
 * and the interactable switches. The state is not stored: UpdateLook recomputes it and writes the
 * matching tint or sprite to the target graphic. Pointer handlers change the flags first and call
 * UpdateLook last, so the look follows at once.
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

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order of the tests is the priority. A button that is both selected and hovered shows
    // Selected, and one pressed with the pointer dragged off it falls back from Pressed to
    // Selected if it holds the selection.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pressed && _pointerInside) return SelectionState::Pressed;
    if (EventSystem::selectedObject() == gameObject()) return SelectionState::Selected;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic.get()); }

void Selectable::Select() {
    if (IsInteractable()) EventSystem::SetSelected(gameObject());
}

void Selectable::UpdateLook() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    SelectionState st = currentSelectionState();
    // The other transitions, None and Animation, leave the graphic untouched.
    if (transition == Transition::ColorTint) {
        Color c = colors.normalColor;
        switch (st) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
        }
        c *= colors.colorMultiplier;
        // The multiplier also scales alpha, so the result has to be brought back into 0..1: the
        // default disabled colour times 2 becomes 1.56 and alpha 1, clamped to opaque white.
        c = glm::clamp(c, Color(0), Color(1));
        // Redraw is requested on a real change only, so UpdateLook can run repeatedly without cost
        // to an idle screen.
        if (g->canvasRendererColor != c) {
            g->canvasRendererColor = c;
            Engine::Get().MarkDirty();
        }
    } else if (transition == Transition::SpriteSwap) {
        if (auto* img = dynamic_cast<Image*>(g)) {
            // Stays null for Normal, which removes the override and lets the image's own sprite
            // show again.
            std::shared_ptr<Sprite> want;
            switch (st) {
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
    // Set even when not interactable; the Disabled test comes first, so the look does not change.
    _pressed = true;
    _pointerInside = true;
    UpdateLook();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != 0) return;
    _pressed = false;
    // A pointer with an id of 0 or more counts as gone once released, while one with a negative id
    // stays inside and keeps the highlight until it exits.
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

void Selectable::OnDisable() {
    // No exit or release event is relied on after disabling, so the flags are cleared here;
    // otherwise the element could come back looking pressed.
    _pressed = false;
    _pointerInside = false;
    if (EventSystem::selectedObject() == gameObject()) EventSystem::SetSelected(nullptr);
}

}  // namespace engine
