#pragma once
// Base of every machine: finds the game controller and the machine host when
// the machine is placed, runs the card-hint buttons most machines carry
// (first hint, second hint or answer, answer), and holds the helpers every
// machine uses for its sounds and its wrong answers.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class AudioClip;
class AudioSource;
class Button;
}  // namespace engine

namespace kavrin {

class Adventure;
class MachineScreen;

class Machine : public engine::Behaviour {
public:
    void Awake() override;
    // The reaction to card-hint button `index` (0, 1 or 2).
    virtual void OnCardHintButton(int index);

    Adventure* adventure() const;
    MachineScreen* screen() const;
    const std::vector<engine::Ref<engine::Button>>& hintButtons() const { return _hintButtons; }
    // The caption keys of the machine's story sounds, by sound name (from
    // its data file): a sound that tells something is captioned as it plays.
    std::map<std::string, std::string> captionKeys;

protected:
    virtual void Success() {}
    void SetupCardHintButtons(std::vector<engine::Ref<engine::Button>> buttons, bool setupListener);

    // A wrong answer: the beep, the "minute lost" alert and one minute off
    // the countdown. The handle ends when the alert is closed; it is empty
    // (a sequence yielding it goes on in the next frame) when none was shown.
    engine::Coroutine MachineError();
    // Plays `clip` on a copy of the machine's own source, so the sound
    // outlives the machine when the players close it.
    void PlayClip(std::shared_ptr<engine::AudioClip> clip);
    void PlayAudio();  // the source's own clip
    void Quit();       // closes the machine on its host

    engine::Ref<Adventure> _adventure;
    engine::Ref<MachineScreen> _screen;
    std::vector<engine::Ref<engine::Button>> _hintButtons;
    int _hintNumber = 0;
    engine::Ref<engine::AudioSource> _audio;
};

}  // namespace kavrin
