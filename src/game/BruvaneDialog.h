#pragma once
// The question-and-answer dialog that guards a Dial code: every question must
// be answered right, one wrong answer ends it. Placed on demand by the result
// card, which reads Success and destroys it.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class Text;
}

namespace kavrin {

class BruvaneDialog : public engine::Behaviour {
public:
    // For each question, the right button: 0 left, 1 right.
    std::vector<int> answers;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Text> choice1Text;
    engine::Ref<engine::Text> choice2Text;

    // Running wait that ends once the questions are over.
    engine::Coroutine Show();
    bool Success() const { return _success; }
    void OnChoice(int index);
    int index() const { return _index; }
    bool running() const { return _running; }

private:
    engine::Sequence coRun();
    void SetupQuestion();
    bool _success = false;
    int _index = 0;
    bool _running = false;
};

}  // namespace kavrin
