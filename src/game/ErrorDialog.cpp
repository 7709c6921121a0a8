/*
 * Closes the error panel by deactivating its own game object.
 */
#include "game/ErrorDialog.h"

namespace kavrin {

void ErrorDialog::OnQuit() { gameObject()->SetActive(false); }

}  // namespace kavrin
