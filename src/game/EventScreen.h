#pragma once
// Shows a timed or triggered event: a card (Normal), a story sound with the
// pulsing alert (Sound), a special screen from the resources (Resource), or a
// card followed by the final countdown (End).
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace kavrin {

class Adventure;
class CodeScreen;
struct EventCfg;

class EventScreen : public engine::Behaviour {
public:
    void ShowEvent(EventCfg* ev, bool vibrate);
    void Close();
    void Update() override;
    EventCfg* Event() const { return _event; }

    // The screen's own way out, for a story sound or a screen that brings
    // none; an event card has its own buttons, and this one stays hidden.
    engine::Ref<engine::Button> buttonClose;
    engine::GameObject* eventObject() const { return _eventGO.get(); }

    // The resource name of an event: its "resourceName", else "Event_{ID}_{number}".
    static std::string ResourceName(const EventCfg& ev, const std::string& adventureId);

private:
    void FindReferences();
    void ShowResource(EventCfg* ev);
    void ShowCard(EventCfg* ev);
    engine::Sequence coAudio(EventCfg* ev);

    engine::Ref<engine::Transform> _trans;
    engine::Ref<engine::Image> _image;
    engine::Ref<Adventure> _adventure;
    engine::Ref<CodeScreen> _cardScreen;
    EventCfg* _event = nullptr;
    engine::Ref<engine::GameObject> _eventGO;
    bool _found = false;
    bool _cardShown = false;  // a Normal or End event's card is up
};

}  // namespace kavrin
