#pragma once
// What each hidden-object reminder points at, read from the adventure's
// printed deck (Deck/deck.json): the card the hidden number is drawn on, and
// what that number is (a card to take, a code, a machine). The game uses it
// to say what to do with the number once found, to name the reminder in
// words in the hint list, and to drop a reminder whose number the players
// have already used. An adventure without a deck points at nothing known.
#include <map>
#include <string>
#include <vector>

namespace kavrin {

struct AdventureCfg;

class ReminderTargets {
public:
    enum class Kind { Card, Code, Machine };
    struct Target {
        int holder = 0;  // the card the number is hidden on
        Kind kind = Kind::Card;
        int number = 0;  // the card, code or machine the hidden number names
    };

    // Reads the deck in the adventure's folder (ending with "/"); a missing
    // or broken deck leaves nothing known.
    void Load(const std::string& adventurePath);
    // Where reminder `reminder` points, or null when the deck does not say.
    const Target* Of(int reminder) const;
    // The players have used what the reminder points at: its code typed,
    // its machine opened, its card in their hands (handed out by a code, a
    // machine or an event, or shown by what it reveals being used).
    bool Used(int reminder, const AdventureCfg& cfg) const;

private:
    struct Reveal {
        Kind kind;
        int number;
    };
    bool CardInHand(int card, const AdventureCfg& cfg, int depth) const;
    bool RevealUsed(const Reveal& r, const AdventureCfg& cfg, int depth) const;

    std::map<int, Target> _targets;
    std::map<int, std::vector<Reveal>> _reveals;  // a card's numbers in plain sight
};

}  // namespace kavrin
