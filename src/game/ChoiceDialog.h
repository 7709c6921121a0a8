#pragma once
// A two-choice question that sequences can wait for.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class Text;
}

namespace kavrin {

class ChoiceDialog : public engine::Behaviour {
public:
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Text> choice1Text;
    engine::Ref<engine::Text> choice2Text;
    // Raised with the chosen index after every answer.
    std::vector<std::function<void(int)>> ChoiceEvent;

    // Shows the question with the "yes" / "no" texts; the returned wait ends
    // in the first frame with an answer (hiding the dialog first when asked).
    engine::Coroutine ShowDialog(std::string msg, bool closeOnChoice);
    engine::Coroutine ShowDialog(std::string msg, std::string choice1, std::string choice2, bool closeOnChoice);
    // Bound to the buttons: 0 first choice, 1 second choice.
    void OnChoice(int index);
    // -1 while unanswered.
    int choice() const { return _choice; }

private:
    engine::Sequence coWait(bool closeOnChoice);
    int _choice = -1;
};

}  // namespace kavrin
