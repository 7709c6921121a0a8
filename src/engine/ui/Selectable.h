#pragma once
// Base of interactive elements: interactable switch, the look of each state
// (colour tint or sprite swap on targetGraphic), and press tracking.
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Graphic;
class Image;
class Sprite;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // looks switch at once; kept for templates
};

struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> disabledSprite;
};

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler,
                   public IPointerEnterHandler, public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap, Animation };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    Ref<Graphic> targetGraphic;  // defaults to the Graphic on the same object

    // interactable, and every CanvasGroup above allows interaction.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed && _pointerInside; }
    SelectionState currentSelectionState() const;
    Image* image() const;
    void Select();

    // Applies the state's look to targetGraphic (Canvas::ForceUpdateCanvases calls it).
    void UpdateLook();
    // The tint under the pointer for a graphic of colour `base`.
    Color HoverTint(Color base) const;
    static constexpr float kHoverLighten = 1.45f, kHoverDarken = 0.8f;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void Awake() override;
    void OnDisable() override;

protected:
    bool _pressed = false;
    bool _pointerInside = false;
    std::shared_ptr<Sprite> _baseSprite;  // what the image had before a swap
    bool _swapped = false;
};

}  // namespace engine
