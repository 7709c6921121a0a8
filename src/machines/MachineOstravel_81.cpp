/*
 * Collects key presses into a row and judges the row as a whole. A press goes through coButton,
 * which stores the key in _steps, shows the matching child of the current output and advances
 * _step. The press that fills the row locks the keys, and after half a second the row is compared
 * with sequence: a match reports the solution, a mismatch runs the error and then Reset. Start has
 * to run before the first press, because it sizes _steps to sequence.
 */
#include "machines/MachineOstravel_81.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "machines/MachineScreen.h"
#include "toolkit/Tween.h"

namespace kavrin {

void MachineOstravel_81::Start() {
    _steps.assign(sequence.size(), -1);
    Reset();
    SetupCardHintButtons(hintButtons, true);
}

void MachineOstravel_81::Reset() {
    _step = 0;
    for (auto& slot : outputs) {
        if (!slot) continue;
        for (int i = 0; i < slot->childCount(); ++i) slot->GetChild(i)->gameObject()->SetActive(false);
    }
    if (buttons) buttons->interactable = true;
}

void MachineOstravel_81::FadeIn(engine::Image* img) {
    if (!img) return;
    engine::Ref<engine::Image> image(img);
    img->color = {1, 1, 1, 0};
    // The symbol fades in by itself; the key press does not wait for it.
    StartCoroutine(Nolvarine::Tween::coTweenLerp<engine::Color>(
                       0.25f, engine::Color{1, 1, 1, 0}, engine::Color{1, 1, 1, 1},
                       [image](engine::Color c) { if (image) image->color = c; }, &Nolvarine::Tween::easeInOutCubic)
                       .Named("MachineOstravel_81.fade"));
}

void MachineOstravel_81::OnButton(int index) { StartCoroutine(coButton(index).Named("MachineOstravel_81.coButton")); }

engine::Sequence MachineOstravel_81::coButton(int index) {
    // Keys are locked while a full row is checked; a stray press changes nothing.
    if (_step >= static_cast<int>(sequence.size())) co_return;
    PlayAudio();
    // Overwrites what an earlier try left here, which is why Reset can leave _steps alone.
    _steps[static_cast<size_t>(_step)] = index;
    engine::Transform* slot = _step < static_cast<int>(outputs.size()) ? outputs[static_cast<size_t>(_step)].get() : nullptr;
    if (slot && index >= 0 && index < slot->childCount()) {
        engine::GameObject* symbol = slot->GetChild(index)->gameObject();
        symbol->SetActive(true);
        FadeIn(symbol->GetComponent<engine::Image>());
    }
    ++_step;
    // With a sequence of 4, presses one to three end here and the fourth goes on to the check.
    if (_step < static_cast<int>(sequence.size())) co_return;

    if (buttons) buttons->interactable = false;
    co_yield engine::WaitForSeconds(0.5f);
    if (_steps == sequence) {
        if (_screen) _screen->ShowSolution(0, std::string());
        co_return;
    }
    engine::Coroutine error = MachineError();
    co_yield error;
    Reset();
}

void MachineOstravel_81::OnQuit() { Quit(); }

}  // namespace kavrin
