/*
 * Keeps the asked hints as labels on a fixed set of buttons and reopens the matching hint or
 * reminder when one is pressed. The label is the only record of what a slot holds: a card number,
 * or a hidden object's name beginning with 'o'. Adding writes at the next index and moves it on;
 * pressing reads the label back and looks it up in the adventure's configuration.
 */
#include "game/HintList.h"

#include <charconv>

#include "content/AdventureCfg.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/AlertDialog.h"
#include "game/HintScreen.h"
#include "game/PanelText.h"

namespace kavrin {

Adventure* HintList::adventure() {
    if (!_adventure) _adventure = GetComponentInParent<Adventure>();
    if (!_adventure) _adventure = Adventure::instance();
    return _adventure.get();
}

void HintList::Start() {
    // A second call must not add the listeners again, or one press would open the entry twice.
    if (_bound) return;
    _bound = true;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i].button) continue;
        int index = static_cast<int>(i);
        buttons[i].button->onClick.AddListener([this, index] { OnButtonHint(index); });
    }
}

std::string HintList::Label(int index) const {
    if (index < 0 || index >= static_cast<int>(buttons.size()) || !buttons[index].text) return {};
    return buttons[index].text->text;
}

void HintList::Add(const std::string& label) {
    if (buttons.empty()) return;
    if (auto& t = buttons[_nextHintIndex].text) t->text = label;
    _hasHint = true;
    // With 10 slots, index 9 is followed by 0, so the eleventh entry replaces the first.
    _nextHintIndex = (_nextHintIndex + 1) % static_cast<int>(buttons.size());
}

void HintList::Restore(const std::vector<std::string>& labels, int nextHintIndex, bool hasHint) {
    for (size_t i = 0; i < buttons.size() && i < labels.size(); ++i)
        if (buttons[i].text) buttons[i].text->text = labels[i];
    const int slots = static_cast<int>(buttons.size());
    // A saved index is wrapped to the slots there are now: 12 with 10 slots becomes 2. A negative
    // index, or no slots at all, gives 0 and avoids a division by zero.
    _nextHintIndex = slots > 0 && nextHintIndex >= 0 ? nextHintIndex % slots : 0;
    _hasHint = hasHint;
}

void HintList::AddHint(int number) { Add(std::to_string(number)); }

void HintList::AddHiddenObject(const HiddenObjectCfg* obj) {
    if (obj) Add(obj->hintName);
}

// Compares labels, so a card whose slot was overwritten no longer counts as listed.
bool HintList::HasHint(int number) const {
    std::string label = std::to_string(number);
    for (auto& b : buttons)
        if (b.text && b.text->text == label) return true;
    return false;
}

void HintList::OnButtonHint(int index) {
    std::string label = Label(index);
    if (label.empty() || label == "?") return;  // an empty slot: the list stays open
    Adventure* adv = adventure();
    if (adv && adv->cfg) {
        if (label[0] == 'o') {
            // Reopening a reminder only shows it again: nothing is armed or settled.
            panel_text::PlayInterfaceSound("xilo");
            HiddenObjectCfg* obj = adv->cfg->GetHiddenObject(label);
            if (obj && adv->alertDialog())
                adv->alertDialog()->Show(panel_text::Lookup("hidden_object") + "\n\n" + obj->GetMessage().value_or(""));
            else if (!obj)
                engine::Log::Warning("hint list: no hidden object named " + label);
        } else {
            int number = 0;
            // from_chars reports a label that is no number through its error code instead of
            // throwing, so it ends in the warning below.
            auto r = std::from_chars(label.data(), label.data() + label.size(), number);
            HintCfg* hint = r.ec == std::errc() ? adv->cfg->GetHint(number) : nullptr;
            if (hint && adv->hintScreen())
                adv->hintScreen()->Show(hint);
            else if (!hint)
                engine::Log::Warning("hint list: no hint for " + label);
        }
    }
    OnQuit();
}

void HintList::OnQuit() { gameObject()->SetActive(false); }

}  // namespace kavrin
