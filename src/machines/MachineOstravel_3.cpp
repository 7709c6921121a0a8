/*
 * Tests the levers after a pull: OnToggle starts coToggled, which locks the group, waits a second
 * and compares the toggles with requiredIndex. A right setting shows the solution, a wrong one
 * costs the penalty and resets the levers.
 */
#include "machines/MachineOstravel_3.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "machines/MachineScreen.h"
#include "media/SoundBank.h"

namespace kavrin {

void MachineOstravel_3::Start() {
    if (!toggles.empty() && toggles[0]) _controls = toggles[0]->GetComponentInParent<engine::CanvasGroup>();
    SetupCardHintButtons(hintButtons, true);
}

void MachineOstravel_3::OnToggle(bool isOn) {
    if (!isOn) return;
    StartCoroutine(coToggled().Named("MachineOstravel_3.coToggled"));
}

engine::Sequence MachineOstravel_3::coToggled() {
    SoundBank::Play("click");
    if (_controls) _controls->interactable = false;
    co_yield engine::WaitForSeconds(1.0f);
    bool right = true;
    // With requiredIndex 1 of three levers, off, on, off passes; a second lever down fails.
    for (size_t i = 0; i < toggles.size(); ++i)
        if (toggles[i] && toggles[i]->isOn() != (static_cast<int>(i) == requiredIndex)) right = false;
    if (right) {
        if (_screen) _screen->ShowSolution(0, std::string());
        if (_controls) _controls->interactable = true;
        co_return;
    }
    engine::Coroutine error = MachineError();
    co_yield error;
    // OnToggle ignores false, so clearing the levers starts no new test.
    for (auto& t : toggles)
        if (t) t->SetIsOn(false);
    if (_controls) _controls->interactable = true;
}

void MachineOstravel_3::OnQuit() { Quit(); }

}  // namespace kavrin
