/*
 * OnOk walks the switches in list order and stops at the first one that is on and has a solution
 * index; when there is none, the OK counts as wrong.
 */
#include "machines/MachineToggleSolutions.h"

#include "engine/ui/Toggle.h"
#include "machines/MachineScreen.h"
#include "machines/MachineStandard.h"

namespace kavrin {

void MachineToggleSolutions::Awake() { Machine::Awake(); }

// The switches keep the states the template gave them.
void MachineToggleSolutions::Start() {
    if (!hintButtons.empty()) SetupCardHintButtons(hintButtons, true);
}

void MachineToggleSolutions::OnToggle() { PlayToggleClick(); }

void MachineToggleSolutions::OnClear() {
    for (auto& t : toggles)
        if (t.toggle) t.toggle->SetIsOn(false);
}

void MachineToggleSolutions::OnOk() {
    for (auto& t : toggles) {
        // A switch with index -1 is passed over even when on, so it cannot hide a later one.
        if (!t.toggle || !t.toggle->isOn() || t.solutionIndex == -1) continue;
        if (_screen) _screen->ShowSolution(t.solutionIndex, std::string());
        return;
    }
    // With throwError off, a wrong OK leaves the switches as they stand.
    if (!throwError) return;
    MachineError();
    OnClear();
}

void MachineToggleSolutions::OnQuit() { Quit(); }

}  // namespace kavrin
