/*
 * Looks for places where an adventure treats its players unfairly: steps opened by a guess,
 * questions met without their answers, digits that never lie together, reminders that come too
 * late. One step graph and one plain walk of the adventure are made up front and shared by the
 * rules. Most rules then walk again with something withheld or failed and judge by what can still
 * be reached. Findings go to the adventure's file or the deck's file, depending on which holds the
 * faulty entry.
 */
#include "FairnessRules.h"

#include <set>

#include "JsonPositions.h"
#include "SolvabilityWalk.h"
#include "StepGraph.h"

namespace kavrin::tools {

namespace {

// Adventure number 7 turns a code typed as today's date into this one.
constexpr int kDateAdventure = 7;
constexpr int kDateCode = 8471;

// An array that is not set reads as an empty one, so the loops need no null check. The reference
// stays valid because the empty vector is static.
template <class T> const std::vector<T>& Items(const Array<T>& a) {
    static const std::vector<T> none;
    return a ? *a : none;
}

// The index must be the entry's place in the configured list, not its number, or the finding
// points at the wrong entry.
std::string Entry(const char* member, size_t i) {
    return JsonPositions::Child(JsonPositions::Child("", member), static_cast<int>(i));
}

// Pads to four digits, 42 to "0042". The size test keeps the unsigned 4 - size from wrapping
// around on longer numbers, which come back unchanged.
std::string Code4(int n) {
    std::string s = std::to_string(n);
    return std::string(s.size() < 4 ? 4 - s.size() : 0, '0') + s;
}

// Gives "card 3" for one card and "cards 3, 5 and 9" for three.
std::string CardList(const std::vector<int>& cards) {
    std::string out = cards.size() == 1 ? "card " : "cards ";
    for (size_t i = 0; i < cards.size(); ++i)
        out += (i == 0 ? "" : i + 1 == cards.size() ? " and " : ", ") + std::to_string(cards[i]);
    return out;
}

// Entries of these types never count as a step in OpensStep, even when they hand out cards.
bool Trap(CodeType t) {
    return t == CodeType::Penal || t == CodeType::Error || t == CodeType::Early || t == CodeType::Flag;
}

// Keeps references to everything it is given, so it must not outlive the arguments. The deck's
// file pointer is dereferenced on construction and has to be set.
class Fairness {
public:
    Fairness(const AdventureCfg& cfg, const Deck& deck, const SourceFile& file, const MachineCatalog& catalog,
             Report& report)
        : _cfg(cfg), _deck(deck), _file(file), _deckFile(*deck.file), _catalog(catalog), _report(report),
          _graph(cfg, deck, catalog), _reached(_graph.Reach()), _on(_graph.OnSomeWay(_graph.End(), _reached)),
          _walk(Walk(cfg, deck, catalog)) {}

    void Run() {
        ChanceCodes();
        Questions();
        Digits();
        Reminders();
    }

private:
    // A negative index means the graph has no such node, which counts as not reached.
    bool Reached(StepGraph::Kind k, int key) const {
        const int n = _graph.Find(k, key);
        return n >= 0 && _reached[static_cast<size_t>(n)];
    }

    // Several entries may carry the same number; only the earliest is judged. The full number is
    // compared here, not its BaseCode. The array is dereferenced unchecked, so i must come from a
    // loop over the codes.
    bool First(size_t i) const {
        for (size_t j = 0; j < i; ++j)
            if ((*_cfg.codes)[j].number == (*_cfg.codes)[i].number) return false;
        return true;
    }

    // Whether typing the number takes the group a step on: it is on a way to
    // an End, or one of its entries hands out cards, an event, a question or the End.
    bool OpensStep(int number) const {
        if (KeypadRefuses(_cfg, number)) return false;
        const int typed = _graph.Find(StepGraph::Kind::Typed, number);
        // The graph settles most cases; the loop below also catches steps that hand something out
        // without lying on a way to an End.
        if (typed >= 0 && _on[static_cast<size_t>(typed)]) return true;
        const auto& codes = Items(_cfg.codes);
        for (size_t i = 0; i < codes.size(); ++i) {
            const CodeCfg& c = codes[i];
            // Entries with different full numbers can share one typed number, so the loop goes on
            // past the first match.
            if (BaseCode(c.number) != number || !First(i) || Trap(c.type)) continue;
            if (c.type == CodeType::Event || c.type == CodeType::End || c.type == CodeType::Dial) return true;
            // Cards listed on a Sound entry do not make it a step.
            if (!c.cardsToTake.empty() && c.type != CodeType::Sound) return true;
        }
        return false;
    }

    // The first entry of each typed number, once.
    template <class F> void EachTypedNumber(F f) const {
        // Passes f the typed number and the index of its first entry, which is where a finding is
        // placed. Without the set, versions sharing a BaseCode would each be reported.
        const auto& codes = Items(_cfg.codes);
        std::set<int> done;
        for (size_t i = 0; i < codes.size(); ++i) {
            const int n = BaseCode(codes[i].number);
            if (done.insert(n).second) f(n, i);
        }
    }

