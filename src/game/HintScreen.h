#pragma once
// The hint screen: up to three levels of help for one card (first hint,
// second hint, answer). Each deeper level is confirmed first, so nobody sees
// more than the table wants.
#include <array>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class Text;
class Button;
class GridLayoutGroup;
class RectTransform;
}  // namespace engine

namespace kavrin {

class Adventure;
struct HintCfg;
struct AnswerCfg;

class HintScreen : public engine::Behaviour {
public:
    engine::Ref<engine::Text> numberText;
    engine::Ref<engine::Text> messageText;
    float messageTextShortHeight = 460;
    float messageTextLongHeight = 660;
    engine::Ref<engine::Text> takeText;
    std::vector<engine::Ref<engine::Button>> takeButtons;
    std::array<engine::Vector2, 2> takePositions{};
    engine::Ref<engine::Text> codeTitle;
    engine::Ref<engine::Text> codeText;
    std::array<engine::Vector2, 2> codePositions{};
    engine::Ref<engine::Text> hintText;
    std::array<engine::Ref<engine::Button>, 3> hintButtons;
    engine::Ref<engine::Text> solutionText;
    float hintSpacing3Buttons = 60;
    float hintSpacing2Buttons = 250;
    // Puts the level on screen on the table's second screen, or takes it off
    // again; shown only while such a screen is switched on.
    engine::Ref<engine::Button> tableButton;

    // Shows the first level of `hint` (an entry of the adventure's records).
    void Show(HintCfg* hint);
    // Bound to the level buttons with 0, 1 and 2.
    void OnButtonHint(int index);
    void OnQuit();
    void OnButtonTable();
    bool onTable() const { return _onTable; }

    HintCfg* hint() const { return _hint; }

private:
    void FindReferences();
    void ShowFirstLevel();
    void ShowSecondLevel();
    void ShowAnswer();
    void BeginLevel(bool first, bool second, bool answer);
    void SetMessage(bool enabled, const std::string& text, float height);
    void SetUpTakeButtons(const std::string& cards);
    void SetSpacing(float x);
    engine::Sequence coConfirm(int level);
    void RefreshTableButton();

    engine::Ref<Adventure> _adventure;
    HintCfg* _hint = nullptr;
    engine::Ref<engine::GridLayoutGroup> _grid;
    engine::Ref<engine::RectTransform> _takeTrans, _codeTrans, _messageTrans;
    bool _found = false;
    bool _onTable = false;  // this level is what the table shows
};

}  // namespace kavrin
