#pragma once
// A control held down rather than clicked: tells when a press on it begins
// and when it ends. Every press reported is followed by its release, also
// when the control is hidden while held, so a held speed never sticks.
#include "engine/ui/Button.h"
#include "engine/ui/UIEvent.h"

namespace kavrin {

class HoldControl : public engine::Button {
public:
    engine::UIEvent<bool> onHold;  // true when pressed, false when released

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnDisable() override;

    bool held() const { return _held; }

private:
    void Release();
    bool _held = false;
};

}  // namespace kavrin