    // A group types 0000, 1234 or 1111 to see what happens, and today's
    // date in adventure 7 becomes 8471: none of them may open a step the
    // cards have not given yet.
    void ChanceCodes() {
        // If the group never gets to type a code, no code can be guessed.
        if (!Reached(StepGraph::Kind::Typing, 0)) return;
        EachTypedNumber([&](int n, size_t i) {
            const std::string why = GuessableBecause(n);
            // This warning is given even when a start card shows the code; only the date warning
            // below makes that exception.
            if (!why.empty() && OpensStep(n))
                _file.Warning(_report, Entry("codes", i),
                              "code " + Code4(n) + " can be typed by chance (" + why +
                                  "): a group could open its step before any card shows it");
            if (_cfg.number == kDateAdventure && n == kDateCode && OpensStep(n) && !ShownAtStart(n))
                _file.Warning(_report, Entry("codes", i),
                              "in adventure " + std::to_string(kDateAdventure) + " today's date typed as a code becomes " +
                                  std::to_string(kDateCode) +
                                  ": a group could open its step before the cards that show it are in hand");
        });
    }

    // True when a start card shows the code and each card it must be read beside is a start card
    // too. With no such partners, the one card is enough.
    bool ShownAtStart(int number) const {
        for (const DeckCard& c : _deck.cards) {
            if (!c.start) continue;
            for (const DeckReveal& r : c.reveals) {
                if (r.kind != DeckReveal::Kind::Code || r.number != number) continue;
                bool all = true;
                for (int w : r.with) all = all && _deck.Find(w) && _deck.Find(w)->start;
                if (all) return true;
            }
        }
        return false;
    }

    // A Dial code asks its questions once: answered wrong, its second
    // version never comes. The answers must be in hand when it is asked, and
    // the game must stay winnable after a wrong answer.
    void Questions() {
        const auto& codes = Items(_cfg.codes);
        for (size_t i = 0; i < codes.size(); ++i) {
            const CodeCfg& c = codes[i];
            // Questions that the plain walk never meets are passed over. codeShown runs parallel
            // to the codes, so i indexes both.
            if (c.type != CodeType::Dial || !First(i) || !_walk.codeShown[i]) continue;
            const std::string who = "code " + std::to_string(c.number);
            WalkOptions wrong;
            wrong.failedQuestion = c.number;
            if (!Walk(_cfg, _deck, _catalog, wrong).endReached)
                _file.Error(_report, Entry("codes", i),
                            "one wrong answer to the questions of " + who +
                                " leaves no way to an End: the game asks them once, and its second version is the only way on");
            // Gathers the answer cards from every reveal of the code in the deck. Cards show the
            // number as typed, hence BaseCode.
            std::set<int> answers;
            for (const DeckCard& card : _deck.cards)
                for (const DeckReveal& r : card.reveals)
                    if (r.kind == DeckReveal::Kind::Code && r.number == BaseCode(c.number))
                        answers.insert(r.answers.begin(), r.answers.end());
            if (answers.empty()) {
                _file.Warning(_report, Entry("codes", i),
                              who + " asks questions, but no card that shows it says which cards answer them (\"answers\")");
                // With no answer cards known there is nothing to withhold, so the second walk
                // would prove nothing.
                continue;
            }
            WalkOptions without;
            without.withoutCards = answers;
            // The walk does without all the answer cards at once. Say cards 4 and 9 answer: if the
            // code is still shown, the group can face the questions holding neither.
            if (Walk(_cfg, _deck, _catalog, without).codeShown[i])
                _file.Error(_report, Entry("codes", i),
                            "the group can meet the questions of " + who + " before it holds " +
                                CardList({answers.begin(), answers.end()}) + (answers.size() == 1 ? ", which answers" : ", which answer") +
                                " them: a question with no answer in hand is a guess");
        }
    }

    // Who takes a card away again: codes that show cards, machines whose
    // result card lists discards, events.
    WalkOptions Discarding(const std::set<int>& cards, std::vector<std::string>& who) const {
        // Fills two results side by side: the options name the entries by list index for the walk,
        // while who names them by number for the message. An empty who means nothing discards any
        // of the cards.
        WalkOptions o;
        auto discards = [&](const std::string& list) {
            for (const CardListEntry& e : ParseCardList(list))
                if (cards.count(e.number)) return true;
            return false;
        };
        const auto& codes = Items(_cfg.codes);
        for (size_t i = 0; i < codes.size(); ++i)
            if (codes[i].type != CodeType::Penal && codes[i].type != CodeType::Early && codes[i].type != CodeType::Sound &&
                discards(codes[i].cardsToDiscard)) {
                o.withoutCodes.insert(i);
                who.push_back("code " + std::to_string(codes[i].number));
            }
        const auto& machines = Items(_cfg.machines);
        for (size_t i = 0; i < machines.size(); ++i)
            if (machines[i].solutions.empty() && discards(machines[i].cardsToDiscard)) {
                o.withoutMachines.insert(i);
                who.push_back("machine " + std::to_string(machines[i].number));
            }
        const auto& events = Items(_cfg.events);
        for (size_t i = 0; i < events.size(); ++i)
            if (discards(events[i].cardsToDiscard)) {
                o.withoutEvents.insert(i);
                who.push_back("event " + std::to_string(events[i].number));
            }
        return o;
    }

