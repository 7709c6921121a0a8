#pragma once
// The menu's offer to resume the game that was in progress when the app was
// closed or ended: the adventure's name and the time left, with "Resume" and
// "New game"; "New game" asks first, since it throws the game away. The
// button drawn as the main one is the one Enter presses, and it always keeps
// the game. A save that cannot be used is set aside and a short message says
// so instead.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "game/GameSave.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace kavrin {

class Menu;

class ResumeOffer : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;  // shown while the offer or the message is up
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Button> resumeButton;
    engine::Ref<engine::Button> newGameButton;
    engine::Ref<engine::Button> closeButton;  // for the message alone
    engine::Ref<Menu> menu;

    // The main button: "Resume", or "No" to the question of a new game.
    void OnResume();
    // The other one: "New game" (asks first), then "Yes".
    void OnNewGame();
    void OnClose();
    // Enter and Escape: what keeps the game.
    void OnSubmit();
    void OnCancel();

    bool offered() const { return _offered; }
    bool confirming() const { return _confirming; }

    void Start() override;

private:
    engine::Sequence coStart();
    void ShowMessage(const std::string& text, bool offer);
    void Label(const engine::Ref<engine::Button>& b, const std::string& text);

    SavedGame _game;
    std::string _offerText;
    bool _offered = false;
    bool _confirming = false;  // "Start again?" is asked
};

}  // namespace kavrin
