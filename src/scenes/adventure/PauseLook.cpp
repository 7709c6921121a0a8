/*
 * Compares the state of the game with what was last shown, each frame, and touches the screen when
 * the two differ. The components share one test, PauseLook::Paused, so countdown, cover and
 * headers agree. Nudge just records a time common to all PauseLook objects; their next LateUpdate
 * turns it into the line and the beating button. Each _shown starts at -1, which no real state
 * equals, so the first pass applies the state.
 */
#include "scenes/adventure/PauseLook.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/GameLabel.h"

namespace kavrin::scenes {

namespace {

// How long the line saying what to press stays, and how the play button pulses meanwhile.
constexpr double kNudgeSeconds = 3.0;
constexpr float kPulse = 0.08f;

double& NudgedAt() {
    // Far enough back that a game just launched does not count as nudged: at clock 0 the
    // difference is 100 seconds, well over 3.
    static double at = -100;
    return at;
}

void SetKey(engine::Text* t, const char* key, const char* fallback) {
    if (!t) return;
    auto* label = t->GetComponent<GameLabel>();
    // Called on every frame of a nudge, so an unchanged key must cost nothing.
    if (!label || label->key == key) return;
    label->key = key;
    label->fallback = fallback;
    label->Refresh();
    t->SetAllDirty();
}

}  // namespace

// A finished game, one with its end code, is not paused, and neither is one that has not started
// or a null one.
bool PauseLook::Paused(const Adventure* a) { return a && a->started() && !a->playing() && !a->endCode(); }

void PauseLook::Nudge() {
    NudgedAt() = engine::Time::realtimeSinceStartupAsDouble;
    engine::Engine::Get().MarkDirty();
}

Adventure* PauseLook::Game() {
    // Looked up again on each call until an Adventure is found, then kept.
    if (!_adventure) _adventure = GetComponentInParent<Adventure>();
    return _adventure.get();
}

void PauseLook::LateUpdate() {
    Adventure* a = Game();
    if (!a) return;
    const double now = engine::Time::realtimeSinceStartupAsDouble;
    const bool paused = Paused(a);
    const bool waiting = !a->playing() && !a->endCode();  // before the first play too
    const bool nudged = waiting && now - NudgedAt() < kNudgeSeconds;
    // One bit for each condition, so any change alters the number: paused is 5, paused and nudged
    // 7, nudged before the first play 6.
    const int shown = (paused ? 1 : 0) + (nudged ? 2 : 0) + (waiting ? 4 : 0);
    if (words && over) {
        // The words stand where the countdown stands, in either shape of the screen.
        words->anchorMin = over->anchorMin;
        words->anchorMax = over->anchorMax;
        words->pivot = over->pivot;
        words->anchoredPosition = over->anchoredPosition;
        words->sizeDelta = over->sizeDelta;
    }
    // The beat moves every frame, and the line goes by itself.
    if (nudged) engine::Engine::Get().NextChangeIn(0);
    if (play) {
        // A gentle beat of the play button while the line is shown.
        const float s = nudged ? 1 + kPulse * static_cast<float>(std::sin((now - NudgedAt()) * 8.0)) : 1;
        auto* rt = dynamic_cast<engine::RectTransform*>(play->transform());
        // The scale swings between 0.92 and 1.08, about once every 0.8 seconds. When the nudge is
        // over s is exactly 1, so the button is put back once and then left alone.
        if (rt && rt->localScale.x != s) {
            rt->localScale = {s, s, 1};
            engine::Engine::Get().MarkDirty();
        }
    }
    // When the three seconds end, shown drops from 7 to 5, and that difference takes the line
    // down.
    if (shown == _shown && !nudged) return;
    _shown = shown;
    if (dimmed) dimmed->alpha = paused ? dimAlpha : 1;
    if (words) words->gameObject()->SetActive(paused || nudged);
    if (title) title->gameObject()->SetActive(paused);
    if (why) {
        why->gameObject()->SetActive(nudged);
        if (a->started()) SetKey(why.get(), "ui_paused_play", "Press \u25B6 to play on");
        else SetKey(why.get(), "ui_press_play_to_start", "Press \u25B6 to start the countdown");
    }
    engine::Engine::Get().MarkDirty();
}

void PausedPress::OnPointerClick(engine::PointerEventData&) {
    auto* b = GetComponent<engine::Button>();
    const Adventure* a = GetComponentInParent<Adventure>();
    // A usable button answers its own press; this speaks up for a disabled one, before the first
    // play as well as during a pause.
    if (b && !b->IsInteractable() && a && !a->playing() && !a->endCode()) PauseLook::Nudge();
}

void PauseCover::LateUpdate() {
    const int shown = PauseLook::Paused(Adventure::instance()) ? 1 : 0;
    // Without a cover nothing is recorded, so the state is still applied once one is set.
    if (shown == _shown || !cover) return;
    _shown = shown;
    cover->SetActive(shown == 1);
    engine::Engine::Get().MarkDirty();
}

void HeaderPause::LateUpdate() {
    const int shown = PauseLook::Paused(Adventure::instance()) ? 1 : 0;
    if (shown == _shown) return;
    _shown = shown;
    if (dimmed) dimmed->alpha = shown ? 0.4f : 1;
    if (label) label->gameObject()->SetActive(shown == 1);
    engine::Engine::Get().MarkDirty();
}

}  // namespace kavrin::scenes
