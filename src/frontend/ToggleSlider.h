#pragma once
// The on/off look of a switch: a knob that jumps between two places and two
// labels that swap.
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
class Toggle;
}  // namespace engine

namespace kavrin {

class ToggleSlider : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> slider;  // the knob
    engine::Vector2 positionOff{0, 0};
    engine::Vector3 scaleOff{1, 1, 1};
    engine::Vector2 positionOn{0, 0};
    engine::Vector3 scaleOn{1, 1, 1};
    engine::Ref<engine::GameObject> labelOff;
    engine::Ref<engine::GameObject> labelOn;

    void Awake() override;
    void OnEnable() override;
    void OnToggleChanged(bool isOn);

    engine::Ref<engine::Toggle> _toggle;
};

}  // namespace kavrin
