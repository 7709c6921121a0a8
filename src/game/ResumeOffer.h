#pragma once
// The menu's offer to resume the game that was in progress when the app was
// closed or ended: the adventure's name and the time left, with "Resume" and
// "New game". A save that cannot be used is set aside and a short message
// says so instead.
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

    void OnResume();
    void OnNewGame();
    void OnClose();

    bool offered() const { return _offered; }

    void Start() override;

private:
    engine::Sequence coStart();
    void ShowMessage(const std::string& text, bool offer);

    SavedGame _game;
    bool _offered = false;
};

}  // namespace kavrin
