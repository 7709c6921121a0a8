#pragma once
// The result card: what a typed code does (its number, its text, the cards to
// take and to discard, a picture for errors, penalties and extra time, the
// sounds and music), a wrong code, a solved machine's result and an event's card.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace kavrin {

class Adventure;
struct CodeCfg;
struct EventCfg;
struct MachineCfg;

class CodeScreen : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> frame;
    engine::Ref<engine::Text> numberText;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Text> endText;  // optional
    engine::Ref<engine::Image> penaltyImage;
    engine::Ref<engine::Image> errorImage;
    engine::Ref<engine::Image> extraImage;
    engine::Ref<engine::Text> takeText;
    std::vector<engine::Ref<engine::Button>> takeButtons;
    engine::Ref<engine::Text> discardText;
    std::vector<engine::Ref<engine::Button>> discardButtons;
    // [0] any card, [1] blue, [2] red, [3] yellow, [4] green.
    std::vector<std::shared_ptr<engine::Sprite>> discardSprites;
    engine::Ref<engine::Button> scoreButton;

    void ShowCode(CodeCfg* code);
    void WrongCode(std::string numberStr);
    void ShowMachineResult(MachineCfg* machine);
    void ShowEvent(EventCfg* evt);
    // An event's card seen before, to read again: its text and cards, none
    // of its sound.
    void ShowEventAgain(const EventCfg* evt);
    void OnQuit();

    int flagCode() const { return _flagCode; }
    void setFlagCode(int v) { _flagCode = v; }  // a resumed game's
    const CodeCfg* endCode() const { return _endCode; }

private:
    // What the card shows now, for a second screen on the table.
    void TellTable();
    void Init();
    void ShowCodeOnce(CodeCfg* code, int depth);
    void ApplyTail(CodeCfg* code, bool chime, bool cards);
    void SetupTakeButtons(const std::string& cards);
    void SetupDiscardButtons(const std::string& cards);
    void ShowCards(const std::string& take, const std::string& discard);
    // A card with no number: a machine's or an event's message and its cards.
    void ShowMessageCard(const std::string& message, const std::string& take, const std::string& discard);
    engine::Sequence coSound(CodeCfg* code);
    engine::Sequence coDialog(CodeCfg* code);
    engine::Sequence coVictory();
    Adventure* adventure();

    bool _initialised = false;
    engine::Ref<Adventure> _adventure;
    int _flagCode = 0;
    const CodeCfg* _endCode = nullptr;
    CodeCfg* _victoryCode = nullptr;  // handed to the victory sequence
    bool _reshowing = false;          // a question's code shown again with its outcome
};

}  // namespace kavrin
