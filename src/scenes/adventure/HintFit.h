#pragma once
// Keeps the answer right under its words on the hint screen: the cards to
// take and the code follow the message's real height instead of waiting at
// a fixed place far below a one-line text.
#include "engine/core/Object.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {
class Text;
}

namespace kavrin::scenes {

class HintFit : public engine::LayoutGroup {
public:
    engine::Ref<engine::Text> message, take, code;
    float gap = 60;
    float takeHeight = 100 + 290;  // the caption and the grid of cards under it

    void SetLayout() override;
    engine::Vector2 PreferredSize() const override { return {0, 0}; }
};

}  // namespace kavrin::scenes
