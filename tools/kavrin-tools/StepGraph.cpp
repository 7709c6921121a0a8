#include "StepGraph.h"

#include <algorithm>
#include <bit>
#include <cstdint>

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

// Vosk's template refuses the generator's code typed on the keypad.
constexpr int kVoskGeneratorCode = 1;
// Adventure 7 turns today's date typed as a code into this one: a group can
// always type it, even when no card shows it (where cards do show it, the
// fairness rules ask whether the date comes too early).
constexpr int kDateAdventure = 7;
constexpr int kDateCode = 8471;

bool Has(const std::vector<int>& list, int n) { return std::find(list.begin(), list.end(), n) != list.end(); }

template <class T> const std::vector<T>& Items(const Array<T>& a) {
    static const std::vector<T> none;
    return a ? *a : none;
}

int Base(int number) {
    while (number > 9999) number /= 10;
    return number;
}

// A Penal or Early code shows no cards; a sound code shows no card at all.
bool GivesCards(CodeType t) { return t != CodeType::Penal && t != CodeType::Early && t != CodeType::Sound; }

// Sets of nodes as bit words, for the unions of the shortest way.
using Bits = std::vector<uint64_t>;

void Set(Bits& b, int n) { b[static_cast<size_t>(n) / 64] |= uint64_t{1} << (n % 64); }
bool Test(const Bits& b, int n) { return (b[static_cast<size_t>(n) / 64] >> (n % 64)) & 1; }
void Unite(Bits& into, const Bits& from) {
    for (size_t i = 0; i < into.size(); ++i) into[i] |= from[i];
}
int Count(const Bits& b, const Bits& costly) {
    int n = 0;
    for (size_t i = 0; i < b.size(); ++i) n += std::popcount(b[i] & costly[i]);
    return n;
}

}  // namespace

StepGraph::StepGraph(const AdventureCfg& cfg, const Deck& deck, const MachineCatalog& catalog,
                     const WalkOptions& options)
    : _cfg(cfg) {
    Build(cfg, deck, catalog, options);
}

bool StepGraph::Costly(int node) const {
    const Kind k = kind(node);
    return k == Kind::Card || k == Kind::Typed || k == Kind::Machine;
}

int StepGraph::Find(Kind k, int n) const {
    auto it = _index.find({k, n});
    return it == _index.end() ? -1 : it->second;
}

int StepGraph::At(Kind k, int n) {
    auto [it, fresh] = _index.try_emplace({k, n}, static_cast<int>(_nodes.size()));
    if (fresh) _nodes.push_back({k, n, {}});
    return it->second;
}

void StepGraph::Way(int node, std::vector<int> needs) {
    std::sort(needs.begin(), needs.end());
    needs.erase(std::unique(needs.begin(), needs.end()), needs.end());
    _nodes[static_cast<size_t>(node)].ways.push_back(std::move(needs));
}

void StepGraph::Block(int node) {
    if (node >= 0) _nodes[static_cast<size_t>(node)].ways.clear();
}

void StepGraph::Block(Kind k, int n) { Block(Find(k, n)); }

void StepGraph::Take(const std::string& list, const std::vector<int>& needs) {
    for (const CardListEntry& e : ParseCardList(list)) Way(At(Kind::Card, e.number), needs);
}

// Typing a number shows the first entry of each code it stands for: the
// number itself and its variants (75671 and 75672 for 7567), which the
// keypad picks by language and time.
void StepGraph::Show(int number, const std::vector<int>& needs) {
    const std::vector<CodeCfg>& codes = Items(_cfg.codes);
    for (size_t i = 0; i < codes.size(); ++i) {
        if (Base(codes[i].number) != number) continue;
        bool first = true;
        for (size_t j = 0; j < i && first; ++j) first = codes[j].number != codes[i].number;
        if (first) Way(At(Kind::Code, static_cast<int>(i)), needs);
    }
}

// What the game does when event n is scheduled: it fires after its delay,
// never without one; -1 ends the chain.
void StepGraph::Schedule(int n, const std::vector<int>& needs) {
    if (n == -1) {
        Way(At(Kind::ChainEnded, 0), needs);
        return;
    }
    const std::vector<EventCfg>& events = Items(_cfg.events);
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].number == n) {
            if (events[i].time <= 0) return;
            Way(At(Kind::Event, static_cast<int>(i)), needs);
            if (events[i].type == EventCfg::EventType::End) TimeOver(events[i], needs);
            return;
        }
}