    // A code read on one card beside others needs them all in hand at once:
    // when every way to them passes a discard of one, its digits never meet.
    void Digits() {
        for (const DeckCard& card : _deck.cards)
            for (const DeckReveal& r : card.reveals) {
                // Only codes that need other cards beside them and open a step matter here.
                if (r.kind != DeckReveal::Kind::Code || r.with.empty() || !OpensStep(r.number)) continue;
                std::set<int> together(r.with.begin(), r.with.end());
                // The card bearing the reveal has to be in hand along with its partners.
                together.insert(card.number);
                bool held = true;
                for (int c : together) held = held && _walk.cards.count(c);
                if (!held) continue;  // told already: a card that never comes
                std::vector<std::string> who;
                WalkOptions o = Discarding(together, who);
                if (who.empty()) continue;
                // Leaves out all the discarders together. Say card 12 shows a code beside card 15,
                // and code 300 alone gives 12 but discards 15: without code 300 the walk never
                // gets 12, so the two cannot meet and the error follows. Had 12 also come from
                // elsewhere, both would be found and nothing reported.
                const WalkResult w = Walk(_cfg, _deck, _catalog, o);
                bool all = true;
                for (int c : together) all = all && w.cards.count(c);
                if (all) continue;
                std::string owners;
                for (size_t k = 0; k < who.size(); ++k) owners += (k == 0 ? "" : k + 1 == who.size() ? " or " : ", ") + who[k];
                _deckFile.Error(_report, r.pointer,
                                "card " + std::to_string(card.number) + " shows code " + std::to_string(r.number) + " beside " +
                                    CardList(r.with) + ", but " + owners +
                                    " takes one of them away before all can be in hand: its digits never come together");
            }
    }

    // A reminder helps only when it can come while the number is still
    // unfound: it must not wait for what the number leads to.
    void Reminders() {
        for (const DeckCard& card : _deck.cards)
            for (const DeckReveal& r : card.reveals) {
                // Zero means the reveal has no hidden object. Cards the plain walk never obtains
                // are skipped.
                if (r.hiddenObject == 0 || !_walk.cards.count(card.number)) continue;
                const std::string at = JsonPositions::Child(r.pointer, "hidden");
                const std::string who = "hidden object " + std::to_string(r.hiddenObject);
                if (!_walk.reminders.count(r.hiddenObject)) {
                    _deckFile.Warning(_report, at, who + ", the reminder of the number hidden in card " +
                                                       std::to_string(card.number) +
                                                       ", is never armed: nothing starts it (number 1 starts with the game)");
                    // A reminder that is never armed cannot also be late, so each reveal gets one
                    // warning at most.
                    continue;
                }
                WalkOptions o;
                // Holds the address of this very reveal in the deck, so the loops must take
                // reveals by reference, not by copy. If the reminder is no longer armed once the
                // reveal is ignored, it depended on the number it should help to find.
                o.ignored = &r;
                if (!Walk(_cfg, _deck, _catalog, o).reminders.count(r.hiddenObject))
                    _deckFile.Warning(_report, at, who + ", the reminder of the number hidden in card " +
                                                       std::to_string(card.number) +
                                                       ", is armed only once that number has been used: it comes too late to help");
            }
    }

    const AdventureCfg& _cfg;
    const Deck& _deck;
    const SourceFile& _file;
    const SourceFile& _deckFile;
    const MachineCatalog& _catalog;
    Report& _report;
    // Members are initialised in the order they are declared: _reached is computed from _graph,
    // and _on from both, so this order must stay.
    const StepGraph _graph;
    const StepGraph::Nodes _reached, _on;
    const WalkResult _walk;
};

}  // namespace

// An empty result means the number is not easily guessed; callers test for that, and otherwise
// print the reason.
std::string GuessableBecause(int n) {
    // Outside this range Code4 would not give four plain digits, which the comparisons below count
    // on.
    if (n < 0 || n > 9999) return {};
    if (n <= 10) return "one of 0000 to 0010";
    const std::string d = Code4(n);
    if (d[0] == d[1] && d[1] == d[2] && d[2] == d[3]) return "four equal digits";
    bool up = true, down = true;
    for (int k = 1; k < 4; ++k) {
        // Digits do not wrap around: 0123, 1234 and 4321 are runs, but 7890 is not, since 0 does
        // not follow 9 here.
        up = up && d[k] == d[k - 1] + 1;
        down = down && d[k] == d[k - 1] - 1;
    }
    if (up || down) return "a run of digits";
    return {};
}

void CheckFairness(const AdventureCfg& cfg, const Deck& deck, const SourceFile& file, const MachineCatalog& catalog,
                   Report& report) {
    // The graph and the plain walk are made in the constructor, before the first rule runs.
    Fairness(cfg, deck, file, catalog, report).Run();
}

}  // namespace kavrin::tools
