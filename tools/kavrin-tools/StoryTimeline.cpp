/*
 * Decides which Event code risks can really happen, by working out when a code can be typed and
 * when a timed event can be waiting. The constructor builds the step graph and two tables: firing
 * times along the chain from event 1, and events the players' own steps set going. MayWait
 * combines these with walks that leave one node out. CheckEventCodes filters each risk through it
 * and reports what remains, or reports every risk unfiltered when no usable deck is found.
 */
#include "StoryTimeline.h"

#include <set>

#include "SolvabilityWalk.h"
#include "StoryRules.h"

namespace kavrin::tools {

namespace {

using Kind = StepGraph::Kind;

// An absent array reads as an empty one. The static vector keeps the returned reference valid
// after the call.
template <class T> const std::vector<T>& Items(const Array<T>& a) {
    static const std::vector<T> none;
    return a ? *a : none;
}

const EventCfg* FirstEvent(const AdventureCfg& cfg, int number) {
    for (const EventCfg& e : Items(cfg.events))
        if (e.number == number) return &e;
    return nullptr;
}

// The events that fire one after the other once `first` is scheduled: each
// its delay after the one before was closed; one without a delay never fires.
std::vector<const EventCfg*> TimedChain(const AdventureCfg& cfg, int first) {
    // Unlike Chain in the story rules, this stops at the first event without a delay: 1 (60 s) ->
    // 2 (0 s) -> 3 (30 s) gives event 1 alone.
    std::vector<const EventCfg*> out;
    std::set<int> seen;
    for (const EventCfg* e = FirstEvent(cfg, first); e && e->time > 0 && seen.insert(e->number).second;
         e = e->nextEvent > 0 ? FirstEvent(cfg, e->nextEvent) : nullptr)
        out.push_back(e);
    return out;
}

// Minutes are not carried into hours: 125 gives "2:05" and 3725 gives "62:05".
std::string Clock(int seconds) {
    const int m = seconds / 60, s = seconds % 60;
    return std::to_string(m) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

}  // namespace

// _reached is computed from _graph, so _graph must be declared before it in the class: members are
// initialised in order of declaration.
StoryTimeline::StoryTimeline(const AdventureCfg& cfg, const Deck& deck, const MachineCatalog& catalog)
    : _cfg(cfg), _deck(deck), _graph(cfg, deck, catalog), _reached(_graph.Reach()) {
    const std::vector<EventCfg>& events = Items(cfg.events);
    const EventCfg* first = nullptr;
    for (const EventCfg& e : events)
        if (!first || e.number < first->number) first = &e;
    if (first && first->number == 1) {
        int at = 0;
        // Times are running sums of the delays: with 600 s for event 1 and 300 s for the next,
        // they are entered at 600 and 900.
        for (const EventCfg* e : TimedChain(cfg, 1)) _fromStart[e->number] = at += e->time;
    }
    // What the group's own steps set going can come at any time.
    std::vector<int> starts;
    for (const MachineCfg& m : Items(cfg.machines))
        if (m.eventNumber != 0) starts.push_back(m.eventNumber);
    // Machine starts come first in the list, so an index below this count tells a machine's start
    // from a code's.
    const size_t machineStarts = starts.size();
    for (const CodeCfg& c : Items(cfg.codes))
        if (c.type == CodeType::Event)
            if (const EventCfg* e = FirstEvent(cfg, c.eventNumber)) starts.push_back(e->nextEvent);
    for (size_t i = 0; i < starts.size(); ++i) {
        const std::vector<const EventCfg*> chain = TimedChain(cfg, starts[i]);
        for (size_t k = 0; k < chain.size(); ++k) {
            // Only the first event after a machine can be quick, with a delay no longer than
            // kMachineSolutionSeconds. Later ones in that chain, and those started by codes, are
            // not.
            const bool quick = i < machineStarts && k == 0 && chain[k]->time <= kMachineSolutionSeconds;
            // The flag says whether the event can come in some way that isn't quick. Once true it
            // stays true, so it is false only when every start found for the event is a quick
            // machine one, whatever the order of the starts.
            auto [it, fresh] = _byPlayers.try_emplace(chain[k]->number, !quick);
            if (!quick) it->second = true;
        }
    }
}

std::optional<int> StoryTimeline::LatestFiring(int eventNumber) const {
    auto it = _fromStart.find(eventNumber);
    // An event the players can also set going has no fixed time, even if the start's chain holds
    // it.
    if (it == _fromStart.end() || _byPlayers.count(eventNumber)) return std::nullopt;
    return it->second;
}

bool StoryTimeline::FiresAtMachineClose(int eventNumber) const {
    auto it = _byPlayers.find(eventNumber);
    return it != _byPlayers.end() && !it->second && !_fromStart.count(eventNumber);
}

int StoryTimeline::EventNode(int eventNumber) const {
    const std::vector<EventCfg>& events = Items(_cfg.events);
    // Event nodes are keyed by position in cfg.events, not by number. With duplicate numbers the
    // first entry counts, as in FirstEvent.
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].number == eventNumber) return _graph.Find(Kind::Event, static_cast<int>(i));
    return -1;
}

