#pragma once
// What an adventure's steps need, as a graph: every card, code, machine,
// event and reminder is a node, and each node has the ways the game gives
// it, each way the list of nodes it needs all at once (a card shown beside
// another, a code typed once seen, a machine solved once its number is read).
// A node is reached when any of its ways is complete. The solvability walk,
// the shortest way to an End and the fairness rules all read this one graph,
// so that they can never disagree about what leads where.
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "Deck.h"
#include "MachineCatalog.h"
#include "content/AdventureCfg.h"

namespace kavrin::tools {

// What the walk leaves out, to ask "and without this?".
struct WalkOptions {
    const DeckReveal* ignored = nullptr;  // one reveal left unread
    std::set<int> withoutCards;           // cards the players never get
    std::set<size_t> withoutCodes;        // entries of cfg.codes that are never shown
    std::set<size_t> withoutMachines;     // entries of cfg.machines never solved
    std::set<size_t> withoutEvents;       // entries of cfg.events that never happen
    int failedQuestion = 0;               // a Dial code whose questions were answered wrong
};

// Whether the adventure's own template refuses `number` typed on the keypad
// whatever the content says: Vosk's generator shows code 1 when it starts,
// and its template turns 0001 typed by hand away (so it is no chance code).
bool KeypadRefuses(const AdventureCfg& cfg, int number);

class StepGraph {
public:
    enum class Kind {
        Card,         // key: card number
        CodeSeen,     // key: code number read off a held card
        MachineSeen,  // key: machine number read off a held card
        Typed,        // key: code number typed at the keypad
        Code,         // key: entry of cfg.codes shown
        Question,     // key: Dial code number whose questions were answered right
        Machine,      // key: entry of cfg.machines solved
        Event,        // key: entry of cfg.events shown
        Reminder,     // key: hidden-object reminder armed
        Typing,       // the players can type codes
        ChainEnded,   // an event chain has ended (nextEvent -1)
        Tower,        // Talmor: the bell tower is open (code 3813 or 3873 typed)
        End,          // an End code shown
    };
    using Nodes = std::vector<bool>;  // one flag per node

    StepGraph(const AdventureCfg& cfg, const Deck& deck, const MachineCatalog& catalog, const WalkOptions& options = {});

    int size() const { return static_cast<int>(_nodes.size()); }
    Kind kind(int node) const { return _nodes[static_cast<size_t>(node)].kind; }
    int key(int node) const { return _nodes[static_cast<size_t>(node)].key; }
    // Cards, typed codes and solved machines: what a way is measured in.
    bool Costly(int node) const;

    // The node of a kind and key; -1 when the content names no such thing.
    int Find(Kind kind, int key) const;
    int End() const { return _end; }

    // Everything reached from the start; with `allowed`, only through those nodes.
    Nodes Reach(const Nodes* allowed = nullptr) const;
    // The fewest cards, typed codes and solved machines that reach `target`
    // together (the costly nodes of the way); nothing when it cannot be reached.
    std::optional<Nodes> Shortest(int target) const;
    // Every node on some way to `target` among those `reached`.
    Nodes OnSomeWay(int target, const Nodes& reached) const;

private:
    struct Node {
        Kind kind;
        int key;
        std::vector<std::vector<int>> ways;
    };

    int At(Kind kind, int key);
    void Way(int node, std::vector<int> needs);
    void Build(const AdventureCfg& cfg, const Deck& deck, const MachineCatalog& catalog, const WalkOptions& options);
    void CodeSteps(const AdventureCfg& cfg, const Deck& deck, const WalkOptions& options);
    void MachineSteps(const AdventureCfg& cfg, const MachineCatalog& catalog);
    void EventSteps(const AdventureCfg& cfg);
    void Take(const std::string& list, const std::vector<int>& needs);
    void Show(int number, const std::vector<int>& needs);  // every first entry of the code's number
    void Schedule(int event, const std::vector<int>& needs);
    void TimeOver(const EventCfg& end, const std::vector<int>& needs);
    void Block(Kind kind, int key);
    void Block(int node);
    Nodes Prune(int target, Nodes costly) const;

    const AdventureCfg& _cfg;
    std::vector<Node> _nodes;
    std::map<std::pair<Kind, int>, int> _index;
    int _end = -1;
};

}  // namespace kavrin::tools
