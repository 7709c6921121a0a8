/*
 * Moves the controls of the game screen, built elsewhere, into one of four arrangements: upright
 * or wide, each with or without the code button. SetLayout works out which one applies, returns
 * early if it is already in place, and otherwise rewrites places, scales and font limits. Rect and
 * Put pass over controls that are missing, so a partly filled screen can still be laid out. At the
 * end the texts and the engine are marked dirty so that the new arrangement is drawn.
 */
#include "scenes/adventure/GameScreenLayout.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "scenes/Builder.h"
#include "scenes/OrientationLayout.h"

namespace kavrin::scenes {

namespace {

// An empty reference or a transform that is not a RectTransform gives null, which Put ignores.
template <class T>
engine::RectTransform* Rect(const engine::Ref<T>& c) {
    return c ? dynamic_cast<engine::RectTransform*>(c->transform()) : nullptr;
}

// The scale is written on each call, so actions enlarged for the wide shape return to 1 when the
// screen turns upright.
void Put(engine::RectTransform* rt, const Place& p, float scale = 1) {
    if (!rt) return;
    Apply(rt, p);
    rt->localScale = {scale, scale, 1};
}

// A size at a point of the parent, centred on it.
Place At(engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 offset) {
    return {anchor, anchor, {0.5f, 0.5f}, offset, size};
}

}  // namespace

void GameScreenLayout::SetLayout() {
    Adventure* a = adventure.get();
    if (!a) return;
    Adventure::UIElements& ui = a->ui;
    const bool wide = OrientationLayout::IsWide(gameObject());
    // A missing code button counts as an adventure without codes, just like an inactive one.
    const bool codes = ui.buttonCode && ui.buttonCode->gameObject()->activeSelf();
    // Upright with codes is 0, wide with codes 1, upright without 2, wide without 3. _laidOut
    // starts at -1, so the first pass with an adventure set is never skipped.
    const int mode = (wide ? 1 : 0) + (codes ? 0 : 2);
    // Controls have to be assigned before the pass that places them: a later pass does nothing
    // until the shape or the code button changes.
    if (mode == _laidOut) return;
    _laidOut = mode;

    const engine::Vector2 action{320, 300};
    engine::Text* timer = ui.timerText.get();
    engine::Text* autoText = ui.autoText.get();
    if (!wide) {
        Put(Rect(ui.timerText), Place::Anchored({0.5f, 1}, {1060, 360}, {0, -220}));
        if (timer) {
            timer->fontSize = 300;
            // Undoes the best fit that the wide branch turns on; whatever one branch changes, the
            // other has to set as well.
            timer->resizeTextForBestFit = false;
        }
        Put(Rect(ui.timerOffImage), Place::Anchored({0.5f, 1}, {280, 280}, {0, -260}));
        // Two lines: the automatic mode says what it does.
        Put(Rect(ui.autoText), Place::Anchored({0.5f, 1}, {1000, 104}, {0, -588}));
        Put(Rect(ui.penaltyText), Place::Anchored({0.5f, 1}, {1000, 104}, {0, -588}));
        if (autoText) autoText->resizeTextMaxSize = 40;
        const Place play = Place::Anchored({0.5f, 1}, {320, 320}, {0, -700});
        Put(Rect(ui.buttonPlay), play);
        Put(Rect(ui.buttonPause), play);
        Put(teamName.get(), Place::Anchored({0.5f, 1}, {500, 110}, {-265, -1050}));
        Put(modeButton.get(), Place::Anchored({0.5f, 1}, {500, 110}, {265, -1050}));
        auto bottom = [&](engine::Vector2 pos) { return Place::Anchored({0.5f, 0}, action, pos); };
        Put(Rect(ui.buttonCode), bottom({-kColumn, kRowTop}));
        // With codes the actions form a grid at x = -350, 0 and 350; without them, four take their
        // places from the adventure's UI settings and the penalty button stays put.
        Put(Rect(ui.buttonHint), bottom(codes ? engine::Vector2{0, kRowTop} : ui.noCodeHintPos));
        Put(Rect(ui.buttonMachine), bottom(codes ? engine::Vector2{kColumn, kRowTop} : ui.noCodeMachinePos));
        Put(Rect(ui.buttonHidden), bottom(codes ? engine::Vector2{-kColumn, kRowBottom} : ui.noCodeHiddenPos));
        Put(Rect(ui.buttonHintList), bottom(codes ? engine::Vector2{0, kRowBottom} : ui.noCodeHintListPos));
        Put(Rect(ui.buttonPenalty), bottom({kColumn, kRowBottom}));
    } else {
        // The left half below the top bar: the countdown, its note, the play button.
        const Place timerPlace{{0.02f, 0.5f}, {0.52f, 0.5f}, {0.5f, 0.5f}, {0, 260}, {0, 640}};
        // The anchors span 0.02 to 0.52 of the width and the size adds 0, so the text is half the
        // parent wide, centred on 0.27, which is kLeftColumn.
        Put(Rect(ui.timerText), timerPlace);
        if (timer) {
            // As large as the half allows: a 4:3 tablet has less of it than a laptop.
            timer->resizeTextForBestFit = true;
            timer->resizeTextMinSize = 200;
            timer->resizeTextMaxSize = kWideTimerMax;
            timer->fontSize = kWideTimerMax;
        }
        Put(Rect(ui.timerOffImage), At({kLeftColumn, 0.5f}, {420, 420}, {0, 260}));
        Put(Rect(ui.autoText), Place{{0.02f, 0.5f}, {0.52f, 0.5f}, {0.5f, 0.5f}, {0, -104}, {0, 124}});
        Put(Rect(ui.penaltyText), Place{{0.02f, 0.5f}, {0.52f, 0.5f}, {0.5f, 0.5f}, {0, -104}, {0, 124}});
        if (autoText) autoText->resizeTextMaxSize = 58;
        const Place play = At({kLeftColumn, 0.5f}, {360, 360}, {0, -420});
        Put(Rect(ui.buttonPlay), play);
        Put(Rect(ui.buttonPause), play);
        // Below the play button, as large as the countdown's words.
        Put(teamName.get(), At({kLeftColumn, 0.5f}, {900, 130}, {0, -680}));
        Put(modeButton.get(), At({kLeftColumn, 0.5f}, {760, 120}, {0, -840}));
        // The spacing grows with the buttons: 350 * 1.15 = 402.5 between centres, for actions 320
        // * 1.15 = 368 wide.
        const float step = kColumn * kWideActions, row = 170 * kWideActions;
        auto right = [&](float x, float y) { return At({kRightColumn, 0.5f}, action, {x, y}); };
        Put(Rect(ui.buttonCode), right(-step, row), kWideActions);
        // Without the code button the two actions left in the top row move to half a step either
        // side of the centre, about 201 units, over the full row of three.
        Put(Rect(ui.buttonHint), codes ? right(0, row) : right(-step / 2, row), kWideActions);
        Put(Rect(ui.buttonMachine), codes ? right(step, row) : right(step / 2, row), kWideActions);
        Put(Rect(ui.buttonHidden), right(-step, -row), kWideActions);
        Put(Rect(ui.buttonHintList), right(0, -row), kWideActions);
        Put(Rect(ui.buttonPenalty), right(step, -row), kWideActions);
    }
    if (teamName)
        if (auto* name = teamName->GetComponentInChildren<engine::Text>(true)) {
            name->resizeTextMaxSize = wide ? 58 : 40;
            name->resizeTextMinSize = wide ? 48 : 30;
            name->SetAllDirty();
        }
    // The table's time reads like the team's name beside it.
    if (modeButton)
        if (auto* label = modeButton->GetComponentInChildren<engine::Text>(true)) {
            label->resizeTextMaxSize = wide ? 56 : 44;
            label->resizeTextMinSize = wide ? 40 : 28;
            label->SetAllDirty();
        }
    for (engine::Text* t : {timer, autoText, ui.penaltyText.get()})
        if (t) t->SetAllDirty();
    engine::Engine::Get().MarkDirty();
}

}  // namespace kavrin::scenes
