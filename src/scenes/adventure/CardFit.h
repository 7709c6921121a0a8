#pragma once
// Sizes a card to what it holds: its parts, top to bottom, each counted
// only while shown, with even gaps between them, and the card's height the
// sum (within the screen). A penalty card is then a short card, a code with
// cards to take and to discard a tall one; nothing sits on anything else.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace kavrin::scenes {

// A layout group: it runs with the canvas layout, before every raycast and
// every picture, so a card never shows or takes a press in its old shape.
class CardFit : public engine::LayoutGroup {
public:
    struct Part {
        engine::Ref<engine::RectTransform> rect;
        float height = 0;      // fixed height; 0: a text sized to its words
        float maxHeight = 0;   // a text's limit (it shrinks to fit beyond it)
        float gapBefore = 30;
    };
    engine::Ref<engine::RectTransform> card;
    std::vector<Part> parts;  // top to bottom
    // Shown beside the first part (a picture left of the number), not below it.
    std::vector<engine::Ref<engine::RectTransform>> besideFirst;
    float top = 60, bottom = 44, minHeight = 420, maxHeight = 1800;
    // Hidden while this one shows (the card's plain OK beside its own way on).
    engine::Ref<engine::GameObject> hideWhenShown, hiddenOne;
    // On a wide screen the card is larger (its words read across a table)
    // and wider, so its texts take fewer lines: these texts take its width.
    std::vector<engine::Ref<engine::RectTransform>> wideTexts;
    float wideScale = 1.3f, wideWidth = 1400;

    void SetLayout() override;
    engine::Vector2 PreferredSize() const override;

private:
    void ApplyShape(bool wide);
    std::string _last;  // what the parts showed at the last layout
    int _shape = -1;    // 1 wide
    float _tallWidth = 0, _tallTextWidth = 0;
};

}  // namespace kavrin::scenes
