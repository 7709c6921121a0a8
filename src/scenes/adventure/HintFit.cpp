#include "scenes/adventure/HintFit.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace kavrin::scenes {

namespace {

bool Showing(const engine::Text* t) { return t && t->gameObject()->activeSelf() && t->enabled() && !t->text.empty(); }

}  // namespace

void HintFit::SetLayout() {
    if (!Showing(message.get())) return;
    engine::RectTransform* m = message->rectTransform();
    // The words' own height (the box was sized for the longest hint).
    const float words = message->preferredHeight() + 10;
    const float top = m->anchoredPosition.y;
    float cursor = top - std::min(words, m->sizeDelta.y) - gap;
    for (engine::Text* t : {take.get(), code.get()}) {
        if (!t || !t->gameObject()->activeSelf()) continue;
        engine::RectTransform* rt = t->rectTransform();
        // Only what the screen put below the words moves up under them.
        if (rt->anchoredPosition.y < cursor) rt->anchoredPosition = {rt->anchoredPosition.x, cursor};
        cursor = rt->anchoredPosition.y - (t == take.get() ? takeHeight : 0) - gap;
    }
}

}  // namespace kavrin::scenes