bool StoryTimeline::ReachedWithout(int blocked, int target) const {
    // Both nodes must be real ones: a -1 from a failed search would index far outside the flags,
    // so callers test for it first.
    StepGraph::Nodes allowed(static_cast<size_t>(_graph.size()), true);
    allowed[static_cast<size_t>(blocked)] = false;
    return _graph.Reach(&allowed)[static_cast<size_t>(target)];
}

int StoryTimeline::EarliestTyping(size_t code, int* puzzles) const {
    const int typed = _graph.Find(Kind::Typed, BaseCode((*_cfg.codes)[code].number));
    int count = 0;
    // Counts only cards with a puzzle on the shortest way; its typed codes and machines add no
    // time.
    if (typed >= 0)
        if (std::optional<StepGraph::Nodes> way = _graph.Shortest(typed))
            for (int n = 0; n < _graph.size(); ++n)
                if ((*way)[static_cast<size_t>(n)] && _graph.kind(n) == Kind::Card)
                    if (const DeckCard* c = _deck.Find(_graph.key(n)); c && c->HoldsPuzzle()) ++count;
    if (puzzles) *puzzles = count;
    int earliest = count * kQuickPuzzleSeconds;
    // An event of the start's chain that the code's way needs has fired first.
    for (const auto& [number, at] : _fromStart) {
        // If the code can't be reached without this event, it can't be typed before the event
        // fires. The larger time wins and the two are not added, since a group solves puzzles
        // while the clock runs: puzzles worth 400 s and a needed event at 900 s give 900. The test
        // means something only for a code that can be reached at all, which MayWait checks
        // beforehand.
        const int node = EventNode(number);
        if (typed >= 0 && node >= 0 && at > earliest && !ReachedWithout(node, typed)) earliest = at;
    }
    return earliest;
}

bool StoryTimeline::MayWait(size_t code, int eventNumber, std::string& order) const {
    order.clear();
    const int typed = _graph.Find(Kind::Typed, BaseCode((*_cfg.codes)[code].number));
    const int event = EventNode(eventNumber);
    // Nothing can be ruled out here, so the risk stands, with an empty order and hence no timing
    // in the warning.
    if (typed < 0 || event < 0 || !_reached[static_cast<size_t>(typed)] || !_reached[static_cast<size_t>(event)])
        return true;  // the walk tells what never comes
    if (!ReachedWithout(event, typed)) return false;  // the code comes only after the event has fired
    if (!ReachedWithout(typed, event)) return false;  // the event is set going only after the code
    // Such an event fires about when the machine is closed, which leaves no real wait for a code
    // to cut into.
    if (FiresAtMachineClose(eventNumber)) return false;
    int puzzles = 0;
    const int earliest = EarliestTyping(code, &puzzles);
    const std::optional<int> latest = LatestFiring(eventNumber);
    // Equal times still count as a risk: a code possible at 600 s is ruled out by an event firing
    // at 599 but not by one at 600.
    if (latest && earliest > *latest) return false;
    // For 1200 s and two puzzles this reads "20:00 into the game (2 puzzles before it, at a quick
    // group's pace)".
    const std::string when =
        earliest == 0 ? "from the start"
                      : Clock(earliest) + " into the game" +
                            (puzzles == 0 ? std::string()
                                          : " (" + std::to_string(puzzles) + (puzzles == 1 ? " puzzle" : " puzzles") +
                                                " before it, at a quick group's pace)");
    order = "the code can be typed " + when + ", while event " + std::to_string(eventNumber) +
            (latest ? " can be waiting until " + Clock(*latest) : std::string(" is set going by the group's own steps"));
    return true;
}

void CheckEventCodes(const AdventureCfg& cfg, const std::filesystem::path& adventureFolder, const SourceFile& file,
                     const MachineCatalog& catalog, Report& report) {
    const std::vector<EventCodeRisk> risks = EventCodeRisks(cfg);
    if (risks.empty()) return;
    std::optional<Deck> deck;
    const std::filesystem::path deckFile = DeckFile(adventureFolder);
    if (std::filesystem::is_regular_file(deckFile)) {
        Report quiet;  // the deck's faults are the deck check's to tell
        deck = LoadDeck(deckFile, deckFile.string(), quiet);
    }
    // Without cards there is no graph worth walking, so each risk is reported whole rather than
    // dropped.
    if (!deck || deck->cards.empty()) {
        for (const EventCodeRisk& r : risks) ReportEventCodeRisk(cfg, r, file, report);
        return;
    }
    const StoryTimeline timeline(cfg, *deck, catalog);
    // Taken by value, because its pending list is replaced by the events that passed.
    for (EventCodeRisk r : risks) {
        std::vector<int> waiting;
        std::string order, first;
        for (int e : r.pending)
            if (timeline.MayWait(r.code, e, order)) {
                waiting.push_back(e);
                // One warning covers all the events left but carries the timing of just one, the
                // lowest-numbered that has any. With 1, 2 and 3 pending and 1 ruled out, it lists
                // 2 and 3 and explains 2.
                if (first.empty()) first = order;
            }
        if (waiting.empty()) continue;
        r.pending = waiting;
        ReportEventCodeRisk(cfg, r, file, report, first);
    }
}

}  // namespace kavrin::tools
