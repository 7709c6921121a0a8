#pragma once
// A paused game must look paused: a group that comes back to the table, or
// a game resumed after the app was closed, should never play on a stopped
// clock without seeing it. While the game has started and is paused, the
// countdown dims and a word says "Paused" over it; on the panels that cover
// the game screen their small countdown dims and says so too. A key or a
// press that does nothing while paused is answered with a line under it
// saying what to press.
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

namespace kavrin {
class Adventure;
}

namespace kavrin::scenes {

class PauseLook : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasGroup> dimmed;   // the countdown
    engine::Ref<engine::RectTransform> over;   // where the words stand (they follow its place)
    engine::Ref<engine::RectTransform> words;  // "Paused" and, after a nudge, what to press
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> why;
    engine::Ref<engine::Button> play;          // pulses after a nudge
    float dimAlpha = 0.3f;

    // True when the game has begun and its countdown does not run.
    static bool Paused(const Adventure* a);
    // A key or a press that does nothing now: says what to press, for a while.
    static void Nudge();

    void LateUpdate() override;

private:
    Adventure* Game();
    engine::Ref<Adventure> _adventure;
    int _shown = -1;
};

// Answers a press on an action button that cannot be used while the game
// waits for play (the button is still drawn, so players press it).
class PausedPress : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData& e) override;
};

// Covers an open machine while the game is paused, with the way to play on:
// a machine solved on a stopped clock is a game played unknowingly paused.
class PauseCover : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> cover;
    void LateUpdate() override;

private:
    int _shown = -1;
};

// The small countdown of a panel dims and says "Paused" under it.
class HeaderPause : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasGroup> dimmed;
    engine::Ref<engine::Text> label;
    void LateUpdate() override;

private:
    int _shown = -1;
};

}  // namespace kavrin::scenes
