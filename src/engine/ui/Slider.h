#pragma once
// A horizontal slider: a press or a drag on it puts the value where the
// pointer is; with the keyboard's ring on it, Left and Right (and Down and
// Up) move it by one step. The fill grows from
// the left edge up to the value and the handle sits at the value.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IBeginDragHandler, public IDragHandler {
public:
    using SliderEvent = UIEvent<float>;
    SliderEvent onValueChanged;
    Ref<RectTransform> fillRect;    // anchored from the left edge to the value
    Ref<RectTransform> handleRect;  // anchored at the value
    float minValue = 0;
    float maxValue = 1;
    float step = 0.1f;  // a key press moves this much; drags settle on it too

    float value() const { return _value; }
    // Clamped to the range and to a whole number of steps; listeners hear of a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The part of the range the value stands at (0 at the left end).
    float normalizedValue() const;
    // A key with the ring on the slider; true when the slider used it.
    bool OnKey(int keyCode);

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void Awake() override;

private:
    void Set(float v, bool notify);
    void FromPointer(const PointerEventData& e);
    void UpdateVisuals();
    float _value = 0;
};

}  // namespace engine