// An End event sets a final countdown; when it runs out, the game itself
// shows the code with the event's number, if nothing was scheduled after
// it. (Shown by an Event code, the event is no scheduled one: the game does
// not count it as the story's last.)
void StepGraph::TimeOver(const EventCfg& end, const std::vector<int>& needs) {
    for (const EventCfg& e : Items(_cfg.events))
        if (end.nextEvent > 0 && e.number == end.nextEvent) {
            if (e.time > 0) return;
            break;
        }
    const std::vector<CodeCfg>& codes = Items(_cfg.codes);
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i].number == end.number) {
            Way(At(Kind::Code, static_cast<int>(i)), needs);
            return;
        }
}

void StepGraph::Build(const AdventureCfg& cfg, const Deck& deck, const MachineCatalog& catalog,
                      const WalkOptions& options) {
    _end = At(Kind::End, 0);
    const int typing = At(Kind::Typing, 0);
    if (cfg.useCode) Way(typing, {});
    for (const DeckCard& c : deck.cards) {
        const int card = At(Kind::Card, c.number);
        if (c.start) Way(card, {});
        for (const DeckReveal& r : c.reveals) {
            if (&r == options.ignored) continue;
            std::vector<int> needs = {card};
            for (int w : r.with) needs.push_back(At(Kind::Card, w));
            switch (r.kind) {
                case DeckReveal::Kind::Card: Way(At(Kind::Card, r.number), needs); break;
                case DeckReveal::Kind::Code: Way(At(Kind::CodeSeen, r.number), needs); break;
                case DeckReveal::Kind::Machine: Way(At(Kind::MachineSeen, r.number), needs); break;
                case DeckReveal::Kind::Hint: break;
            }
        }
    }
    CodeSteps(cfg, deck, options);
    MachineSteps(cfg, catalog);
    EventSteps(cfg);
    // The game arms reminder 1 when it starts; a settled reminder arms the
    // next one when it says so.
    const std::vector<HiddenObjectCfg>& objects = Items(cfg.hiddenObjects);
    for (const HiddenObjectCfg& o : objects) {
        if (o.number == 1) Way(At(Kind::Reminder, 1), {});
        if (o.nextObject) Way(At(Kind::Reminder, o.number + 1), {At(Kind::Reminder, o.number)});
    }
    for (int card : options.withoutCards) Block(Kind::Card, card);
    for (size_t i : options.withoutCodes) Block(Kind::Code, static_cast<int>(i));
    for (size_t i : options.withoutMachines) Block(Kind::Machine, static_cast<int>(i));
    for (size_t i : options.withoutEvents) Block(Kind::Event, static_cast<int>(i));
}

bool KeypadRefuses(const AdventureCfg& cfg, int number) { return cfg.ID == "Vosk" && number == kVoskGeneratorCode; }

