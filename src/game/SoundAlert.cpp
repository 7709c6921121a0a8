/*
 * Shows an overlay at its default or a given position and fades its alpha up and down in a
 * coroutine until stopped.
 */
#include "game/SoundAlert.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/Tween.h"

namespace kavrin {

void SoundAlert::Show() {
    if (!_trans) _trans = dynamic_cast<engine::RectTransform*>(transform());
    // Taken once, at the first Show, before Show(position) can move the overlay; later calls
    // return to it.
    if (!_hasDefault && _trans) {
        _defaultPosition = _trans->anchoredPosition;
        _hasDefault = true;
    }
    if (_trans) _trans->anchoredPosition = _defaultPosition;
    bool wasActive = gameObject()->activeSelf();
    gameObject()->SetActive(true);
    // Showing it again restarts the pulse rather than running two.
    if (wasActive) StopCoroutine("pulse");
    if (isActiveAndEnabled()) StartCoroutine(coPulse(), "pulse");
}

void SoundAlert::Show(engine::Vector2 position) {
    // Must come first, since it puts the overlay back at its default position.
    Show();
    if (_trans) _trans->anchoredPosition = position;
}

void SoundAlert::Hide() { gameObject()->SetActive(false); }

engine::Sequence SoundAlert::coPulse() {
    if (overlayCanvas) overlayCanvas->alpha = 0;
    // A half period of zero would make the loop below spin without ever yielding.
    float half = pulseHalfPeriod > 0 ? pulseHalfPeriod : 0.5f;
    while (true) {
        for (int direction = 0; direction < 2; ++direction) {
            for (float t = 0; t < half;) {
                co_yield nullptr;
                t += engine::Time::deltaTime;
                // Capped at 1 so a long frame still ends the fade exactly at its limit.
                float k = Nolvarine::Tween::easeInOutCubic(0, 1, t >= half ? 1.0f : t / half);
                if (overlayCanvas) overlayCanvas->alpha = direction == 0 ? k : 1 - k;
            }
        }
    }
}

}  // namespace kavrin
