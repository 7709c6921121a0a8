/*
 * Turns the node sets of a StepGraph into results a report can use. Walk takes all that can be
 * reached and files each node under its kind, while ShortestWay asks the graph for a cheap set of
 * costly nodes and then runs a second, restricted Reach to learn which End entry that set leads
 * to. Every call builds its own graph, so calls share no state. SummaryLine only words a finished
 * CriticalPath.
 */
#include "SolvabilityWalk.h"

#include <cmath>

namespace kavrin::tools {

namespace {

using Kind = StepGraph::Kind;

template <class T> size_t CountOf(const Array<T>& a) { return a ? a->size() : 0; }

std::string Plural(size_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

// Drops last digits until at most four are left: 75671 becomes 7567, while 403 stays as it is.
int BaseCode(int number) {
    while (number > 9999) number /= 10;
    return number;
}

WalkResult Walk(const AdventureCfg& cfg, const Deck& deck, const MachineCatalog& catalog, const DeckReveal* ignored) {
    WalkOptions options;
    options.ignored = ignored;
    return Walk(cfg, deck, catalog, options);
}

WalkResult Walk(const AdventureCfg& cfg, const Deck& deck, const MachineCatalog& catalog, const WalkOptions& options) {
    const StepGraph graph(cfg, deck, catalog, options);
    const StepGraph::Nodes reached = graph.Reach();
    WalkResult r;
    // Code, Machine and Event nodes are keyed by entry index, so these lists need one slot per
    // entry before the loop writes to them; the other kinds are keyed by number and go into sets.
    r.codeShown.assign(CountOf(cfg.codes), false);
    r.machineSolved.assign(CountOf(cfg.machines), false);
    r.eventShown.assign(CountOf(cfg.events), false);
    for (int n = 0; n < graph.size(); ++n) {
        if (!reached[static_cast<size_t>(n)]) continue;
        const int key = graph.key(n);
        switch (graph.kind(n)) {
            case Kind::Card: r.cards.insert(key); break;
            case Kind::CodeSeen: r.codesSeen.insert(key); break;
            case Kind::MachineSeen: r.machinesSeen.insert(key); break;
            case Kind::Code: r.codeShown[static_cast<size_t>(key)] = true; break;
            case Kind::Machine: r.machineSolved[static_cast<size_t>(key)] = true; break;
            case Kind::Event: r.eventShown[static_cast<size_t>(key)] = true; break;
            case Kind::Reminder: r.reminders.insert(key); break;
            case Kind::Typing: r.typing = true; break;
            case Kind::End: r.endReached = true; break;
            case Kind::Typed:
            case Kind::Question:
            case Kind::ChainEnded:
            case Kind::Tower: break;
        }
    }
    return r;
}

CriticalPath ShortestWay(const AdventureCfg& cfg, const Deck& deck, const MachineCatalog& catalog,
                         std::optional<size_t> endEntry) {
    const StepGraph graph(cfg, deck, catalog);
    // Find gives -1 for an entry without a node; Shortest answers that with nothing, and the path
    // stays not found.
    const int target = endEntry ? graph.Find(Kind::Code, static_cast<int>(*endEntry)) : graph.End();
    CriticalPath path;
    std::optional<StepGraph::Nodes> way = graph.Shortest(target);
    if (!way) return path;
    path.found = true;
    // All starting cards count, even those Prune dropped because the target is reached without
    // them.
    for (const DeckCard& c : deck.cards)
        if (c.start) path.cards.insert(c.number);
    StepGraph::Nodes allowed(static_cast<size_t>(graph.size()), false);
    for (int n = 0; n < graph.size(); ++n) {
        const bool on = (*way)[static_cast<size_t>(n)];
        // The way holds costly nodes only. The free ones between them, such as CodeSeen and
        // Typing, must stay allowed, or Reach could not get from a card to a code.
        allowed[static_cast<size_t>(n)] = on || !graph.Costly(n);
        if (!on) continue;
        const int key = graph.key(n);
        if (graph.kind(n) == Kind::Card) path.cards.insert(key);
        if (graph.kind(n) == Kind::Typed) path.codes.insert(key);
        if (graph.kind(n) == Kind::Machine) path.machines.insert(static_cast<size_t>(key));
    }
    for (int card : path.cards)
        if (const DeckCard* c = deck.Find(card); c && c->HoldsPuzzle()) path.puzzles.insert(card);
    // The End code the way comes to: the first End entry it reaches.
    const StepGraph::Nodes reached = graph.Reach(&allowed);
    // An endCode of 0 means none found yet, which ends the loop at the first match.
    for (size_t i = 0; i < CountOf(cfg.codes) && path.endCode == 0; ++i) {
        const int node = graph.Find(Kind::Code, static_cast<int>(i));
        if ((*cfg.codes)[i].type == CodeType::End && node >= 0 && reached[static_cast<size_t>(node)] &&
            (!endEntry || *endEntry == i))
            path.endCode = (*cfg.codes)[i].number;
    }
    return path;
}

std::string SummaryLine(const std::string& adventure, const Deck& deck, const CriticalPath& path) {
    if (!path.found) return adventure + ": no way from the starting cards to an End";
    size_t inDeck = 0;
    // Cards the path names but the deck lacks are left out, so the share stays within 100 %: 44 of
    // 52 is 84.6, shown as 85.
    for (int c : path.cards) inDeck += deck.Find(c) ? 1 : 0;
    const size_t total = deck.cards.size();
    const long percent = total ? std::lround(100.0 * static_cast<double>(inDeck) / static_cast<double>(total)) : 0;
    return adventure + ": shortest way to the End: " + std::to_string(inDeck) + " of " + Plural(total, "card", "cards") +
           " (" + std::to_string(percent) + " %), " + Plural(path.puzzles.size(), "puzzle", "puzzles") + ", " +
           Plural(path.codes.size(), "code", "codes") + ", " + Plural(path.machines.size(), "machine", "machines");
}

}  // namespace kavrin::tools