void StepGraph::CodeSteps(const AdventureCfg& cfg, const Deck& deck, const WalkOptions& options) {
    const std::vector<CodeCfg>& codes = Items(cfg.codes);
    const int typing = At(Kind::Typing, 0);
    const bool talmor = cfg.ID == "Talmor";
    std::set<int> numbers;
    for (const CodeCfg& c : codes) numbers.insert(Base(c.number));
    if (cfg.number == kDateAdventure && numbers.count(kDateCode)) {
        bool shown = false;
        for (const DeckCard& card : deck.cards)
            for (const DeckReveal& r : card.reveals) shown = shown || (r.kind == DeckReveal::Kind::Code && r.number == kDateCode);
        if (!shown) Way(At(Kind::CodeSeen, kDateCode), {});
    }
    if (talmor) {
        const int tower = At(Kind::Tower, 0);
        Way(tower, {At(Kind::Typed, 3813)});
        Way(tower, {At(Kind::Typed, 3873)});
    }
    for (int n : numbers) {
        const int typed = At(Kind::Typed, n);
        std::vector<int> needs = {typing, At(Kind::CodeSeen, n)};
        if (talmor) {
            if (n == 403) needs.push_back(At(Kind::Typed, 303));  // typed right after 303
            if (Has(kTalmorAfter202, n)) needs.push_back(At(Kind::Typed, 202));
            if (Has(kTalmorAfterTower, n)) needs.push_back(At(Kind::Tower, 0));
        }
        if (!KeypadRefuses(cfg, n)) Way(typed, needs);
        Show(n, {typed});
    }
    for (size_t i = 0; i < codes.size(); ++i) {
        const CodeCfg& c = codes[i];
        const int number = c.number;
        size_t first = i, last = i;
        for (size_t j = 0; j < codes.size(); ++j)
            if (codes[j].number == number) {
                first = std::min(first, j);
                last = j;
            }
        const int node = At(Kind::Code, static_cast<int>(i));
        // A Dial code asks its questions first; answered right, typing it
        // again shows its last entry, the second version. The entries
        // between are never shown.
        if (i == last && i != first && codes[first].type == CodeType::Dial) {
            const int question = At(Kind::Question, number);
            Way(node, {At(Kind::Code, static_cast<int>(first)), question});
        }
        if (i == first && c.type == CodeType::Dial && options.failedQuestion != number) {
            std::vector<int> needs = {node};
            for (const DeckCard& card : deck.cards)
                for (const DeckReveal& r : card.reveals)
                    if (r.kind == DeckReveal::Kind::Code && r.number == Base(number))
                        for (int a : r.answers) needs.push_back(At(Kind::Card, a));
            Way(At(Kind::Question, number), needs);
        }
        // Typed, an Event code opens its event instead of its own card.
        if (GivesCards(c.type) && c.type != CodeType::Event) Take(c.cardsToTake, {node});
        if (c.type == CodeType::Event)
            for (size_t e = 0; e < Items(cfg.events).size(); ++e)
                if ((*cfg.events)[e].number == c.eventNumber) {
                    Way(At(Kind::Event, static_cast<int>(e)), {node});  // shown at once, whatever its delay
                    break;
                }
        if (c.type == CodeType::End) Way(_end, {node});
        if (c.objectNumber != 0) Way(At(Kind::Reminder, c.objectNumber), {node});
    }
}

void StepGraph::MachineSteps(const AdventureCfg& cfg, const MachineCatalog& catalog) {
    const std::vector<MachineCfg>& machines = Items(cfg.machines);
    for (size_t i = 0; i < machines.size(); ++i) {
        const MachineCfg& m = machines[i];
        const int node = At(Kind::Machine, static_cast<int>(i));
        // The first record of a number is the one the keypad opens.
        bool first = true;
        for (size_t j = 0; j < i; ++j) first = first && machines[j].number != m.number;
        if (!first) continue;
        bool refused = false;
        if (cfg.number == kSpecialMachineAdventure)
            for (int s : kSpecialMachines) refused = refused || m.number == s;
        if (refused) continue;
        std::vector<int> needs = {At(Kind::MachineSeen, m.number)};
        if (cfg.number == kLockedMachineAdventure && m.number == kLockedMachine) needs.push_back(At(Kind::ChainEnded, 0));
        Way(node, needs);
        MachineReveal r = Reveals(m, cfg, catalog);
        if (!r.info) {
            // A name that differs from a template only in letter case opens
            // an empty screen: such a machine yields nothing.
            if (catalog.FindOtherCase(r.templateName)) continue;
            // No template known at all: what its record says it leads to.
            r.solutionTexts = SplitSolutions(m.solutions);
            r.resultCard = m.solutions.empty();
            r.cardsToTake = m.cardsToTake;
            r.eventNumber = m.eventNumber;
            r.objectNumber = m.objectNumber;
        }
        for (const std::string& s : r.solutionTexts) Take(s, {node});
        if (r.resultCard) Take(r.cardsToTake, {node});
        for (const CodeCfg* c : r.codesShown) {
            Show(c->number, {node});
            // A machine shows the code's own card, whatever its type.
            if (c->type == CodeType::Event) Take(c->cardsToTake, {node});
        }
        if (r.anyKnownCode) Way(At(Kind::Typing, 0), {node});
        if (r.eventNumber != 0) Schedule(r.eventNumber, {node});
        if (r.objectNumber != 0) Way(At(Kind::Reminder, r.objectNumber), {node});
    }
}

void StepGraph::EventSteps(const AdventureCfg& cfg) {
    const std::vector<EventCfg>& events = Items(cfg.events);
    if (events.empty()) return;
    // The first event starts with the game when it is event 1 and has a delay.
    const EventCfg* first = &events[0];
    for (const EventCfg& e : events)
        if (e.number < first->number) first = &e;
    if (first->number == 1) Schedule(1, {});
    for (size_t i = 0; i < events.size(); ++i) {
        bool firstOfNumber = true;
        for (size_t j = 0; j < i; ++j) firstOfNumber = firstOfNumber && events[j].number != events[i].number;
        if (!firstOfNumber) continue;
        const int node = At(Kind::Event, static_cast<int>(i));
        Take(events[i].cardsToTake, {node});
        Schedule(events[i].nextEvent, {node});  // when it is closed
    }
}

