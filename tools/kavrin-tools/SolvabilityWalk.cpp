/*
 * Works out what can be reached in an adventure by repeating passes until one adds nothing new.
 * Run takes the starting cards and schedules the first event, then each pass reads the held cards,
 * types the codes seen and solves the machines that can be opened. Their results feed back into
 * the same sets, and codes and machines can also set off events. Nothing is ever taken back, so
 * the passes must come to an end. Every step that adds something has to raise the changed flag, or
 * its consequences could be missed.
 */
#include "SolvabilityWalk.h"

#include <algorithm>

namespace kavrin::tools {

namespace {

// Adventure 2 refuses these machine numbers whatever its content says.
constexpr int kSpecialMachineAdventure = 2;
constexpr int kSpecialMachines[] = {15, 21, 26, 38};
// Adventure 8 refuses machine 12 until an event chain has ended (nextEvent -1).
constexpr int kLockedMachineAdventure = 8;
constexpr int kLockedMachine = 12;

// Talmor's validator lets some codes through only after others (its template
// holds these lists): 202 opens the monastery, 3813 or 3873 the bell tower,
// and 403 must follow 303.
const std::vector<int> kTalmorAfter202 = {303, 604, 707, 710};
const std::vector<int> kTalmorAfterTower = {707, 802, 910};

bool Has(const std::vector<int>& list, int n) { return std::find(list.begin(), list.end(), n) != list.end(); }

// A missing array reads as an empty one. The empty list is static, so the returned reference stays
// valid.
template <class T> const std::vector<T>& Items(const Array<T>& a) {
    static const std::vector<T> none;
    return a ? *a : none;
}

class Walker {
public:
    // The ignored reveal is recognised by its address, so it must point into this very deck; an
    // equal copy would not match. The configuration, deck and catalogue are held by reference and
    // must outlive the walk.
    Walker(const AdventureCfg& cfg, const Deck& deck, const MachineCatalog& catalog, const DeckReveal* ignored)
        : _cfg(cfg), _deck(deck), _catalog(catalog), _ignored(ignored) {
        // These flags run parallel to the configuration's lists: entry i speaks of record i, not
        // of the record numbered i.
        _r.codeShown.assign(Items(cfg.codes).size(), false);
        _r.machineSolved.assign(Items(cfg.machines).size(), false);
        _r.eventShown.assign(Items(cfg.events).size(), false);
        _r.typing = cfg.useCode;
    }

    WalkResult Run() {
        for (const DeckCard& c : _deck.cards)
            if (c.start) Take(c.number);
        // The first event starts with the game when it is event 1 and has a delay.
        const std::vector<EventCfg>& events = Items(_cfg.events);
        if (!events.empty()) {
            // The events need not be in order, so the lowest number is searched for. With 3, 1, 2
            // it is event 1; with 3, 2 it is event 2 and nothing is scheduled.
            const EventCfg* first = &events[0];
            for (const EventCfg& e : events)
                if (e.number < first->number) first = &e;
            if (first->number == 1 && first->time > 0) Schedule(1);
        }
        do {
            _changed = false;
            ReadCards();
            // Typing can add cards but never codes to the set being walked; those are only read in
            // ReadCards. Nothing is typed until typing is possible, and the codes seen meanwhile
            // stay in the set.
            if (_r.typing)
                for (int n : _r.codesSeen) Type(n);
            SolveMachines();
        } while (_changed);
        // The result is moved out, so a walker can run only once.
        return std::move(_r);
    }

private:
    // Only a card not yet held counts as a change; raising the flag for a known one would keep the
    // passes going for ever.
    void Take(int card) {
        if (_r.cards.insert(card).second) _changed = true;
    }

    void TakeList(const std::string& list) {
        for (const CardListEntry& e : ParseCardList(list)) Take(e.number);
    }

    // An empty list counts as held, so a reveal that needs no other card can be read straight
    // away.
    bool Holds(const std::vector<int>& cards) const {
        return std::all_of(cards.begin(), cards.end(), [&](int c) { return _r.cards.count(c) > 0; });
    }

    // A card gained here is still read in this pass if it stands later in the deck. One that
    // stands earlier waits for the next pass, which its gain has already ensured.
    void ReadCards() {
        for (const DeckCard& c : _deck.cards) {
            if (!_r.cards.count(c.number)) continue;
            for (const DeckReveal& r : c.reveals) {
                if (&r == _ignored || !Holds(r.with)) continue;
                switch (r.kind) {
                    case DeckReveal::Kind::Card: Take(r.number); break;
                    case DeckReveal::Kind::Code:
                        if (_r.codesSeen.insert(r.number).second) _changed = true;
                        break;
                    case DeckReveal::Kind::Machine:
                        if (_r.machinesSeen.insert(r.number).second) _changed = true;
                        break;
                    case DeckReveal::Kind::Hint: break;
                }
            }
        }
    }

    bool Typed(int n) const { return _typed.count(n) > 0; }

