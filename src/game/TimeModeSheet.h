#pragma once
// The choice of the table's time before the first press of play: a button
// under the play button says the mode chosen ("Time: Relaxed") and opens a
// small sheet with the four modes and the time cues. The mode is fixed once
// the game starts, so the button goes then.
#include <vector>

#include "engine/core/Object.h"
#include "game/TimeMode.h"

namespace engine {
class Button;
class Text;
class Toggle;
}  // namespace engine

namespace kavrin {

class Adventure;

class TimeModeSheet : public engine::Behaviour {
public:
    struct Option {
        TimeMode mode = TimeMode::Standard;
        engine::Ref<engine::Button> button;
        engine::Ref<engine::GameObject> mark;  // the chosen one carries a check mark
    };
    engine::Ref<Adventure> adventure;
    engine::Ref<engine::Button> openButton;
    engine::Ref<engine::Text> openLabel;
    engine::Ref<engine::GameObject> sheet;
    std::vector<Option> options;
    engine::Ref<engine::Toggle> cues;
    engine::Ref<engine::GameObject> cuesRow;

    void Open();
    void Close();
    void Choose(TimeMode mode);
    void OnCues(bool on);
    bool IsOpen() const;

    void Update() override;

private:
    void Refresh();
    void RefreshLabel();
    TimeMode _shown = TimeMode::Standard;
    bool _shownCues = false;
    bool _refreshed = false;
};

}  // namespace kavrin
