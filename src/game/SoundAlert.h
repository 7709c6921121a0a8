#pragma once
// The pulsing overlay shown while a story sound plays.
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace kavrin {

class SoundAlert : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasGroup> overlayCanvas;
    float pulseHalfPeriod = 0.5f;

    void Show();
    void Show(engine::Vector2 position);
    void Hide();

private:
    engine::Sequence coPulse();
    engine::Ref<engine::RectTransform> _trans;
    engine::Vector2 _defaultPosition{0, 0};
    bool _hasDefault = false;
};

}  // namespace kavrin
