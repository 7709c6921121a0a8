#pragma once
// Clicks when a press that began on it is released over it, while interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    using ButtonClickedEvent = UIEvent<>;
    ButtonClickedEvent onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Keyboard/script press: clicks when interactable.
    void Press();
};

}  // namespace engine
