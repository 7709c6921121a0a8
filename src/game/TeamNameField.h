#pragma once
// The team's name, typed on the game screen before the first play (it is
// optional): a press on the field starts typing with the keyboard, and in the
// browser brings up the phone's own keyboard; Enter, Escape, Tab or a press
// elsewhere ends it. The name goes with the game into its save, its history
// entry and nowhere else (never into the playtest file). Once the game has
// started the field is gone.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class KeyScope;
class Text;
}  // namespace engine

namespace kavrin {

class Adventure;

class TeamNameField : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text;       // the name as typed, or the placeholder
    engine::Ref<engine::KeyScope> keys;   // takes every key while typing (never the game's)
    engine::Color nameColor{1, 1, 1, 1};
    engine::Color placeholderColor{0.6f, 0.6f, 0.6f, 1};

    void OnPress();  // bound to the field: starts typing
    void Finish();
    // What arrives from a keyboard while typing (the engine's text input).
    void Type(const std::string& utf8);
    void Erase();  // the last character

    bool editing() const { return _editing; }
    const std::string& typed() const { return _typed; }

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    Adventure* adventure();
    void Refresh();
    void Changed();

    engine::Ref<Adventure> _adventure;
    std::string _typed;
    std::string _pageValue;  // the browser's: what its text box held when last read
    bool _editing = false;
};

}  // namespace kavrin