    // Whether the adventure lets code n through now.
    bool Accepted(int n) const {
        if (_cfg.ID != "Talmor") return true;
        const bool u202 = Typed(202), tower = Typed(3813) || Typed(3873);
        if (n == 403) return Typed(303);  // typed right after 303
        const bool a = Has(kTalmorAfter202, n), b = Has(kTalmorAfterTower, n);
        // Code 707 is on both lists, so it needs 202 and one of the two tower codes. Code 710 is
        // only on the first and needs 202 alone.
        if (a && b) return u202 && tower;
        if (a) return u202;
        if (b) return tower;
        return true;
    }

    // A refused code is not recorded as typed, so it is tried again in the next pass. If 202, 707
    // and 3813 are all seen, the ascending order meets 707 before 3813 and refuses it; the pass
    // after lets it through.
    void Type(int n) {
        if (Typed(n) || !Accepted(n)) return;
        _typed.insert(n);
        _changed = true;
        Show(n);
    }

    // Every entry of the number (a Dial code's second version too) and its variants.
    void Show(int n) {
        const std::vector<CodeCfg>& codes = Items(_cfg.codes);
        for (size_t i = 0; i < codes.size(); ++i) {
            const CodeCfg& c = codes[i];
            // Variants are matched by their base: showing 7567 also marks the entry numbered
            // 75671.
            if (_r.codeShown[i] || BaseCode(c.number) != n) continue;
            _r.codeShown[i] = true;
            _changed = true;
            TakeList(c.cardsToTake);
            if (c.type == CodeType::Event) Fire(c.eventNumber);
            if (c.type == CodeType::End) _r.endReached = true;
        }
    }

    // What the game does when event n is scheduled: it fires after its delay, never without one.
    void Schedule(int n) {
        // The changed flag is not raised here, because a caller that can pass -1 has just raised
        // it. The lock on the machine is therefore looked at again in another pass.
        if (n == -1) _chainEnded = true;
        const EventCfg* e = nullptr;
        for (const EventCfg& ev : Items(_cfg.events))
            if (ev.number == n) { e = &ev; break; }
        if (e && e->time > 0) Fire(n);
    }

    void Fire(int n) {
        const std::vector<EventCfg>& events = Items(_cfg.events);
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i].number != n) continue;
            if (_r.eventShown[i]) return;
            // Marked before the next event is scheduled, so events that lead back to each other
            // stop at the first one already shown.
            _r.eventShown[i] = true;
            _changed = true;
            TakeList(events[i].cardsToTake);
            Schedule(events[i].nextEvent);  // when it is closed
            return;
        }
    }

    // Asked anew in each pass, since a number may be read, or the chain of events may end, only
    // later.
    bool Openable(const MachineCfg& m) const {
        if (!_r.machinesSeen.count(m.number)) return false;
        if (_cfg.number == kSpecialMachineAdventure)
            for (int s : kSpecialMachines)
                if (m.number == s) return false;
        if (_cfg.number == kLockedMachineAdventure && m.number == kLockedMachine && !_chainEnded) return false;
        return true;
    }

    void SolveMachines() {
        const std::vector<MachineCfg>& machines = Items(_cfg.machines);
        for (size_t i = 0; i < machines.size(); ++i) {
            const MachineCfg& m = machines[i];
            if (_r.machineSolved[i] || !Openable(m)) continue;
            // The first record of a number is the one the keypad opens.
            bool first = true;
            // If two records carry the number 14, only the earlier can be solved; the later one
            // keeps its flag at false.
            for (size_t j = 0; j < i; ++j) first = first && machines[j].number != m.number;
            if (!first) continue;
            _r.machineSolved[i] = true;
            _changed = true;
            MachineReveal r = Reveals(m, _cfg, _catalog);
            if (!r.info) {
                // No template known: what its record says it leads to.
                r.solutionTexts = SplitSolutions(m.solutions);
                // The record's own cards count only when it lists no solutions; otherwise the
                // cards come from the solution texts.
                r.resultCard = m.solutions.empty();
                r.cardsToTake = m.cardsToTake;
                r.eventNumber = m.eventNumber;
            }
            for (const std::string& s : r.solutionTexts) TakeList(s);
            if (r.resultCard) TakeList(r.cardsToTake);
            for (const CodeCfg* c : r.codesShown) Show(c->number);
            // A machine with a keypad makes typing possible where the adventure has no Code
            // button. The change brings another pass, in which the codes already seen are typed.
            if (r.anyKnownCode && !_r.typing) {
                _r.typing = true;
                _changed = true;
            }
            if (r.eventNumber != 0) Schedule(r.eventNumber);
        }
    }

    const AdventureCfg& _cfg;
    const Deck& _deck;
    const MachineCatalog& _catalog;
    const DeckReveal* _ignored;
    WalkResult _r;
    std::set<int> _typed;
    bool _chainEnded = false;
    bool _changed = false;
};

}  // namespace

// Drops last digits until at most four remain: 75671 becomes 7567, while 403 stays as it is.
int BaseCode(int number) {
    while (number > 9999) number /= 10;
    return number;
}

WalkResult Walk(const AdventureCfg& cfg, const Deck& deck, const MachineCatalog& catalog, const DeckReveal* ignored) {
    return Walker(cfg, deck, catalog, ignored).Run();
}

}  // namespace kavrin::tools