StepGraph::Nodes StepGraph::Reach(const Nodes* allowed) const {
    Nodes reached(_nodes.size(), false);
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t n = 0; n < _nodes.size(); ++n) {
            if (reached[n] || (allowed && !(*allowed)[n])) continue;
            for (const std::vector<int>& way : _nodes[n].ways)
                if (std::all_of(way.begin(), way.end(), [&](int k) { return reached[static_cast<size_t>(k)]; })) {
                    reached[n] = true;
                    changed = true;
                    break;
                }
        }
    }
    return reached;
}

// Each node keeps the cheapest set of nodes known to reach it: for each of
// its ways, the union of what the needs' sets hold, plus itself. Unions
// count what two needs share once, so a card used twice costs once. The
// sets only shrink, so this settles; it is a close bound, not always the
// least, and Prune then drops whatever the target can do without.
std::optional<StepGraph::Nodes> StepGraph::Shortest(int target) const {
    const size_t words = (_nodes.size() + 63) / 64;
    Bits costly(words, 0);
    for (int n = 0; n < size(); ++n)
        if (Costly(n)) Set(costly, n);
    std::vector<std::optional<Bits>> best(_nodes.size());
    std::vector<int> cost(_nodes.size(), 0);
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t n = 0; n < _nodes.size(); ++n) {
            for (const std::vector<int>& way : _nodes[n].ways) {
                if (!std::all_of(way.begin(), way.end(), [&](int k) { return best[static_cast<size_t>(k)].has_value(); }))
                    continue;
                Bits set(words, 0);
                Set(set, static_cast<int>(n));
                for (int k : way) Unite(set, *best[static_cast<size_t>(k)]);
                const int c = Count(set, costly);
                if (!best[n] || c < cost[n]) {
                    best[n] = std::move(set);
                    cost[n] = c;
                    changed = true;
                }
            }
        }
    }
    if (target < 0 || !best[static_cast<size_t>(target)]) return std::nullopt;
    Nodes chosen(_nodes.size(), false);
    for (int n = 0; n < size(); ++n) chosen[static_cast<size_t>(n)] = Costly(n) && Test(*best[static_cast<size_t>(target)], n);
    return Prune(target, std::move(chosen));
}

// Drops, one by one, each costly node the target is still reached without.
// The highest numbers go first: the cards a deck adds last are most often
// the optional ones.
StepGraph::Nodes StepGraph::Prune(int target, Nodes chosen) const {
    Nodes allowed(_nodes.size(), false);
    for (int n = 0; n < size(); ++n) allowed[static_cast<size_t>(n)] = !Costly(n) || chosen[static_cast<size_t>(n)];
    std::vector<int> order;
    for (int n = 0; n < size(); ++n)
        if (chosen[static_cast<size_t>(n)]) order.push_back(n);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) > key(b); });
    for (int n : order) {
        allowed[static_cast<size_t>(n)] = false;
        if (Reach(&allowed)[static_cast<size_t>(target)]) chosen[static_cast<size_t>(n)] = false;
        else allowed[static_cast<size_t>(n)] = true;
    }
    return chosen;
}

// Back from the target through every way that can be completed. A node
// that comes for nothing (a starting card, the Code button) needs none of
// its other ways: what they name is not on a way for it.
StepGraph::Nodes StepGraph::OnSomeWay(int target, const Nodes& reached) const {
    Nodes on(_nodes.size(), false);
    if (target < 0 || !reached[static_cast<size_t>(target)]) return on;
    std::vector<int> todo = {target};
    on[static_cast<size_t>(target)] = true;
    while (!todo.empty()) {
        const Node& node = _nodes[static_cast<size_t>(todo.back())];
        todo.pop_back();
        const bool free = std::any_of(node.ways.begin(), node.ways.end(), [](const auto& w) { return w.empty(); });
        if (free) continue;
        for (const std::vector<int>& way : node.ways) {
            if (!std::all_of(way.begin(), way.end(), [&](int k) { return reached[static_cast<size_t>(k)]; })) continue;
            for (int k : way)
                if (!on[static_cast<size_t>(k)]) {
                    on[static_cast<size_t>(k)] = true;
                    todo.push_back(k);
                }
        }
    }
    return on;
}

}  // namespace kavrin::tools
