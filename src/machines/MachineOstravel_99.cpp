/*
 * Takes the players through a series of locks that share one keypad and one set of digit displays.
 * OnButtonOK compares the displays with the values of the lock at _step and starts one of three
 * coroutines: error, next lock or success. These switch the controls off first; the error and the
 * next lock switch them back on at the end, while success quits the machine.
 */
#include "machines/MachineOstravel_99.h"

#include "content/AdventureCfg.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/CodeScreen.h"
#include "media/SoundBank.h"
#include "toolkit/Tween.h"

namespace kavrin {

namespace {

// A raw pointer in, so the calls inside sequences pass no temporaries with destructors.
engine::Sequence Fade(engine::CanvasGroup* g, float from, float to, float time) {
    engine::Ref<engine::CanvasGroup> group(g);
    return Nolvarine::Tween::coTweenLerp<float>(
        time, from, to, [group](float a) { if (group) group->alpha = a; }, &Nolvarine::Tween::easeInOutCubic);
}

}  // namespace

void MachineOstravel_99::Start() {
    if (_adventure) _adventure->PlayMusic("Mars_2", MusicType::Loop);
    _step = 0;
    ClearDigits();
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i].group) steps[i].group->gameObject()->SetActive(i == 0);
    SetupCardHintButtons(hintButtons, true);
}

void MachineOstravel_99::ClearDigits() {
    _digitIndex = 0;
    for (auto& d : digits)
        if (d) d->text.clear();
}

void MachineOstravel_99::SetControls(bool on) {
    if (controls) controls->interactable = on;
}

void MachineOstravel_99::OnButtonDigit(std::string text) {
    // Takes two digits at most, or fewer when there are fewer displays; later presses are dropped
    // without a sound.
    if (_digitIndex > 1 || _digitIndex >= static_cast<int>(digits.size())) return;
    PlayAudio();
    if (digits[static_cast<size_t>(_digitIndex)]) digits[static_cast<size_t>(_digitIndex)]->text = text;
    ++_digitIndex;
}

void MachineOstravel_99::OnButtonClear() {
    PlayAudio();
    ClearDigits();
}

void MachineOstravel_99::OnButtonOK() {
    if (_step >= static_cast<int>(steps.size())) return;
    const Step& s = steps[static_cast<size_t>(_step)];
    for (size_t i = 0; i < s.digitValues.size(); ++i) {
        // The lock's own values set how many displays are checked, and a missing display reads as
        // empty. With values 3 and 8, a shown 3 and a blank fail at the second pair.
        const std::string shown = i < digits.size() && digits[i] ? digits[i]->text : std::string();
        if (shown != s.digitValues[i]) {
            StartCoroutine(coError().Named("MachineOstravel_99.coError"));
            return;
        }
    }
    if (_step == static_cast<int>(steps.size()) - 1)
        StartCoroutine(coSuccess().Named("MachineOstravel_99.coSuccess"));
    else
        StartCoroutine(coNextStep().Named("MachineOstravel_99.coNextStep"));
}

engine::Sequence MachineOstravel_99::coNextStep() {
    SetControls(false);
    SoundBank::Play("chime");
    ClearDigits();
    engine::Ref<engine::CanvasGroup> current = steps[static_cast<size_t>(_step)].group;
    co_yield Fade(current.get(), 1, 0, 0.5f);
    if (current) current->gameObject()->SetActive(false);
    ++_step;
    // In range because OnButtonOK starts this coroutine only when a further lock follows: with 3
    // steps, from _step 0 or 1.
    engine::Ref<engine::CanvasGroup> next = steps[static_cast<size_t>(_step)].group;
    if (next) {
        // Invisible before it is activated, so the lock does not show at full strength ahead of
        // its fade.
        next->alpha = 0;
        next->gameObject()->SetActive(true);
    }
    co_yield Fade(next.get(), 0, 1, 0.5f);
    SetControls(true);
}

engine::Sequence MachineOstravel_99::coSuccess() {
    SetControls(false);
    CodeCfg* code = _adventure && _adventure->cfg ? _adventure->cfg->GetCode(1, false) : nullptr;
    if (!code) engine::Log::Error("the last gate opens on code 1, which this adventure lacks");
    if (code && _adventure->codeScreen()) _adventure->codeScreen()->ShowCode(code);
    OnQuit();
    co_return;
}

engine::Sequence MachineOstravel_99::coError() {
    SetControls(false);
    engine::Coroutine error = MachineError();
    co_yield error;
    ClearDigits();
    SetControls(true);
}

void MachineOstravel_99::OnQuit() { Quit(); }

}  // namespace kavrin
