/*
 * Holds an upright and a wide set of values for chosen elements and switches them when the canvas
 * changes shape. Registering an element copies its present values as the upright ones, so it has
 * to happen while the screen still stands as built. SetLayout then compares the canvas with the
 * stored mode and writes one of the two sets only when they differ.
 */
#include "scenes/OrientationLayout.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace kavrin::scenes {

namespace {

Place PlaceOf(const engine::RectTransform* rt) {
    return {rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta};
}

}  // namespace

OrientationLayout* OrientationLayout::On(engine::GameObject* root) {
    if (auto* l = root->GetComponent<OrientationLayout>()) return l;
    return root->AddComponent<OrientationLayout>();
}

// The upright screens are 1080 units wide and 1920 high; two of their
// columns side by side need about 2500 of the canvas's width at its 1920
// height (a 4:3 tablet on its side has 2560).
bool OrientationLayout::IsWide(engine::Rect canvas) { return canvas.height > 0 && canvas.width >= 1.3f * canvas.height; }

// Judged by the root canvas, so a nested one gets the screen's answer; without a canvas it is
// upright.
bool OrientationLayout::IsWide(const engine::GameObject* go) {
    const auto* canvas = go ? go->GetComponentInParent<engine::Canvas>() : nullptr;
    if (!canvas) return false;
    const auto* rt = dynamic_cast<const engine::RectTransform*>(canvas->rootCanvas()->transform());
    return rt && IsWide(rt->rect());
}

void OrientationLayout::Wide(engine::RectTransform* rt, const Place& wide) {
    if (rt) _spots.push_back({engine::Ref<engine::RectTransform>(rt), PlaceOf(rt), wide});
}

void OrientationLayout::WideScale(engine::RectTransform* rt, float scale) {
    if (rt) _scales.push_back({engine::Ref<engine::RectTransform>(rt), rt->localScale, scale});
}

// Left at 0, the minimum keeps its upright value and the maximum becomes `size`.
void OrientationLayout::WideFont(engine::Text* t, int size, int bestFitMin, int bestFitMax) {
    if (!t) return;
    _fonts.push_back({engine::Ref<engine::Text>(t), t->fontSize, t->resizeTextMinSize, t->resizeTextMaxSize, size,
                      bestFitMin > 0 ? bestFitMin : t->resizeTextMinSize, bestFitMax > 0 ? bestFitMax : size});
}

void OrientationLayout::SetLayout() {
    const int mode = IsWide(gameObject()) ? 1 : 0;
    // _mode starts at -1, so the first call applies a set whichever way the canvas stands.
    if (mode == _mode) return;
    // Stored before the callbacks run, so wide() already gives the new answer in them.
    _mode = mode;
    const bool w = mode == 1;
    for (const Spot& s : _spots)
        if (s.rt) Apply(s.rt.get(), w ? s.wide : s.tall);
    for (const Scale& s : _scales)
        if (s.rt) s.rt->localScale = w ? engine::Vector3(s.wide, s.wide, 1) : s.tall;
    for (const FontSize& f : _fonts) {
        if (!f.text) continue;
        f.text->fontSize = w ? f.wide : f.tall;
        f.text->resizeTextMinSize = w ? f.wideMin : f.tallMin;
        f.text->resizeTextMaxSize = w ? f.wideMax : f.tallMax;
        f.text->SetAllDirty();
    }
    for (auto& f : _changed) f(w);
    engine::Engine::Get().MarkDirty();
}

}  // namespace kavrin::scenes
