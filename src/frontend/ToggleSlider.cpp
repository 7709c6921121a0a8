/*
 * Copies the toggle's value onto the knob and the labels, on each change and on enable, so the
 * look is right before the first change.
 */
#include "frontend/ToggleSlider.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace kavrin {

void ToggleSlider::Awake() {
    _toggle = GetComponent<engine::Toggle>();
    if (_toggle) {
        // The listener tests its Ref, since the toggle may call it after this component is gone.
        engine::Ref<ToggleSlider> self(this);
        _toggle->onValueChanged.AddListener([self](bool on) {
            if (self) self->OnToggleChanged(on);
        });
    }
}

void ToggleSlider::OnEnable() {
    if (_toggle) OnToggleChanged(_toggle->isOn());
}

void ToggleSlider::OnToggleChanged(bool isOn) {
    if (labelOff) labelOff->SetActive(!isOn);
    if (labelOn) labelOn->SetActive(isOn);
    if (slider) {
        slider->anchoredPosition = isOn ? positionOn : positionOff;
        slider->localScale = isOn ? scaleOn : scaleOff;
    }
}

}  // namespace kavrin
