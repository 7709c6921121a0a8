/*
 * Blends the screen cover from one colour to another over time. FadeOut sets the start, target and
 * duration and enables the behaviour; LateUpdate draws the blend, advances it, and switches
 * everything off once a fade to zero alpha is done. FadeIn is a FadeOut to a transparent colour,
 * and Flash alternates the two from a coroutine.
 */
#include "toolkit/CameraFade.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/Input.h"

namespace Nolvarine {

void CameraFade::Awake() { EnsureOverlay(); }

void CameraFade::EnsureOverlay() {
    // Also called every LateUpdate, so an overlay that was destroyed is built again.
    if (_overlay) return;
    engine::GameObject* go = engine::GameObject::Create("Fade", transform());
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    auto* img = go->AddComponent<engine::Image>();
    img->raycastTarget = false;
    img->SetEnabled(false);
    _overlay = img;
}

engine::Color CameraFade::CurrentColor() const {
    const float t = _currentPos;
    return {_lastFadeColor.r + (_targetColor.r - _lastFadeColor.r) * t,
            _lastFadeColor.g + (_targetColor.g - _lastFadeColor.g) * t,
            _lastFadeColor.b + (_targetColor.b - _lastFadeColor.b) * t,
            _lastFadeColor.a + (_targetColor.a - _lastFadeColor.a) * t};
}

bool CameraFade::drawing() const { return _overlay && _overlay->enabled() && _overlay->gameObject()->activeInHierarchy(); }

void CameraFade::FadeOut(float time, engine::Color color) {
    // Taken before the target and position change, so a fade begun in the middle of another starts
    // from the colour on screen.
    _lastFadeColor = CurrentColor();
    // From alpha 0.25 to 1 with a time of 2, the fade lasts 0.75 * 2 = 1.5 seconds. Equal alphas
    // give 0, and the fade counts as complete at once.
    _time = std::fabs(color.a - _lastFadeColor.a) * time;
    _targetColor = color;
    _currentPos = _time == 0 ? 1.0f : 0.0f;
    SetEnabled(true);
}

void CameraFade::FadeIn(float time) {
    engine::Color c = _lastFadeColor;
    FadeOut(time, {c.r, c.g, c.b, 0});
}

void CameraFade::LateUpdate() {
    EnsureOverlay();
    // A finished fade to an opaque colour does not stop here and keeps being drawn.
    if (_currentPos >= 1 && _targetColor.a == 0) {
        _overlay->SetEnabled(false);
        SetEnabled(false);
        return;
    }
    _overlay->color = CurrentColor();
    // While the loader has muted input the cover also keeps presses off the
    // screen being replaced.
    _overlay->raycastTarget = !Input::enabled();
    _overlay->SetEnabled(true);
    if (_time != 0 && _currentPos < 1) {
        // Snapped to 1 at the end, so float steps neither add a frame nor
        // overshoot the target colour.
        if (!pause) _currentPos += engine::Time::deltaTime / _time;
        if (_currentPos > 1 - 1e-5f) _currentPos = 1;
    } else {
        _currentPos = 1;
    }
}

void CameraFade::OnDisable() {
    if (_overlay) _overlay->SetEnabled(false);
}

void CameraFade::Flash(float time, engine::Color color, int count) { StartCoroutine(coFlash(time, color, count)); }

engine::Sequence CameraFade::coFlash(float time, engine::Color color, int count) {
    for (int i = 0; i < count; ++i) {
        // LateUpdate moves the fade that this loop waits on, so pausing a running fade also holds
        // up the flash.
        FadeOut(time * 0.5f, color);
        while (!FadeCompleted()) co_yield nullptr;
        FadeIn(time * 0.5f);
        while (!FadeCompleted()) co_yield nullptr;
    }
}

}  // namespace Nolvarine
