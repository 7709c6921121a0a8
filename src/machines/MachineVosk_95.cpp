/*
 * Listens for a spoken phrase in repeated passes and shows the solution once one is heard. coStart
 * loads the lower-cased phrases and hooks the recogniser's events, then coStartDetection begins a
 * pass, whose end schedules another. ShowNoSpeech swaps in the touch panel when recognition fails
 * or the players ask for it. Speech and the delayed automatic answer both finish in OnSuccess, and
 * `_success` then keeps later events from solving again or scheduling a pass.
 */
#include "machines/MachineVosk_95.h"

#include <algorithm>
#include <cctype>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/AlertDialog.h"
#include "game/GameText.h"
#include "localization/LocaleGlobals.h"
#include "machines/MachineScreen.h"
#include "platform/SpeechRecognizer.h"

namespace kavrin {

namespace {

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, so the lambda takes each byte
    // as unsigned char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

std::vector<std::string> MachineVosk_95::Phrases(const std::string& text) {
    std::vector<std::string> out;
    const std::string lower = Lower(text);
    size_t from = 0;
    while (from <= lower.size()) {
        size_t to = lower.find('/', from);
        if (to == std::string::npos) to = lower.size();
        // Empty pieces must go: find() matches an empty phrase in any text, so one would solve the
        // machine on the first thing heard. "A//B" gives "a" and "b".
        if (to > from) out.push_back(lower.substr(from, to - from));
        from = to + 1;
    }
    return out;
}

void MachineVosk_95::Start() { StartCoroutine(coStart().Named("MachineVosk_95.coStart")); }

engine::Sequence MachineVosk_95::coStart() {
    if (noSpeech) noSpeech->SetActive(false);
    if (touchAnswers) touchAnswers->SetActive(true);
    SetupCardHintButtons(hintButtons, true);
    // No recognition is offered for the Chinese languages: touch answers,
    // and the music plays on.
    const std::string locale = Nolvarine::LocaleGlobals::locale();
    if (locale == "Chinese" || locale == "ChineseT") {
        ShowNoSpeech();
        co_return;
    }
    // Paired with the PauseMusic(false) in OnSuccess and OnQuit; ShowNoSpeech does not resume the
    // music.
    if (_adventure) _adventure->PauseMusic(true);
    _audio = GetComponent<engine::AudioSource>();
    co_yield nullptr;

    _solutions = Phrases(Tr("machine_95_speech"));
    if (_solutions.empty()) engine::Log::Error("the microphone has no phrase to listen for (machine_95_speech)");
    _recognizer = GetComponent<platform::SpeechRecognizer>();
    if (!_recognizer) {
        engine::Log::Error("the microphone has no speech recogniser");
        ShowNoSpeech();
        co_return;
    }
    _recognizer->expectedPhrases = _solutions;
    // The handlers hold a Ref instead of a bare `this`, and test it before calling into the
    // machine.
    engine::Ref<MachineVosk_95> self(this);
    _recognizer->RecognitionError.Add([self](platform::SpeechRecognizer*) {
        if (self) self->ShowNoSpeech();
    });
    _recognizer->RecognitionStarted.Add([](platform::SpeechRecognizer*) {});
    _recognizer->SpeechDetected.Add([self](platform::SpeechRecognizer*) {
        if (self) self->OnSpeechDetected();
    });
    _recognizer->RecognitionEnded.Add([self](platform::SpeechRecognizer*) {
        if (self) self->OnRecognitionEnded();
    });
    StartCoroutine(coStartDetection(0).Named("MachineVosk_95.coStartDetection"));
}

engine::Sequence MachineVosk_95::coStartDetection(float delay) {
    co_yield engine::WaitForSeconds(delay);
    // Tested after the wait, not before it, because the recogniser may have gone during the delay.
    if (!_recognizer) co_return;
    _recognizer->StartRecording(Nolvarine::LocaleGlobals::locale());
    if (debugText) debugText->text = "...";
}

void MachineVosk_95::OnSpeechDetected() {
    if (_success || !_recognizer) return;
    const std::string heard = Lower(_recognizer->DetectedSpeech());
    if (debugText) debugText->text = heard;
    for (const auto& phrase : _solutions) {
        // The phrase may sit anywhere in the heard text: "alpha one" is found in "this is alpha
        // one calling". Both sides went through Lower, as find() is case-sensitive.
        if (heard.find(phrase) != std::string::npos) {
            OnSuccess();
            return;
        }
    }
}

// Listening goes on, pass after pass, until the machine is solved or closed.
void MachineVosk_95::OnRecognitionEnded() {
    if (_success) return;
    StartCoroutine(coStartDetection(1).Named("MachineVosk_95.coStartDetection"));
}

void MachineVosk_95::OnSuccess() {
    if (_success) return;
    if (_recognizer) _recognizer->StopRecording();
    _success = true;
    if (touchAnswers) touchAnswers->SetActive(false);
    if (_screen) _screen->ShowSolution(0, std::string());
    if (_adventure) _adventure->PauseMusic(false);
}

void MachineVosk_95::OnCardHintButton(int index) {
    // The base call comes first because coAutomaticSolution waits only while the hint screen is
    // active; a screen that is not up at its first check would not hold it back.
    Machine::OnCardHintButton(index);
    if (index == 2) StartCoroutine(coAutomaticSolution().Named("MachineVosk_95.coAutomaticSolution"));
}

// Asking for the answer while the app listens: the players have been told
// what to say, so the machine does not insist on hearing it.
engine::Sequence MachineVosk_95::coAutomaticSolution() {
    while (_screen && _screen->hintScreen && _screen->hintScreen->activeInHierarchy()) co_yield nullptr;
    co_yield engine::WaitForSeconds(3);
    // Tested after the waits, so players who have opened the touch panel by then must still answer
    // there.
    if (!NoSpeechShown()) OnSuccess();
}

// The code picks the message: 2 shows the text of "machine_95_wrong_2".
void MachineVosk_95::OnButtonError(int errorCode) {
    if (!_adventure) return;
    // The players see the message of their wrong answer instead of the
    // general "minute lost" alert, and lose the minute.
    if (AlertDialog* alert = _adventure->alertDialog())
        alert->Show(Tr(Format("machine_95_wrong_{0}", {std::to_string(errorCode)})));
    _adventure->MachineError(false, true, 1);
}

void MachineVosk_95::OnQuit() {
    Quit();
    if (_adventure) _adventure->PauseMusic(false);
}

void MachineVosk_95::ShowNoSpeech() {
    if (noSpeech) noSpeech->SetActive(true);
    if (touchAnswers) touchAnswers->SetActive(false);
}

void MachineVosk_95::OnTouchAnswers() {
    if (!_success) ShowNoSpeech();
}

// A missing panel counts as not shown, so the automatic solution still goes through.
bool MachineVosk_95::NoSpeechShown() const { return noSpeech && noSpeech->activeSelf(); }

}  // namespace kavrin
