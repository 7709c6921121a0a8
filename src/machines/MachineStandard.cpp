/*
 * Checks a panel of switches and counters against required values when OK is pressed. OnClear puts
 * the controls to their reset values; Start runs it too, so play begins from those values whatever
 * the template shows. A right setting goes on to ShowSolution, a wrong one starts the error and
 * clears the panel.
 */
#include "machines/MachineStandard.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Adventure.h"
#include "game/AlertDialog.h"
#include "game/GameText.h"
#include "machines/MachineScreen.h"
#include "media/SoundBank.h"

namespace kavrin {

void PlayToggleClick() {
    engine::GameObject* selected = engine::EventSystem::selectedObject();
    if (selected && selected->GetComponent<engine::Toggle>()) SoundBank::Play("click");
}

void MachineStandard::Awake() { Machine::Awake(); }

void MachineStandard::Start() {
    if (showHelp && _adventure && _adventure->alertDialog()) _adventure->alertDialog()->Show(Tr("machine01_help"));
    if (!hintButtons.empty()) SetupCardHintButtons(hintButtons, true);
    OnClear();
}

void MachineStandard::OnToggle() { PlayToggleClick(); }

void MachineStandard::OnButtonLabel(int index) {
    SoundBank::Play("click");
    if (index < 0 || index >= static_cast<int>(labels.size()) || !labels[static_cast<size_t>(index)].label) return;
    LabelCfg& l = labels[static_cast<size_t>(index)];
    const std::string& s = l.label->text;
    long long value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text has to be a number that fits: -3 is read, while 12a, an empty text and one
    // too large for long long fall back to zero.
    if (ec != std::errc() || end != s.data() + s.size()) {
        // Counters always show whole numbers; a template that breaks that
        // starts the counter again from zero instead of stopping the game.
        engine::Log::Error("machine counter shows no number: \"" + s + "\"");
        value = 0;
    }
    l.label->text = std::to_string(value + l.increment);
}

void MachineStandard::OnClear() {
    for (auto& t : toggles)
        if (t.toggle) t.toggle->SetIsOn(t.resetValue);
    for (auto& l : labels)
        if (l.label) l.label->text = l.resetValue;
}

void MachineStandard::OnOk() {
    bool mismatch = false;
    for (auto& t : toggles)
        if (t.toggle && t.toggle->isOn() != t.requiredValue) {
            mismatch = true;
            break;
        }
    // Counters are compared as text, so 07 does not match a required 7; entries without a label
    // are passed over.
    if (!mismatch)
        for (auto& l : labels)
            if (l.label && l.label->text != l.requiredValue) {
                mismatch = true;
                break;
            }
    if (!mismatch) {
        Success();
        return;
    }
    MachineError();
    // The error is not waited for, so the controls are reset at once.
    OnClear();
}

void MachineStandard::Success() {
    if (_screen) _screen->ShowSolution(0, std::string());
}

void MachineStandard::OnQuit() { Quit(); }

}  // namespace kavrin
