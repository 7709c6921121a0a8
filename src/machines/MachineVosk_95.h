#pragma once
// The microphone: solved by speaking the station's call sign. While open it
// listens pass after pass, with the game music paused; any heard text that
// contains one of the accepted phrases of the current language solves it.
// Where the app cannot listen (the Chinese languages, no microphone, a
// recognition failure) a panel of touch answers takes over; while it
// listens, a button opens that panel too (a noisy room, a voice the
// recogniser does not follow).
#include <string>
#include <vector>

#include "machines/Machine.h"

namespace engine {
class Text;
}
namespace kavrin::platform {
class SpeechRecognizer;
}

namespace kavrin {

class MachineVosk_95 : public Machine {
public:
    std::vector<engine::Ref<engine::Button>> hintButtons;
    engine::Ref<engine::GameObject> noSpeech;  // optional
    engine::Ref<engine::GameObject> touchAnswers;  // optional: opens noSpeech while listening
    engine::Ref<engine::Text> debugText;

    void Start() override;
    void OnCardHintButton(int index) override;
    void OnSuccess();
    void OnButtonError(int errorCode);
    void OnQuit();
    // The players choose to answer by touch; listening goes on.
    void OnTouchAnswers();

    // The accepted phrases in a string-table text: lower case, split at "/",
    // empty ones dropped.
    static std::vector<std::string> Phrases(const std::string& text);

    const std::vector<std::string>& solutions() const { return _solutions; }
    bool succeeded() const { return _success; }

private:
    engine::Sequence coStart();
    engine::Sequence coStartDetection(float delay);
    engine::Sequence coAutomaticSolution();
    void OnSpeechDetected();
    void OnRecognitionEnded();
    void ShowNoSpeech();
    bool NoSpeechShown() const;

    engine::Ref<platform::SpeechRecognizer> _recognizer;
    std::vector<std::string> _solutions;
    bool _success = false;
};

}  // namespace kavrin
