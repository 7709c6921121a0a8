/*
 * Keeps the asked hints and shown reminders in a ring of button slots and reopens what a pressed
 * slot holds. The stored label identifies an entry and the button's text is only its display, so
 * lookups and presses go by the label. New entries and a resumed game's entries both go through
 * Put, which keeps the two in step.
 */
#include "game/HintList.h"

#include <charconv>

#include "content/AdventureCfg.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/AlertDialog.h"
#include "game/EventList.h"
#include "game/HintScreen.h"
#include "game/GameText.h"
#include "media/SoundBank.h"
#include "game/ReminderTargets.h"

namespace kavrin {

Adventure* HintList::adventure() {
    if (!_adventure) _adventure = Adventure::Of(*this);
    return _adventure.get();
}

void HintList::Start() {
    TakeLabels();
    if (_bound) return;
    _bound = true;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i].button) continue;
        int index = static_cast<int>(i);
        buttons[i].button->onClick.AddListener([this, index] { OnButtonHint(index); });
    }
}

// Its way to the event cards seen shows once there is one.
void HintList::OnEnable() {
    if (eventList) eventList->Refresh();
}

// The slots start with the labels the scene gave them ("?").
void HintList::TakeLabels() {
    // Runs before the first write to a slot, from Start or from Put, whichever comes first. Once
    // the sizes match it does nothing, so the text a reminder shows is never read back as its
    // label.
    if (_labels.size() == buttons.size()) return;
    _labels.resize(buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) _labels[i] = buttons[i].text ? buttons[i].text->text : "?";
}

std::string HintList::Label(int index) const {
    if (index < 0 || index >= static_cast<int>(buttons.size())) return {};
    if (index < static_cast<int>(_labels.size())) return _labels[index];
    return buttons[index].text ? buttons[index].text->text : std::string();
}

namespace {
// Texts of newer tables: without them a reminder's slot keeps its name.
const std::string kHiddenOnCard = "hint_list_hidden_card";
const std::string kHiddenNumbered = "hint_list_hidden";
}  // namespace

std::string HintList::Shown(const std::string& label) {
    Adventure* adv = adventure();
    // Only a label beginning with "o" is looked up as a reminder; a card's number is shown as it
    // is.
    if (label.empty() || label[0] != 'o' || !adv || !adv->cfg) return label;
    const HiddenObjectCfg* obj = adv->cfg->GetHiddenObject(label);
    if (!obj) return label;
    // Where it hides when the deck says so, else the reminder's number.
    if (const ReminderTargets::Target* t = adv->reminderTargets().Of(obj->number); t && t->holder > 0)
        return Format(Tr(kHiddenOnCard), {std::to_string(t->holder)});
    return Format(Tr(kHiddenNumbered), {std::to_string(obj->number)});
}

void HintList::Put(int index, const std::string& label) {
    TakeLabels();
    _labels[static_cast<size_t>(index)] = label;
    if (auto& t = buttons[static_cast<size_t>(index)].text) {
        const std::string shown = Shown(label);
        // When the table has no text, or a placeholder is left in it, the slot shows the plain
        // label instead.
        t->text = shown.empty() || shown.find("{0}") != std::string::npos ? label : shown;
    }
}

void HintList::Add(const std::string& label) {
    if (buttons.empty()) return;
    Put(_nextHintIndex, label);
    _hasHint = true;
    // With three slots the index runs 0, 1, 2, 0, so the fourth entry replaces the first.
    _nextHintIndex = (_nextHintIndex + 1) % static_cast<int>(buttons.size());
}

void HintList::Restore(const std::vector<std::string>& labels, int nextHintIndex, bool hasHint) {
    for (size_t i = 0; i < buttons.size() && i < labels.size(); ++i) Put(static_cast<int>(i), labels[i]);
    const int slots = static_cast<int>(buttons.size());
    // A saved index of 7 with five slots becomes 2; a negative one, or a list without slots, gives
    // 0.
    _nextHintIndex = slots > 0 && nextHintIndex >= 0 ? nextHintIndex % slots : 0;
    _hasHint = hasHint;
}

void HintList::AddHint(int number) { Add(std::to_string(number)); }

void HintList::AddHiddenObject(const HiddenObjectCfg* obj) {
    if (obj) Add(obj->hintName);
}

bool HintList::HasHint(int number) const {
    // Compared as text, so card 12 matches "12" but not a reminder called "o12".
    const std::string label = std::to_string(number);
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
        if (Label(i) == label) return true;
    return false;
}

void HintList::OnButtonHint(int index) {
    std::string label = Label(index);
    if (label.empty() || label == "?") return;  // an empty slot: the list stays open
    Adventure* adv = adventure();
    if (adv && adv->cfg) {
        if (label[0] == 'o') {
            // Reopening a reminder only shows it again: nothing is armed or settled.
            SoundBank::Play("xilo");
            HiddenObjectCfg* obj = adv->cfg->GetHiddenObject(label);
            if (obj && adv->alertDialog()) adv->alertDialog()->Show(adv->ReminderText(*obj, true));
            else if (!obj)
                engine::Log::Warning("hint list: no hidden object named " + label);
        } else {
            int number = 0;
            auto r = std::from_chars(label.data(), label.data() + label.size(), number);
            // A label that does not start with a number, or whose number is too large for an int,
            // gives no hint and ends in the warning below.
            HintCfg* hint = r.ec == std::errc() ? adv->cfg->GetHint(number) : nullptr;
            if (hint && adv->hintScreen())
                adv->hintScreen()->Show(hint);
            else if (!hint)
                engine::Log::Warning("hint list: no hint for " + label);
        }
    }
    // Any filled slot closes the list, also when its record was not found.
    OnQuit();
}

void HintList::OnQuit() { gameObject()->SetActive(false); }

}  // namespace kavrin
