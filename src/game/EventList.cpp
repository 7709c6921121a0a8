#include "game/EventList.h"

#include "content/AdventureCfg.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/CodeScreen.h"
#include "game/GameText.h"
#include "media/SoundBank.h"

namespace kavrin {

namespace {
// An event with a card of its own: its text or its cards to take.
bool HasCard(const EventCfg& e) {
    const bool card = e.type == EventCfg::EventType::Normal || e.type == EventCfg::EventType::End;
    return card && (e.GetMessageID() || !e.cardsToTake.empty() || !e.cardsToDiscard.empty());
}
}  // namespace

Adventure* EventList::adventure() {
    if (!_adventure) _adventure = Adventure::Of(*this);
    return _adventure.get();
}

std::vector<EventCfg*> EventList::Seen(const AdventureCfg& cfg) {
    std::vector<EventCfg*> seen;
    if (cfg.events)
        for (const EventCfg& e : *cfg.events)
            if (e.Used() && HasCard(e)) seen.push_back(const_cast<EventCfg*>(&e));
    return seen;
}

std::string EventList::Title(const std::string& text) {
    // Its first line, cut at a word near 60 characters (whole UTF-8 letters).
    std::string line = text.substr(0, text.find('\n'));
    const size_t kMax = 60;
    if (line.size() <= kMax) return line;
    size_t cut = line.rfind(' ', kMax);
    if (cut == std::string::npos || cut < kMax / 2) {
        cut = kMax;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    }
    return line.substr(0, cut) + "\u2026";
}

void EventList::Refresh() {
    Adventure* adv = adventure();
    const bool any = adv && adv->cfg && !Seen(*adv->cfg).empty();
    if (openButton && openButton->activeSelf() != any) openButton->SetActive(any);
}

void EventList::Show() {
    Adventure* adv = adventure();
    if (!adv || !adv->cfg) return;
    _shown = Seen(*adv->cfg);
    // More seen than rows: the latest ones (a list that long scrolls).
    if (_shown.size() > entries.size()) _shown.erase(_shown.begin(), _shown.end() - static_cast<long>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const bool used = i < _shown.size();
        if (entries[i].button) entries[i].button->gameObject()->SetActive(used);
        if (used && entries[i].text) {
            std::string title = Title(_shown[i]->GetMessage().value_or(""));
            if (title.empty()) title = _shown[i]->cardsToTake;
            entries[i].text->text = title;
        }
    }
    SoundBank::Play("click");
    gameObject()->SetActive(true);
    transform()->SetAsLastSibling();
}

void EventList::OnEntry(int index) {
    Adventure* adv = adventure();
    if (index < 0 || index >= static_cast<int>(_shown.size()) || !adv || !adv->codeScreen()) return;
    const EventCfg* e = _shown[static_cast<size_t>(index)];
    OnQuit();
    // The card again, to read: its text and cards, none of its effects.
    adv->codeScreen()->ShowEventAgain(e);
}

void EventList::OnQuit() { gameObject()->SetActive(false); }

}  // namespace kavrin
