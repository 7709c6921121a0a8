#pragma once
// The event cards the players have seen, to read again: every Normal or End
// event shown so far, in the adventure's order, each opening its card again
// (its text and cards, without its sound, music or countdown). Opened from
// the list of asked hints.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace kavrin {

class Adventure;
struct AdventureCfg;
struct EventCfg;

class EventList : public engine::Behaviour {
public:
    struct Entry {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Text> text;
    };
    std::vector<Entry> entries;
    engine::Ref<engine::GameObject> openButton;  // on the hint list: shown once an event card was seen

    // The events of `cfg` whose card has been shown, in order.
    static std::vector<EventCfg*> Seen(const AdventureCfg& cfg);
    // How an entry names its event: the start of its text.
    static std::string Title(const std::string& text);

    void Show();
    void OnEntry(int index);
    void OnQuit();
    // Shows or hides the way to the list.
    void Refresh();

private:
    Adventure* adventure();
    engine::Ref<Adventure> _adventure;
    std::vector<EventCfg*> _shown;
};

}  // namespace kavrin
