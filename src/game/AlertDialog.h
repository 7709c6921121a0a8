#pragma once
// A message with a close button. Callers that must wait for the players
// watch whether the dialog's object is still active.
#include <string>

#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
}

namespace kavrin {

class AlertDialog : public engine::Behaviour {
public:
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Image> audioImage;  // optional: a picture instead of a text

    void Show(std::string message);
    void ShowAudio();
    void OnQuit();
    bool isShown() const;
    // The text shown (tests and the keyboard read it).
    std::string message() const;
};

}  // namespace kavrin
