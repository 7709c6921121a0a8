#include "game/AlertDialog.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace kavrin {

void AlertDialog::Show(std::string message) {
    gameObject()->SetActive(true);
    // An alert answers whatever the players just did, so it goes above any
    // panel that was opened since the scene was built.
    transform()->SetAsLastSibling();
    if (messageText) {
        messageText->SetEnabled(true);
        messageText->text = std::move(message);
    }
    if (audioImage) audioImage->SetEnabled(false);
}

void AlertDialog::ShowAudio() {
    gameObject()->SetActive(true);
    transform()->SetAsLastSibling();
    if (messageText) messageText->text.clear();
    if (audioImage) audioImage->SetEnabled(true);
}

void AlertDialog::OnQuit() { gameObject()->SetActive(false); }

bool AlertDialog::isShown() const { return gameObject()->activeInHierarchy(); }

std::string AlertDialog::message() const { return messageText ? messageText->text : std::string(); }

}  // namespace kavrin
