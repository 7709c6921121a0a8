/*
 * Asks a run of two-way questions: Show starts a coroutine that idles while _running is set, and
 * OnChoice either moves to the next question or ends the run.
 */
#include "game/BruvaneDialog.h"

#include "engine/ui/Text.h"
#include "game/GameText.h"

namespace kavrin {

engine::Coroutine BruvaneDialog::Show() {
    gameObject()->SetActive(true);
    _success = false;
    return StartCoroutine(coRun().Named("BruvaneDialog.coRun"));
}

engine::Sequence BruvaneDialog::coRun() {
    _running = true;
    SetupQuestion();
    while (_running) co_yield nullptr;
}

void BruvaneDialog::SetupQuestion() {
    // Text keys count from 1 while _index counts from 0.
    const std::string k = std::to_string(_index + 1);
    if (messageText) messageText->text = Tr(Format("bruvane_dialog_{0}_question", {k}));
    if (choice1Text) choice1Text->text = Tr(Format("bruvane_dialog_{0}_left", {k}));
    if (choice2Text) choice2Text->text = Tr(Format("bruvane_dialog_{0}_right", {k}));
}

void BruvaneDialog::OnChoice(int index) {
    if (!_running) return;
    // With answers {0, 1}, pressing 0 then 1 succeeds, while pressing 1 first ends the run with
    // _success still false.
    const bool right = _index < static_cast<int>(answers.size()) && index == answers[static_cast<size_t>(_index)];
    if (!right) {
        _running = false;
        return;
    }
    if (_index + 1 >= static_cast<int>(answers.size())) {
        _success = true;
        _running = false;
        return;
    }
    ++_index;
    SetupQuestion();
}

}  // namespace kavrin
