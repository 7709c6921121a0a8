#pragma once
// Two arrangements of one screen: upright as built (a phone in the hand),
// and wide (a laptop, a tablet on its side, a phone turned), where the parts
// stand side by side and grow, so the width is used and the words can be
// read across a table. The arrangement follows the canvas at every layout:
// a turned phone or a resized window gets what a fresh start at that size
// gets.
//
//   auto* layout = OrientationLayout::On(root);
//   layout->Wide(timer->rectTransform(), Place{...});        // where it goes when wide
//   layout->WideScale(buttons, 1.2f);                         // and how large
//   layout->WideFont(message, 64, 58, 64);                    // a text's size when wide
#include <functional>
#include <vector>

#include "engine/ui/LayoutGroup.h"
#include "scenes/Builder.h"

namespace kavrin::scenes {

class OrientationLayout : public engine::LayoutGroup {
public:
    // The layout on `root`, added when it has none.
    static OrientationLayout* On(engine::GameObject* root);
    // Whether a canvas of this size (in its own units) takes the wide
    // arrangement: it is wide enough for two columns of the upright design.
    static bool IsWide(engine::Rect canvas);
    // The wide arrangement of the screen this object is on.
    static bool IsWide(const engine::GameObject* anyObject);

    // Each remembers the upright state as it is now (call after building).
    void Wide(engine::RectTransform* rt, const Place& wide);
    void WideScale(engine::RectTransform* rt, float scale);
    void WideFont(engine::Text* t, int size, int bestFitMin = 0, int bestFitMax = 0);
    // Runs after each change of arrangement (true: wide).
    void OnChange(std::function<void(bool)> f) { _changed.push_back(std::move(f)); }

    bool wide() const { return _mode == 1; }

    void SetLayout() override;
    engine::Vector2 PreferredSize() const override { return {0, 0}; }

private:
    struct Spot {
        engine::Ref<engine::RectTransform> rt;
        Place tall, wide;
    };
    struct Scale {
        engine::Ref<engine::RectTransform> rt;
        engine::Vector3 tall;
        float wide;
    };
    struct FontSize {
        engine::Ref<engine::Text> text;
        int tall, tallMin, tallMax, wide, wideMin, wideMax;
    };
    std::vector<Spot> _spots;
    std::vector<Scale> _scales;
    std::vector<FontSize> _fonts;
    std::vector<std::function<void(bool)>> _changed;
    int _mode = -1;  // 0 upright, 1 wide
};

}  // namespace kavrin::scenes
