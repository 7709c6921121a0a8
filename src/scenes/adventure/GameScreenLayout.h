#pragma once
// Places the game screen's countdown, play button and six actions for the
// screen it is on. Upright, as on a phone: the countdown over the play
// button over two rows of actions. Wide (a laptop, a tablet on its side):
// the countdown with its play button on the left, as large as the left half
// allows so it reads across a table, the actions on the right. An adventure
// without codes has no code button: the others close up in either shape.
#include "engine/core/Object.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace kavrin {
class Adventure;
}

namespace kavrin::scenes {

class GameScreenLayout : public engine::LayoutGroup {
public:
    engine::Ref<Adventure> adventure;
    // Under the play button before the first play, side by side: the team's
    // name and the table's time.
    engine::Ref<engine::RectTransform> teamName;
    engine::Ref<engine::RectTransform> modeButton;

    // Upright places (canvas units, from the bottom centre for the actions).
    static constexpr float kRowTop = 420, kRowBottom = 80, kColumn = 350;
    // Wide: the two columns' centres (fractions of the width) and how much
    // larger the actions are.
    static constexpr float kLeftColumn = 0.27f, kRightColumn = 0.76f, kWideActions = 1.15f;
    // The countdown's largest size when wide (digits about 145 px high on a 1280x800 screen).
    static constexpr int kWideTimerMax = 480;

    void SetLayout() override;
    engine::Vector2 PreferredSize() const override { return {0, 0}; }

private:
    int _laidOut = -1;  // wide + 2 * without codes
};

}  // namespace kavrin::scenes
