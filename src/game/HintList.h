#pragma once
// The ring of asked hints: every card whose first hint was asked and every
// hidden-object reminder shown gets a slot; once all slots are used the
// oldest entry is overwritten. A slot's label is what it holds (a card's
// number, a reminder's name such as "o1", "?" when empty); a reminder's slot
// shows it in words ("Hidden on card 12").
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Text;
class Button;
}  // namespace engine

namespace kavrin {

class Adventure;
class EventList;
struct HiddenObjectCfg;

struct HintButton {
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> text;
};

class HintList : public engine::Behaviour {
public:
    std::vector<HintButton> buttons;
    engine::Ref<EventList> eventList;  // the event cards seen, opened from here

    void Start() override;
    void OnEnable() override;
    void AddHint(int number);
    void AddHiddenObject(const HiddenObjectCfg* obj);
    bool HasHint() const { return _hasHint; }
    bool HasHint(int number) const;
    void OnButtonHint(int index);
    void OnQuit();

    int nextHintIndex() const { return _nextHintIndex; }
    // Puts back the slots of a resumed game (labels beyond the slots are dropped).
    void Restore(const std::vector<std::string>& labels, int nextHintIndex, bool hasHint);
    std::string Label(int index) const;
    // What the slot shows for `label`.
    std::string Shown(const std::string& label);

private:
    void Add(const std::string& label);
    void Put(int index, const std::string& label);
    void TakeLabels();
    Adventure* adventure();

    engine::Ref<Adventure> _adventure;
    std::vector<std::string> _labels;  // parallel to buttons
    int _nextHintIndex = 0;
    bool _hasHint = false;
    bool _bound = false;
};

}  // namespace kavrin
