/*
 * Builds two tables from the deck file and answers from them whether a reminder's number has been
 * used. Load files each reveal either under the reminder that points at it or, when it is in plain
 * sight, under its card. Used looks up the reminder's target and checks it against the state in
 * AdventureCfg; for a card, RevealUsed and CardInHand call each other, with a depth count that
 * ends the search.
 */
#include "game/ReminderTargets.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "content/AdventureCfg.h"
#include "content/ContentFiles.h"
#include "game/GameText.h"
#include "engine/json/JsonNode.h"

namespace kavrin {

namespace {

// A whole number member, or 0.
int Whole(const engine::JsonNode* n) {
    // 0 doubles as "not there" for the callers. A value such as 12.5 or true gives 0 too, and the
    // bound of 1e9 keeps the cast within int.
    if (!n || n->type() != engine::JsonNode::Type::Number) return 0;
    const double d = n->Number();
    return std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e9 ? static_cast<int>(d) : 0;
}

// The card numbers of a list such as "21,22" (other entries are skipped).
bool Lists(const std::string& cards, int card) {
    // SplitCards leaves blanks in place and from_chars does not skip them, so in "21, 22" the
    // leading space of the second entry is stepped over by hand.
    for (const std::string& entry : SplitCards(cards)) {
        int n = 0;
        const char* first = entry.data();
        const char* last = entry.data() + entry.size();
        while (first < last && *first == ' ') ++first;
        auto r = std::from_chars(first, last, n);
        if (r.ec == std::errc() && n == card) return true;
    }
    return false;
}

// A null list counts as having no match.
template <class T, class F>
bool Any(const Array<T>& records, F f) {
    if (records)
        for (const T& r : *records)
            if (f(r)) return true;
    return false;
}

}  // namespace

void ReminderTargets::Load(const std::string& adventurePath) {
    // Cleared first, so each early return below leaves nothing from a previous adventure.
    _targets.clear();
    _reveals.clear();
    const std::string deck = adventurePath + "Deck/deck.json";
    std::error_code ec;
    // Having no deck is normal, so it is tested here before ReadJsonFile would log it.
    if (!std::filesystem::is_regular_file(deck, ec)) return;
    auto doc = ReadJsonFile(deck);  // logs why it could not
    const engine::JsonNode* cards = doc ? doc->Find("cards") : nullptr;
    if (!cards || !cards->IsArray()) return;
    for (int i = 0; i < cards->Count(); ++i) {
        const engine::JsonNode* card = cards->At(i);
        const int number = card && card->IsObject() ? Whole(card->Find("number")) : 0;
        const engine::JsonNode* reveals = number > 0 ? card->Find("reveals") : nullptr;
        if (!reveals || !reveals->IsArray()) continue;
        for (int j = 0; j < reveals->Count(); ++j) {
            const engine::JsonNode* r = reveals->At(j);
            if (!r || !r->IsObject()) continue;
            // The first nonzero member of code, machine and card decides the kind. On card 30,
            // code 75 with hidden 12 gives _targets[12] = {30, Code, 75}; without "hidden" it goes
            // to _reveals[30]; with hidden true it goes to neither.
            Reveal reveal{Kind::Card, 0};
            if (int n = Whole(r->Find("code"))) reveal = {Kind::Code, n};
            else if (int m = Whole(r->Find("machine"))) reveal = {Kind::Machine, m};
            else if (int c = Whole(r->Find("card"))) reveal = {Kind::Card, c};
            else continue;
            // "hidden" holds the number of the reminder that points at it
            // (or true when none does).
            if (const int reminder = Whole(r->Find("hidden")); reminder > 0)
                _targets[reminder] = Target{number, reveal.kind, reveal.number};
            else if (!r->Find("hidden"))
                _reveals[number].push_back(reveal);
        }
    }
}

const ReminderTargets::Target* ReminderTargets::Of(int reminder) const {
    auto it = _targets.find(reminder);
    return it == _targets.end() ? nullptr : &it->second;
}

bool ReminderTargets::RevealUsed(const Reveal& r, const AdventureCfg& cfg, int depth) const {
    switch (r.kind) {
    case Kind::Code: return Any(cfg.codes, [&](const CodeCfg& c) { return c.number == r.number && c.Used(); });
    case Kind::Machine: return Any(cfg.machines, [&](const MachineCfg& m) { return m.number == r.number && m.Opened(); });
    case Kind::Card: return CardInHand(r.number, cfg, depth + 1);
    }
    return false;
}

// First looks for the card among those handed out by used codes, succeeded machines and used
// events, then at what the card itself shows.
bool ReminderTargets::CardInHand(int card, const AdventureCfg& cfg, int depth) const {
    if (Any(cfg.codes, [&](const CodeCfg& c) { return c.Used() && Lists(c.cardsToTake, card); })) return true;
    if (Any(cfg.machines, [&](const MachineCfg& m) { return m.Succeeded() && Lists(m.cardsToTake, card); })) return true;
    if (Any(cfg.events, [&](const EventCfg& e) { return e.Used() && Lists(e.cardsToTake, card); })) return true;
    // The card the hidden number names is in hand once what it shows itself
    // has been used; no further (a code found by another way, or typed ahead
    // by someone who knows it, says nothing of this card).
    if (depth > 1) return false;
    // Used starts at depth 0, so the target card arrives here with depth 1 and its reveals are
    // followed. A card among those arrives with depth 2 and is judged by the lists above alone,
    // which also stops two cards that show each other from recursing forever.
    auto it = _reveals.find(card);
    if (it == _reveals.end()) return false;
    for (const Reveal& r : it->second)
        if (RevealUsed(r, cfg, depth)) return true;
    return false;
}

bool ReminderTargets::Used(int reminder, const AdventureCfg& cfg) const {
    // A reminder the deck does not mention is reported as not used.
    const Target* t = Of(reminder);
    return t && RevealUsed(Reveal{t->kind, t->number}, cfg, 0);
}

}  // namespace kavrin
