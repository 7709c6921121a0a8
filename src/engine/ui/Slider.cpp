/*
 * Keeps a number inside a range and shows it as a fraction of the slider's width. Presses, drags
 * and keys all end in SetValue and so in Set, which clamps, settles on a step, moves the anchors
 * and tells listeners; Awake only draws the value already held.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    return maxValue > minValue ? (_value - minValue) / (maxValue - minValue) : 0;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    // NaN would pass through std::clamp unchanged and stay in _value.
    if (!std::isfinite(v)) return;
    v = std::clamp(v, minValue, maxValue);
    // Steps count from minValue, not from 0. The outer clamp matters when the range is not a whole
    // number of steps: from 0 to 1 by 0.6, a value of 1 rounds to two steps, 1.2, and comes back
    // to 1.
    if (step > 0) v = std::clamp(minValue + std::round((v - minValue) / step) * step, minValue, maxValue);
    const bool changed = std::fabs(v - _value) > 1e-6f;
    _value = v;
    // Drawn even when the value is equal, since minValue or maxValue may have changed around it.
    UpdateVisuals();
    if (!changed) return;
    Engine::Get().MarkDirty();
    if (notify) onValueChanged.Invoke(_value);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin = {0, f->anchorMin.y};
        f->anchorMax = {t, f->anchorMax.y};
    }
    if (RectTransform* h = handleRect.get()) {
        h->anchorMin = {t, h->anchorMin.y};
        h->anchorMax = {t, h->anchorMax.y};
    }
}

void Slider::FromPointer(const PointerEventData& e) {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt || !IsInteractable()) return;
    const Rect r = rt->worldRect();
    if (r.width <= 0) return;
    const float t = std::clamp((e.position.x - r.x) / r.width, 0.0f, 1.0f);
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != 0) return;
    if (EventSystem::traceUi) Log::Info("UI press " + EventSystem::PathOf(gameObject()));
    FromPointer(e);
}

void Slider::OnBeginDrag(PointerEventData& e) { FromPointer(e); }
void Slider::OnDrag(PointerEventData& e) { FromPointer(e); }

bool Slider::OnKey(int keyCode) {
    if (!IsInteractable()) return false;
    // Without a step a key moves a tenth of the range.
    const float one = step > 0 ? step : (maxValue - minValue) / 10;
    switch (static_cast<KeyCode>(keyCode)) {
        case KeyCode::LeftArrow:
        case KeyCode::DownArrow: SetValue(_value - one); return true;
        case KeyCode::RightArrow:
        case KeyCode::UpArrow: SetValue(_value + one); return true;
        default: return false;
    }
}

}  // namespace engine
