/*
 * Puts a two-way question on screen and lets a sequence wait for it: ShowDialog starts coWait,
 * which polls _choice until OnChoice stores an answer.
 */
#include "game/ChoiceDialog.h"

#include "engine/ui/Text.h"
#include "game/GameText.h"

namespace kavrin {

engine::Coroutine ChoiceDialog::ShowDialog(std::string msg, bool closeOnChoice) {
    return ShowDialog(std::move(msg), Tr("yes"), Tr("no"), closeOnChoice);
}

engine::Coroutine ChoiceDialog::ShowDialog(std::string msg, std::string choice1, std::string choice2, bool closeOnChoice) {
    // An answer left from the previous question would end the new wait at once.
    _choice = -1;
    gameObject()->SetActive(true);
    transform()->SetAsLastSibling();
    if (messageText) messageText->text = std::move(msg);
    if (choice1Text) choice1Text->text = std::move(choice1);
    if (choice2Text) choice2Text->text = std::move(choice2);
    return StartCoroutine(coWait(closeOnChoice).Named("ChoiceDialog.coWait"));
}

engine::Sequence ChoiceDialog::coWait(bool closeOnChoice) {
    while (_choice == -1) co_yield nullptr;
    if (closeOnChoice) gameObject()->SetActive(false);
}

void ChoiceDialog::OnChoice(int index) {
    _choice = index;
    // Looping over a copy lets a listener change ChoiceEvent while it is being called.
    auto listeners = ChoiceEvent;
    for (auto& l : listeners)
        if (l) l(index);
}

}  // namespace kavrin
