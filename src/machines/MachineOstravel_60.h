#pragma once
// The miners' phonograph: a short guided intro (three panels; in the second
// the players listen to three recorded voices), then a code of up to three
// digits. The right code plays a music of its own. The game music is paused
// while the phonograph is open.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "machines/Machine.h"

namespace engine {
class AudioClip;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

namespace kavrin {

class MachineOstravel_60 : public Machine {
public:
    struct IntroStep {
        engine::Ref<engine::CanvasGroup> group;
        engine::Ref<engine::Button> buttonNext;
    };
    struct Digit {
        engine::Ref<engine::Text> text;
        std::string requiredValue;
    };

    engine::Ref<engine::GameObject> intro;
    std::vector<IntroStep> steps;  // three
    engine::Ref<engine::Button> buttonNext;
    engine::Ref<engine::GameObject> main;  // carries a canvas group
    std::vector<std::shared_ptr<engine::AudioClip>> answers;
    std::shared_ptr<engine::AudioClip> nextSound;
    std::shared_ptr<engine::AudioClip> digitSound;
    engine::Ref<engine::RectTransform> bottom;
    std::vector<Digit> digits;

    void Start() override;
    void OnButtonNext();
    void OnButtonTestAnswer(int index);
    void OnButtonAnswer(int index);
    void OnButtonDigit(std::string text);
    void OnClearCode();
    void OnButtonOk();
    void OnQuit();

    // Finished the intro: the code panel is up.
    bool inMain() const { return _inMain; }

private:
    engine::Sequence coRun();
    engine::Sequence coWaitNext();
    engine::Sequence coError();
    void ClearDigits();
    IntroStep* Step(int i);

    bool _next = false;
    std::array<bool, 3> _answerTested{};
    int _digitIndex = 0;
    bool _inMain = false;
};

}  // namespace kavrin
