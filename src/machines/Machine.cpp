/*
 * Ties a placed machine to the game around it and runs its card-hint buttons. Awake finds the
 * screen, the adventure and the audio source that the other methods work through.
 * SetupCardHintButtons stores the buttons and the hint number, and each later click goes through
 * OnCardHintButton, which updates the adventure's hint bookkeeping, decides which buttons stay
 * usable and hands the text to the screen. Sounds pass through PlayAudio, which sets the caption
 * before playing.
 */
#include "machines/Machine.h"

#include "game/GameText.h"

#include "content/AdventureCfg.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/GameText.h"
#include "game/HintList.h"
#include "machines/MachineScreen.h"
#include "toolkit/Globals.h"

namespace kavrin {

namespace {

engine::Text* LabelOf(engine::Button* b) { return b ? b->GetComponentInChildren<engine::Text>(true) : nullptr; }

// The next button takes the look of the one just used up, so the players
// see where the help goes on.
void TakeLook(engine::Button* to, engine::Button* from) {
    if (!to || !from) return;
    to->spriteState = from->spriteState;
    engine::Text* t = LabelOf(to);
    engine::Text* f = LabelOf(from);
    if (t && f) t->color = f->color;
}

void SetInteractable(engine::Button* b, bool on) {
    if (b) b->interactable = on;
}

std::string MessageOf(const std::optional<std::string>& m) { return m.value_or(""); }

}  // namespace

Adventure* Machine::adventure() const { return _adventure.get(); }
MachineScreen* Machine::screen() const { return _screen.get(); }

// The screen is looked up first because it is the fallback source of the adventure. When no parent
// holds a screen, the adventure's machine host is tried instead, and it counts only if it really
// is a MachineScreen.
void Machine::Awake() {
    _screen = GetComponentInParent<MachineScreen>();
    _adventure = Adventure::instance();
    if (!_adventure && _screen) _adventure = _screen->adventure();
    if (!_screen && _adventure) _screen = dynamic_cast<MachineScreen*>(_adventure->machineHost());
    _audio = GetComponent<engine::AudioSource>();
}

// Only the first button starts usable. Empty entries keep their place, so an index always means
// the same step. With `setupListener` false the clicks are left unconnected here.
void Machine::SetupCardHintButtons(std::vector<engine::Ref<engine::Button>> buttons, bool setupListener) {
    _hintButtons = std::move(buttons);
    for (size_t i = 0; i < _hintButtons.size(); ++i) SetInteractable(_hintButtons[i].get(), i == 0);
    _hintNumber = _screen && _screen->machineCfg() ? _screen->machineCfg()->number : 0;
    if (!setupListener) return;
    // The listener holds a reference that it tests on each click, so a click arriving after the
    // machine is gone does nothing.
    engine::Ref<Machine> self(this);
    for (size_t i = 0; i < _hintButtons.size(); ++i) {
        if (!_hintButtons[i]) continue;
        const int index = static_cast<int>(i);
        _hintButtons[i]->onClick.AddListener([self, index] {
            if (self) self->OnCardHintButton(index);
        });
    }
}

void Machine::OnCardHintButton(int index) {
    AdventureCfg* cfg = _adventure ? _adventure->cfg.get() : nullptr;
    if (!cfg) return;
    auto button = [this](size_t i) -> engine::Button* { return i < _hintButtons.size() ? _hintButtons[i].get() : nullptr; };
    const size_t count = _hintButtons.size();
    HintCfg* hint = cfg->GetHint(_hintNumber, false);
    // A machine card without its hint is a content fault: say so, show nothing.
    auto answer = [&]() -> std::string {
        AnswerCfg* a = cfg->GetAnswerForHint(_hintNumber);
        if (!a) engine::Log::Error("no answer for the hint of machine " + std::to_string(_hintNumber));
        return a ? MessageOf(a->GetMessage()) : std::string();
    };
    if (!hint && (index == 0 || index == 1))
        engine::Log::Error("no hint for machine " + std::to_string(_hintNumber));

    std::string msg;
    switch (index) {
    case 0:
        // A hint is counted and listed on its first reading only; pressing the button again just
        // shows the text again.
        if (hint && !hint->Used()) {
            hint->SetUsed(true);
            _adventure->setRequestedHintCount(_adventure->requestedHintCount() + 1);
            if (HintList* list = _adventure->hintList()) list->AddHint(_hintNumber);
            if (_adventure->ui.buttonHintList) _adventure->ui.buttonHintList->interactable = true;
        }
        SetInteractable(button(0), false);
        // Must run before button 1 is enabled below. If button 1 is already usable here, the
        // answer was the last thing shown, so the answer button opens again. On the very first
        // press button 1 is still off, and the answer stays closed.
        if (count == 3 && button(1) && button(1)->interactable) SetInteractable(button(2), true);
        if (count >= 2) {
            SetInteractable(button(1), true);
            TakeLook(button(1), button(0));
        }
        msg = hint ? MessageOf(hint->GetMessage()) : std::string();
        break;
    case 1:
        SetInteractable(button(0), true);
        SetInteractable(button(1), false);
        if (count == 3) {
            SetInteractable(button(2), true);
            TakeLook(button(2), button(0));
        }
        // With a second hint the middle button shows it; without one it goes straight to the
        // answer.
        if (hint && hint->hasMoreHint) {
            HintCfg* second = cfg->GetHint(_hintNumber, true);
            msg = second ? MessageOf(second->GetMessage()) : std::string();
        } else {
            msg = answer();
        }
        break;
    case 2:
        SetInteractable(button(0), true);
        SetInteractable(button(1), true);
        SetInteractable(button(2), false);
        msg = answer();
        break;
    default:
        break;
    }
    // The game's story: a first level, a second, or the answer.
    const int level = index == 0 ? 1 : index == 1 && hint && hint->hasMoreHint ? 2 : 3;
    // An empty text is not recorded. Pressing button 1 records level 2 when the hint has more to
    // tell, otherwise level 3, since the text was then the answer.
    if (!msg.empty() && index >= 0 && index <= 2) _adventure->RecordHint(_hintNumber, level);
    if (_screen) _screen->ShowHint(msg);
}

engine::Coroutine Machine::MachineError() {
    if (!_adventure) return {};
    return _adventure->MachineError(true, true, 1);
}

void Machine::PlayClip(std::shared_ptr<engine::AudioClip> clip) {
    if (!_audio || !clip) return;
    _audio->clip = std::move(clip);
    PlayAudio();
}

void Machine::PlayAudio() {
    if (!_audio || !_audio->clip) return;
    // A clip without a key clears the caption, so the text of the sound played before does not
    // stay on the source.
    auto key = captionKeys.find(_audio->clip->name);
    _audio->caption = key == captionKeys.end() ? std::string() : Tr(key->second);
    Nolvarine::Globals::PlaySoundInstance(_audio.get());
}

void Machine::Quit() {
    if (_screen) _screen->Close();
}

}  // namespace kavrin
