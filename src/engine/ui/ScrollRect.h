#pragma once
// Drags move `content` inside `viewport`, clamped to the content's edges.
// A drag that starts on a button inside it cancels the button's press.
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler,
                   public IEndDragHandler, public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;  // drawn as Clamped
    bool inertia = false;
    float scrollSensitivity = 120;  // canvas units per wheel notch: about half a list item

    // 0..1 along each axis (0 left/bottom, 1 right/top); 1 vertical shows the top.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);

    UIEvent<Vector2> onValueChanged;  // the normalized position after a change

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    // Keeps the content inside the viewport.
    void Clamp();

private:
    RectTransform* viewRect() const;
    Vector2 _dragStartContent{0, 0};
    Vector2 _dragStartPointer{0, 0};
};

}  // namespace engine
