#pragma once
// An on/off switch. A click flips it; in a ToggleGroup turning one on turns
// the others off, and the last one on stays on unless the group allows all off.
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    using ToggleEvent = UIEvent<bool>;
    ToggleEvent onValueChanged;
    Ref<Graphic> graphic;  // the check mark: shown while on

    bool isOn() const { return _isOn; }
    // Changes the state and notifies listeners when it changed.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* group() const { return _group.get(); }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);
    bool _isOn = true;
    Ref<ToggleGroup> _group;
};

}  // namespace engine
