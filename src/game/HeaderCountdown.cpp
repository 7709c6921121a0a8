/*
 * Copies the game screen's countdown, text and colour, into a panel's header, touching the copy
 * only where it differs.
 */
#include "game/HeaderCountdown.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"

namespace kavrin {

void HeaderCountdown::LateUpdate() {
    engine::Text* t = text.get();
    if (!t) return;
    if (!_adventure) _adventure = Adventure::Of(*this);
    Adventure* a = _adventure.get();
    engine::Text* source = a ? a->ui.timerText.get() : nullptr;
    const bool show = a && source && a->started() && !a->endCode() && source->isActiveAndEnabled();
    if (t->enabled() != show) {
        t->SetEnabled(show);
        engine::Engine::Get().MarkDirty();
    }
    // Text and colour go stale while hidden; the call that shows the copy again also updates them.
    if (!show) return;
    if (t->text != source->text) t->text = source->text;
    if (t->color != source->color) {
        t->color = source->color;
        t->SetAllDirty();
    }
}

}  // namespace kavrin
