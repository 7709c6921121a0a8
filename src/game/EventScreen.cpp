#include "game/EventScreen.h"

#include "content/AdventureCfg.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Adventure.h"
#include "game/CodeScreen.h"
#include "game/SoundAlert.h"

namespace kavrin {

std::string EventScreen::ResourceName(const EventCfg& ev, const std::string& adventureId) {
    if (!ev.resourceName.empty()) return ev.resourceName;
    // With adventure ID "K1" and number 7 this gives "Event_K1_7".
    return "Event_" + adventureId + "_" + std::to_string(ev.number);
}

void EventScreen::FindReferences() {
    if (_found) return;
    _found = true;
    _trans = transform();
    _image = GetComponent<engine::Image>();
    _adventure = Adventure::Of(*this);
    _cardScreen = GetComponentInChildren<CodeScreen>(true);
}

void EventScreen::ShowEvent(EventCfg* ev, bool vibrate) {
    if (!ev) return;
    FindReferences();
    if (vibrate) engine::Handheld::Vibrate();

    _event = ev;
    if (_adventure) _adventure->Record(TimelineEntry::Handing(TimelineEntry::Kind::Event, ev->number, ev->cardsToTake, ev->cardsToDiscard));
    ev->SetUsed(true);
    if (_cardScreen) _cardScreen->gameObject()->SetActive(false);
    if (_image) _image->SetEnabled(false);
    gameObject()->SetActive(true);
    _cardShown = false;

    Adventure* adv = _adventure.get();
    switch (ev->type) {
        case EventCfg::EventType::Normal:
            ShowCard(ev);
            break;
        case EventCfg::EventType::Sound:
            StartCoroutine(coAudio(ev));
            break;
        case EventCfg::EventType::Resource:
            ShowResource(ev);
            break;
        case EventCfg::EventType::End:
            ShowCard(ev);
            // The final countdown replaces whatever time was left.
            if (adv) adv->StartFinalCountdown(ev->extraNumber);
            break;
    }
    // Left showing, the way out would sit on the game screen around a card,
    // or beneath a screen that brings its own.
    const bool ownWayOut = _cardShown || (_eventGO && _eventGO->GetComponentInChildren<engine::Button>());
    if (buttonClose) buttonClose->gameObject()->SetActive(!ownWayOut);
    if (adv && !ev->musicName.empty()) adv->PlayMusic(ev->musicName, ev->musicType);
    if (adv) adv->RefreshHintListButton();  // its card can be read again from there
}

void EventScreen::ShowCard(EventCfg* ev) {
    if (!_cardScreen) {
        engine::Log::Warning("event screen: no card screen to show event " + std::to_string(ev->number));
        return;
    }
    _cardScreen->ShowEvent(ev);
    // Set only after the card has been asked for, since Update takes an inactive card with this
    // flag set as closed by the players.
    _cardShown = true;
}

void EventScreen::ShowResource(EventCfg* ev) {
    std::string name = ResourceName(*ev, _adventure && _adventure->cfg ? _adventure->cfg->ID : std::string());
    engine::Template t = engine::Resources::LoadTemplate("Events/" + name);
    if (!t) {
        engine::Log::Error("Cannot load event [" + name + "]");
        return;
    }
    engine::GameObject* go = engine::Instantiate(t, transform());
    if (!go) {
        engine::Log::Error("Cannot load event [" + name + "]");
        return;
    }
    go->transform()->localScale = {1, 1, 1};
    if (_adventure) _adventure->UpdateFonts(go);
    _eventGO = go;
}

engine::Sequence EventScreen::coAudio(EventCfg* ev) {
    Adventure* adv = _adventure.get();
    if (!adv) co_return;
    adv->PauseMusic(true);
    if (_image) _image->SetEnabled(true);
    SoundAlert* alert = adv->soundAlert();
    if (alert) alert->Show();
    // The sound's name is the event's text, so each language can say its own.
    engine::Coroutine playing = adv->PlaySound(ev->GetMessage().value_or(""), false, ev->caption);
    co_yield playing;
    if (alert) alert->Hide();
    Close();
}

void EventScreen::Update() {
    // A Normal or End event ends when the players close its card (its card
    // buttons close the card); the screen's own close button does the same.
    if (_cardShown && _cardScreen && !_cardScreen->gameObject()->activeSelf()) {
        _cardShown = false;
        Close();
    }
}

void EventScreen::Close() {
    FindReferences();
    if (_eventGO) engine::Object::Destroy(_eventGO.get());
    _eventGO = nullptr;
    _cardShown = false;
    // Closing a story sound early must not leave its pulsing alert behind.
    if (_adventure && _event && _event->type == EventCfg::EventType::Sound && _adventure->soundAlert())
        _adventure->soundAlert()->Hide();
    // _event stays set after closing, so Event() still returns the last event shown.
    if (_adventure && _event) _adventure->SetNextEvent(_event->nextEvent);
    gameObject()->SetActive(false);
    if (_adventure) _adventure->PauseMusic(false);
}

}  // namespace kavrin
