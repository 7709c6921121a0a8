/*
 * Checks each thrown toggle against a stored order and ends in one of two coroutines. OnToggle
 * compares the index with the entry of sequence at _step; a match moves _step on, a mismatch
 * starts coError. Both coroutines lock _group first, so no further toggle can be thrown while they
 * wait. Only coError unlocks it again, through Reset.
 */
#include "machines/MachineVosk_41.h"

#include "content/AdventureCfg.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "game/Adventure.h"
#include "game/CodeScreen.h"

namespace kavrin {

void MachineVosk_41::Start() {
    if (!toggles.empty() && toggles[0]) _group = toggles[0]->GetComponentInParent<engine::CanvasGroup>();
    SetupCardHintButtons(hintButtons, true);
}

void MachineVosk_41::OnToggle(int index) {
    if (index < 0 || index >= static_cast<int>(toggles.size())) return;
    engine::Toggle* t = toggles[static_cast<size_t>(index)].get();
    // A toggle going off is ignored, so switching them all off in Reset can't count as a step.
    if (!t || !t->isOn()) return;
    if (verdict) verdict->SetActive(false);
    PlayAudio();
    t->interactable = false;
    // With sequence {2, 0, 1} and _step 0, throwing toggle 0 is an error because 2 is due. The
    // size test comes first so that an empty sequence is never indexed.
    if (_step >= static_cast<int>(sequence.size()) || index != sequence[static_cast<size_t>(_step)]) {
        StartCoroutine(coError().Named("MachineVosk_41.coError"));
        return;
    }
    ++_step;
    if (_step == static_cast<int>(sequence.size())) StartCoroutine(coGameEnded().Named("MachineVosk_41.coGameEnded"));
}

void MachineVosk_41::Reset() {
    for (auto& t : toggles) {
        if (!t) continue;
        t->SetIsOn(false);
        t->interactable = true;
    }
    if (_group) _group->interactable = true;
    _step = 0;
}

engine::Sequence MachineVosk_41::coError() {
    if (_group) _group->interactable = false;
    co_yield engine::WaitForSeconds(0.5f);
    // The panel says what went wrong before the minute is taken.
    if (verdict) verdict->SetActive(true);
    engine::Coroutine error = MachineError();
    co_yield error;
    Reset();
}

engine::Sequence MachineVosk_41::coGameEnded() {
    if (_group) _group->interactable = false;
    co_yield engine::WaitForSeconds(0.5f);
    CodeCfg* code = _adventure && _adventure->cfg ? _adventure->cfg->GetCode(1, false) : nullptr;
    if (!code) engine::Log::Error("the generator shows code 1 when it starts, which this adventure lacks");
    if (code && _adventure->codeScreen()) _adventure->codeScreen()->ShowCode(code);
    OnQuit();
}

void MachineVosk_41::OnQuit() { Quit(); }

}  // namespace kavrin
