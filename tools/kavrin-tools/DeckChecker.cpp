/*
 * Holds an adventure against its printed deck and reports where the two disagree or the game
 * cannot be won. CheckDeck loads the deck and does nothing when there is none; DeckCheck first
 * matches numbers in both directions, then looks at hidden numbers and fallback texts, and last
 * walks the adventure from its starting cards. The walk's result feeds the findings on unreachable
 * entries and lost discards, and only when an End is reached do the shortest way, the hints and
 * the fairness rules follow. TextsFit then measures the printed texts, and ShortestWaySummary
 * repeats the path work without reporting anything.
 */
#include "DeckChecker.h"

#include "SourceFile.h"

#include <algorithm>
#include <functional>
#include <map>

#include "Deck.h"
#include "DeckTexts.h"
#include "FairnessRules.h"
#include "HiddenNumbers.h"
#include "JsonPositions.h"
#include "MachineChecks.h"
#include "RecordSchema.h"
#include "SolvabilityWalk.h"
#include "StepGraph.h"

namespace kavrin::tools {

namespace fs = std::filesystem;

namespace {

// The table whose card texts every printed deck falls back on.
constexpr const char* kDeckLocale = kDeckFallbackLocale;

// Makes an absent section of the adventure read as an empty one, so loops need no test. The shared
// empty vector is static because a reference to it is returned.
template <class T> const std::vector<T>& Items(const Array<T>& a) {
    static const std::vector<T> none;
    return a ? *a : none;
}

std::string Entry(const char* member, size_t i) {
    return JsonPositions::Child(JsonPositions::Child("", member), static_cast<int>(i));
}

std::string Member(const char* member, size_t i, const char* field) {
    return JsonPositions::Child(Entry(member, i), field);
}

const char* ColourName(char c) {
    switch (c) {
        case 'B': return "blue";
        case 'R': return "red";
        case 'J': return "yellow";
        case 'V': return "green";
        default: return "grey";
    }
}

// Runs the checks for one adventure and one deck. It owns nothing: the referenced objects must
// outlive it, and the deck must hold its file. Findings about an adventure's entry go to _file and
// those about a card to _deckFile, so that each points into the file that holds the entry.
class DeckCheck {
public:
    DeckCheck(const AdventureCfg& cfg, const Deck& deck, const SourceFile& file, const MachineCatalog& catalog,
              Report& report)
        : _cfg(cfg), _deck(deck), _deckFile(*deck.file), _file(file), _catalog(catalog), _report(report) {}

    void Run(const fs::path& adventureFolder) {
        ContentCards();
        DeckReveals();
        HiddenNumbers();
        Texts(adventureFolder / "Locale" / kDeckLocale / "locale.json");
        Solvability();
    }

private:
    bool InDeck(int card) const { return _deck.Find(card) != nullptr; }

    // Every entry of a card list must be a card of the deck; a colour letter
    // should match the card's band, or the discard picture tells the wrong colour.
    void CardList(const std::string& list, const std::string& pointer, const std::string& owner) {
        // ParseCardList parts good entries from bad, and each kind gets its own message: for
        // "B12,x" card 12 is looked up first, then "x" is told as no card number.
        std::vector<std::string> bad;
        for (const CardListEntry& e : ParseCardList(list, &bad)) {
            const DeckCard* c = _deck.Find(e.number);
            if (!c) {
                _file.Error(_report, pointer, "card " + std::to_string(e.number) + " (" + owner + ") is not in the deck");
            } else if (e.colour && e.colour != c->band) {
                // "B12" warns when card 12 has band R, or no band at all; a plain "12" makes no
                // claim about the colour and is not compared.
                _file.Warning(_report, pointer, std::string(1, e.colour) + std::to_string(e.number) + " (" + owner +
                                                    ") shows a " + ColourName(e.colour) + " card, but card " +
                                                    std::to_string(e.number) + " has a " + ColourName(c->band) + " band");
            }
        }
        for (const std::string& b : bad)
            _file.Error(_report, pointer, "\"" + b + "\" (" + owner + ") is no card number");
    }

    // Goes from the adventure to the deck; DeckReveals goes the other way. Machine solutions are
    // parsed without a list for bad entries, as a solution may be a word: of the solutions RED and
    // 31 only 31 is looked up as a card.
    void ContentCards() {
        const auto& codes = Items(_cfg.codes);
        for (size_t i = 0; i < codes.size(); ++i) {
            std::string owner = "code " + std::to_string(codes[i].number);
            CardList(codes[i].cardsToTake, Member("codes", i, "cardsToTake"), "cards to take of " + owner);
            CardList(codes[i].cardsToDiscard, Member("codes", i, "cardsToDiscard"), "cards to discard of " + owner);
        }
        const auto& machines = Items(_cfg.machines);
        for (size_t i = 0; i < machines.size(); ++i) {
            const MachineCfg& m = machines[i];
            std::string owner = "machine " + std::to_string(m.number);
            CardList(m.cardsToTake, Member("machines", i, "cardsToTake"), "cards to take of " + owner);
            CardList(m.cardsToDiscard, Member("machines", i, "cardsToDiscard"), "cards to discard of " + owner);
            // A solution that is a number is a card the players take.
            for (const std::string& s : SplitSolutions(m.solutions))
                for (const CardListEntry& e : ParseCardList(s))
                    if (!InDeck(e.number))
                        _file.Error(_report, Member("machines", i, "solutions"),
                                    "card " + std::to_string(e.number) + " (a solution of " + owner + ") is not in the deck");
        }
        const auto& events = Items(_cfg.events);
        for (size_t i = 0; i < events.size(); ++i) {
            std::string owner = "event " + std::to_string(events[i].number);
            CardList(events[i].cardsToTake, Member("events", i, "cardsToTake"), "cards to take of " + owner);
            CardList(events[i].cardsToDiscard, Member("events", i, "cardsToDiscard"), "cards to discard of " + owner);
        }
        const auto& answers = Items(_cfg.answers);
        for (size_t i = 0; i < answers.size(); ++i)
            CardList(answers[i].cards, Member("answers", i, "cards"),
                     "cards of the answer for hint " + std::to_string(answers[i].hintNumber));
        // Hints are asked by a card's number, or by a machine's from its screen.
        const auto& hints = Items(_cfg.hints);
        for (size_t i = 0; i < hints.size(); ++i) {
            int n = hints[i].number;
            bool machine = false;
            for (const MachineCfg& m : machines) machine = machine || m.number == n;
            if (!InDeck(n) && !machine)
                _file.Error(_report, Member("hints", i, "number"),
                            "hint " + std::to_string(n) + " is about card " + std::to_string(n) + ", which is not in the deck");
        }
        // Every reminder points at a number some card hides.
        const auto& objects = Items(_cfg.hiddenObjects);
        for (size_t i = 0; i < objects.size(); ++i) {
            bool drawn = false;
            for (const DeckCard& c : _deck.cards)
                for (const DeckReveal& r : c.reveals) drawn = drawn || r.hiddenObject == objects[i].number;
            if (!drawn)
                _file.Error(_report, Entry("hiddenObjects", i),
                            "hidden object " + std::to_string(objects[i].number) +
                                ": no card of the deck hides a number for it (a reveal with \"hidden\": " +
                                std::to_string(objects[i].number) + ")");
        }
    }

    // Each hidden number as the picture shows it.
    void HiddenNumbers() {
        for (const DeckCard& c : _deck.cards) {
            // No picture, or one refused while the deck was read, leaves nothing to look at. A
            // name whose file is missing is still set and does reach HiddenNumberProblem.
            if (c.picture.empty()) continue;
            for (const DeckReveal& r : c.reveals)
                if (r.hidden)
                    if (std::string why = HiddenNumberProblem(c, r, _deck.folder / c.picture); !why.empty())
                        _deckFile.Error(_report, r.pointer, why);
        }
    }

    bool HasCode(int n) const {
        for (const CodeCfg& c : Items(_cfg.codes))
            if (c.number == n) return true;
        return false;
    }

    // Follows each reveal to what it names: cards are looked up in the deck, codes, machines and
    // hints in the adventure. The findings go to the deck file, since the reveal is the side that
    // names something absent.
    void DeckReveals() {
        for (const DeckCard& c : _deck.cards) {
            const std::string label = "card " + std::to_string(c.number);
            for (const DeckReveal& r : c.reveals) {
                const std::string n = std::to_string(r.number);
                switch (r.kind) {
                    case DeckReveal::Kind::Card:
                        if (!InDeck(r.number)) _deckFile.Error(_report, r.pointer, label + " leads to card " + n + ", which is not in the deck");
                        break;
                    case DeckReveal::Kind::Code:
                        if (!HasCode(r.number))
                            _deckFile.Error(_report, r.pointer, label + " shows code " + n + ", which the adventure does not have: typing it costs a wrong code");
                        break;
                    case DeckReveal::Kind::Machine: {
                        bool found = false;
                        for (const MachineCfg& m : Items(_cfg.machines)) found = found || m.number == r.number;
                        if (!found) _deckFile.Error(_report, r.pointer, label + " shows machine " + n + ", which the adventure does not have");
                        break;
                    }
                    case DeckReveal::Kind::Hint: {
                        bool found = false;
                        for (const HintCfg& h : Items(_cfg.hints)) found = found || h.number == r.number;
                        if (!found) _deckFile.Error(_report, r.pointer, label + " points at hint " + n + ", which the adventure does not have");
                        break;
                    }
                }
                for (const auto& [member, list] : {std::pair<const char*, const std::vector<int>*>{"with", &r.with},
                                                   {"needs", &r.needs}, {"answers", &r.answers}})
                    for (int w : *list)
                        if (!InDeck(w))
                            _deckFile.Error(_report, JsonPositions::Child(r.pointer, member),
                                            label + ": card " + std::to_string(w) + " in \"" + member + "\" is not in the deck");
                if (r.hiddenObject != 0) {
                    bool found = false;
                    for (const HiddenObjectCfg& h : Items(_cfg.hiddenObjects)) found = found || h.number == r.hiddenObject;
                    if (!found)
                        _deckFile.Error(_report, JsonPositions::Child(r.pointer, "hidden"),
                                        label + ": hidden object " + std::to_string(r.hiddenObject) + " is not in the adventure");
                }
            }
        }
    }

    // The printed deck falls back on the English texts: they must all be there.
    void Texts(const fs::path& table) {
        // Maps each key to whether its text is non-empty. operator[] adds false for a key not
        // present, so a missing text, an empty one and a missing or broken table all end in the
        // same finding, once for the title and once for the text.
        std::map<std::string, bool> keys;
        if (IsRegularFile(table)) {
            Report ignored;  // the table's own problems are the string-table check's
            auto source = SourceFile::Load(table, table.lexically_normal().string(), ignored);
            const engine::JsonNode* loc = source && source->root() ? source->root()->Find("localizations") : nullptr;
            if (loc && loc->IsObject())
                for (int i = 0; i < loc->Count(); ++i) keys[loc->NameAt(i)] = !loc->At(i)->Text().empty();
        }
        for (const DeckCard& c : _deck.cards)
            for (const std::string& key : {DeckCard::TitleKey(c.number), DeckCard::TextKey(c.number)})
                if (!keys[key])
                    _deckFile.Error(_report, c.pointer, "card " + std::to_string(c.number) + " has no text \"" + key +
                                                            "\" in the " + kDeckLocale + " table");
    }

    // Asks what the deck prints, whether or not the card can be reached. That lets the messages
    // tell a number no card shows from one whose cards never come to hand.
    bool Revealed(DeckReveal::Kind kind, int n) const {
        for (const DeckCard& c : _deck.cards)
            for (const DeckReveal& r : c.reveals)
                if (r.kind == kind && r.number == n) return true;
        return false;
    }

    // An entry given again after the first of its number that is no Dial
    // code's second version: the game never shows it, and the adventure's own
    // rules say so.
    bool Repeated(size_t i) const {
        // With three entries of code 12, the first a Dial, entry 2 is the last and thus the second
        // version, and only entry 1 is repeated. Were the first no Dial, entries 1 and 2 both
        // would be.
        const auto [first, last] = FirstAndLast(i);
        return i != first && !(Items(_cfg.codes)[first].type == CodeType::Dial && i == last);
    }

    // The first and the last entry of the codes with the number of entry i.
    std::pair<size_t, size_t> FirstAndLast(size_t i) const {
        // Both start at i and are moved by matches: for the numbers 5, 7, 5 and i = 2, first falls
        // to 0 and last ends at 2. So i != first means that an earlier entry has the same number.
        const auto& codes = Items(_cfg.codes);
        size_t first = i, last = i;
        for (size_t j = 0; j < codes.size(); ++j)
            if (codes[j].number == codes[i].number) {
                first = std::min(first, j);
                last = j;
            }
        return {first, last};
    }

    // Why entry i of the codes is never shown, when the entry itself says:
    // a number given twice, or digits that never come together.
    std::string Unshown(size_t i, const WalkResult& w) const {
        // An empty answer means the entry itself gives no reason, and Solvability then looks for a
        // general one. The walk must have been made with this same adventure, as its result is
        // indexed by code entry.
        const auto& codes = Items(_cfg.codes);
        const auto [first, last] = FirstAndLast(i);
        if (i != first) {
            if (codes[first].type == CodeType::Dial && i == last)
                return "it is the second version of a Dial code, and its questions can never be answered (" +
                       std::string(w.codeShown[first] ? "the cards that answer them never come" : "the Dial code is never found") + ")";
            return {};  // a number given again: the adventure's own rules tell
        }
        const int base = BaseCode(codes[i].number);
        for (const DeckCard& c : _deck.cards) {
            // Only cards that do come to hand count; a card never reached is a reason of its own,
            // told elsewhere. The first missing partner ends the search: with card 15 in hand,
            // card 27 not, and a reveal on 15 with "27", the message names both.
            if (!w.cards.count(c.number)) continue;
            for (const DeckReveal& r : c.reveals) {
                if (r.kind != DeckReveal::Kind::Code || r.number != base) continue;
                for (int with : r.with)
                    if (!w.cards.count(with))
                        return "card " + std::to_string(c.number) + " shows it only beside card " + std::to_string(with) +
                               ", which never comes to hand: its digits are never all there";
            }
        }
        return {};
    }

    // Reports what the walk could not reach. The walk's code, machine and event results run
    // parallel to the adventure's lists, so one index serves for both.
    void Solvability() {
        // Without cards nothing could be reached, and entry after entry would be reported for that
        // one cause.
        if (_deck.cards.empty()) return;
        WalkResult w = Walk(_cfg, _deck, _catalog);
        const auto& codes = Items(_cfg.codes);
        bool anyEnd = false;
        for (const CodeCfg& c : codes) anyEnd = anyEnd || c.type == CodeType::End;
        // No End at all is told in the adventure, an End out of reach in the deck. Without a
        // "codes" member there is no position for the finding, so it goes to the root.
        if (!anyEnd) _file.Error(_report, _file.Has("/codes") ? "/codes" : "", "the adventure has no End code: nobody can win it");
        else if (!w.endReached)
            _deckFile.Error(_report, "/cards", "no End code can be reached from the starting cards: the adventure cannot be won");
        for (const DeckCard& c : _deck.cards)
            if (!w.cards.count(c.number))
                _deckFile.Error(_report, c.pointer, "card " + std::to_string(c.number) +
                                                        " can never be reached: no starting card, code, machine or event leads to it");
        for (size_t i = 0; i < codes.size(); ++i) {
            if (w.codeShown[i] || Repeated(i)) continue;
            const int n = codes[i].number, base = BaseCode(n);
            // The reasons run from the most exact to the most general, and the order matters: that
            // a code cannot be typed is worth saying only once something is known to show it, and
            // the last text takes whatever remains.
            std::string why = Unshown(i, w);
            if (!why.empty()) {
                // the entry itself says why
            } else if (!Revealed(DeckReveal::Kind::Code, base) && !w.codesSeen.count(base)) {
                why = "no card reveals it";
            } else if (!w.typing) {
                why = "the adventure has no Code button and no machine takes codes";
            } else {
                why = "the cards that show it are never reached, or what must come before it never happens";
            }
            std::string name = n == base ? std::to_string(n) : std::to_string(n) + " (a version of " + std::to_string(base) + ")";
            _file.Error(_report, Entry("codes", i), "code " + name + " can never be found: " + why);
        }
        const auto& machines = Items(_cfg.machines);
        for (size_t i = 0; i < machines.size(); ++i) {
            if (w.machineSolved[i]) continue;
            // Only the first entry of a number is reported; a later one never is, whether or not
            // the first was solved.
            bool duplicate = false;
            for (size_t j = 0; j < i; ++j) duplicate = duplicate || machines[j].number == machines[i].number;
            if (duplicate) continue;
            const int n = machines[i].number;
            std::string why = Revealed(DeckReveal::Kind::Machine, n)
                                  ? "the cards that show its number are never reached, or the game keeps it locked"
                                  : "no card shows its number";
            _file.Error(_report, Entry("machines", i), "machine " + std::to_string(n) + " can never be opened: " + why);
        }
        const auto& events = Items(_cfg.events);
        for (size_t i = 0; i < events.size(); ++i)
            if (!w.eventShown[i])
                _file.Warning(_report, Entry("events", i),
                              "event " + std::to_string(events[i].number) + " never happens: nothing schedules it with a delay or shows it");
        // Discards looks at what was reached even if no End was. Paths measures ways to an End, so
        // it and the checks it calls are left out without one.
        Discards(w);
        if (w.endReached) Paths();
    }

    // Traps (a penalty, a wrong door, "too early", a Flag trap) are there to
    // be fallen into, not needed: they and the cards that only show them are
    // off every way on purpose. So is a sound code, which the game plays and
    // can hand nothing out with: what a group hears there is for its ears.
    bool Trap(const CodeCfg& c) const {
        return c.type == CodeType::Penal || c.type == CodeType::Error || c.type == CodeType::Early ||
               c.type == CodeType::Flag || c.type == CodeType::Sound;
    }

    // Takes a base number and answers for its versions together: one version that is no trap makes
    // the number worth showing, so the answer is false. A number with no code gives false too,
    // through any, so a bad reference is not excused as a trap.
    bool TrapNumber(int number) const {
        bool any = false;
        for (const CodeCfg& c : Items(_cfg.codes)) {
            if (BaseCode(c.number) != number) continue;
            if (!Trap(c)) return false;
            any = true;
        }
        return any;
    }

    // A single hint, card or ordinary code among the reveals is enough to make this false. So is
    // having no reveals, which lets Paths still tell of a card that leads nowhere.
    bool TrapCard(const DeckCard& card) const {
        if (card.reveals.empty()) return false;
        for (const DeckReveal& r : card.reveals)
            if (r.kind != DeckReveal::Kind::Code || !TrapNumber(r.number)) return false;
        return true;
    }

    // The shortest way to an End, and what lies on no way at all.
    void Paths() {
        const CriticalPath path = ShortestWay(_cfg, _deck, _catalog);
        _report.Note(SummaryLine(_cfg.ID, _deck, path));
        const StepGraph graph(_cfg, _deck, _catalog);
        // reached holds what can be had from the start, on what lies on some way to an End.
        // Something in the first but not in the second is idle; what is not reached at all is
        // Solvability's to tell and is left out here.
        const StepGraph::Nodes reached = graph.Reach();
        const StepGraph::Nodes on = graph.OnSomeWay(graph.End(), reached);
        // Find gives a negative node for something the graph does not hold, which is tested before
        // it serves as an index. The key is the printed number for a card but the entry's index
        // for a code, since two code entries may share a number.
        auto offTheWay = [&](StepGraph::Kind kind, int key) {
            const int node = graph.Find(kind, key);
            return node >= 0 && reached[static_cast<size_t>(node)] && !on[static_cast<size_t>(node)];
        };
        for (const DeckCard& c : _deck.cards)
            if (!c.start && !TrapCard(c) && offTheWay(StepGraph::Kind::Card, c.number))
                _deckFile.Warning(_report, c.pointer,
                                  "card " + std::to_string(c.number) +
                                      (c.reveals.empty() ? " reveals nothing and no other card needs it: it leads nowhere"
                                                         : " is never needed: no way to an End goes through it"));
        const auto& codes = Items(_cfg.codes);
        for (size_t i = 0; i < codes.size(); ++i)
            if (!Trap(codes[i]) && offTheWay(StepGraph::Kind::Code, static_cast<int>(i)))
                _file.Warning(_report, Entry("codes", i), "code " + std::to_string(codes[i].number) +
                                                              " is never needed: no way to an End goes through it");
        PuzzleHints();
        EndNeeds();
        CheckFairness(_cfg, _deck, _file, _catalog, _report);
    }

    // A group stuck on a puzzle asks for a nudge, then for the method, then
    // for the answer: every puzzle card has all three.
    void PuzzleHints() {
        for (const DeckCard& c : _deck.cards) {
            if (!c.HoldsPuzzle()) continue;
            const std::string n = std::to_string(c.number);
            // The first and the last hint with this number. With a single hint both point to the
            // same entry, which is how a missing second level is noticed.
            const HintCfg* first = nullptr;
            const HintCfg* second = nullptr;
            for (const HintCfg& h : Items(_cfg.hints))
                if (h.number == c.number) {
                    if (!first) first = &h;
                    second = &h;
                }
            bool answer = false;
            for (const AnswerCfg& a : Items(_cfg.answers)) answer = answer || a.hintNumber == c.number;
            std::string lacks;
            if (!first) {
                lacks = "there is no hint " + n;
            } else {
                // A first hint that promises more counts as two levels only if a second entry
                // exists, and hasSolution counts only with an answer. A lone hint with
                // hasMoreHint, hasSolution and an answer gives levels false and solved true, hence
                // "one level only".
                const bool levels = first->hasMoreHint && second != first, solved = first->hasSolution && answer;
                if (levels && solved) continue;
                lacks = "hint " + n + " has " + (levels ? "no answer" : solved ? "one level only" : "one level and no answer");
            }
            _deckFile.Warning(_report, c.pointer, "card " + n + " holds a puzzle, but " + lacks +
                                                      ": a group stuck on it needs two hint levels and the answer");
        }
    }

    // The ending tells of what the group went through: its shortest way must too.
    void EndNeeds() {
        const auto& codes = Items(_cfg.codes);
        for (const DeckCard& card : _deck.cards)
            for (const DeckReveal& r : card.reveals) {
                if (r.needs.empty()) continue;
                const std::string at = JsonPositions::Child(r.pointer, "needs");
                std::optional<size_t> end;
                for (size_t i = 0; i < codes.size() && !end; ++i)
                    if (codes[i].number == r.number && codes[i].type == CodeType::End) end = i;
                if (!end) {
                    _deckFile.Warning(_report, at, "card " + std::to_string(card.number) + ": code " +
                                                       std::to_string(r.number) +
                                                       " is no End code: \"needs\" is read only on an End code");
                    continue;
                }
                // Passing end fixes the target: the way to this End is wanted, even if another End
                // is nearer.
                const CriticalPath path = ShortestWay(_cfg, _deck, _catalog, end);
                if (!path.found) continue;  // told already: the End cannot be reached
                for (int n : r.needs)
                    if (!path.cards.count(n))
                        _deckFile.Error(_report, at, "the shortest way to End code " + std::to_string(r.number) +
                                                         " leaves out card " + std::to_string(n) +
                                                         ", which its ending tells of");
            }
    }

    // Whether what a reveal shows leads anywhere: a card, a machine, or a code
    // that gives cards, an event or the end. Losing a trap or a time bonus is no loss.
    bool Leads(const DeckReveal& r) const {
        // A hint counts as leading nowhere, and a machine counts without a look at it. For a code,
        // one version that gives cards, an event or the end is enough.
        if (r.kind == DeckReveal::Kind::Card) return InDeck(r.number);
        if (r.kind == DeckReveal::Kind::Machine) return true;
        if (r.kind != DeckReveal::Kind::Code) return false;
        for (const CodeCfg& c : Items(_cfg.codes))
            if (BaseCode(c.number) == r.number &&
                (!c.cardsToTake.empty() || c.type == CodeType::Event || c.type == CodeType::End))
                return true;
        return false;
    }

    // The card is told apart by its address, so it has to be the deck's own element, as Find
    // returns it; a copy would meet its original here and the answer would be true each time.
    bool ShownElsewhere(const DeckCard& card, const DeckReveal& r) const {
        for (const DeckCard& c : _deck.cards)
            if (&c != &card)
                for (const DeckReveal& o : c.reveals)
                    if (o.kind == r.kind && o.number == r.number) return true;
        return false;
    }

    static const char* KindName(DeckReveal::Kind k) {
        switch (k) {
            case DeckReveal::Kind::Card: return "card";
            case DeckReveal::Kind::Code: return "code";
            case DeckReveal::Kind::Machine: return "machine";
            case DeckReveal::Kind::Hint: return "hint";
        }
        return "";
    }

    // A discarded card takes what it shows with it. When the players can come
    // to the discard before they used something only that card shows, it is lost.
    void Discards(const WalkResult& w) {
        // One thing that discards cards. reached puts the question to a given walk, so the same
        // owner can be tried against the full walk and against walks that leave a reveal out. The
        // lambdas capture the index by value, as the loop variable is gone when they run.
        struct Owner {
            std::string name, pointer, list;
            std::function<bool(const WalkResult&)> reached;
        };
        std::vector<Owner> owners;
        const auto& codes = Items(_cfg.codes);
        for (size_t i = 0; i < codes.size(); ++i)
            owners.push_back({"code " + std::to_string(codes[i].number), Member("codes", i, "cardsToDiscard"),
                              codes[i].cardsToDiscard, [i](const WalkResult& r) { return r.codeShown[i]; }});
        const auto& machines = Items(_cfg.machines);
        for (size_t i = 0; i < machines.size(); ++i)
            if (machines[i].solutions.empty())  // the result card lists the discards
                owners.push_back({"machine " + std::to_string(machines[i].number), Member("machines", i, "cardsToDiscard"),
                                  machines[i].cardsToDiscard, [i](const WalkResult& r) { return r.machineSolved[i]; }});
        const auto& events = Items(_cfg.events);
        for (size_t i = 0; i < events.size(); ++i)
            owners.push_back({"event " + std::to_string(events[i].number), Member("events", i, "cardsToDiscard"),
                              events[i].cardsToDiscard, [i](const WalkResult& r) { return r.eventShown[i]; }});
        for (const Owner& o : owners) {
            if (o.list.empty() || !o.reached(w)) continue;
            for (const CardListEntry& e : ParseCardList(o.list)) {
                const DeckCard* card = _deck.Find(e.number);
                if (!card) continue;
                for (const DeckReveal& r : card->reveals) {
                    // These tests are cheap and come first, since the next line walks the whole
                    // adventure again for each reveal that is left.
                    if (!Leads(r) || ShownElsewhere(*card, r)) continue;
                    // Suppose code 20 discards card 5, the only one to show machine 8. If the walk
                    // without that reveal still gets to code 20, the players may discard card 5
                    // with machine 8 unused, and the warning follows. If it does not, machine 8
                    // had to come first. The address of the deck's own reveal is passed, not that
                    // of a copy.
                    if (!o.reached(Walk(_cfg, _deck, _catalog, &r))) continue;  // needed to get there: used before
                    _file.Warning(_report, o.pointer,
                                  o.name + " discards card " + std::to_string(e.number) + ", and the players can get there before they use its " +
                                      KindName(r.kind) + " " + std::to_string(r.number) + ", which no other card shows");
                }
            }
        }
    }

    const AdventureCfg& _cfg;
    const Deck& _deck;
    const SourceFile& _deckFile;
    const SourceFile& _file;
    const MachineCatalog& _catalog;
    Report& _report;
};

}  // namespace

// Every card text laid out as the deck prints it, in every language given.
void TextsFit(const Deck& deck, const fs::path& adventureFolder, const DeckCheckOptions& options, Report& report) {
    std::map<std::string, std::optional<SourceFile>> tables;  // for the line of each text
    for (const std::string& locale : options.locales) {
        Report ignored;  // a broken table is the table check's to tell
        DeckTexts texts = LoadDeckTexts(deck, adventureFolder, locale, ignored);
        std::vector<int> overfull;
        std::string error;
        if (!OverfullCards(texts.cards, options.fontsDir, overfull, error)) {
            // The finding is put on the fonts folder, and the return also leaves out the languages
            // still to come.
            report.Error(options.fontsDir.lexically_normal().string(), {}, "the card texts cannot be measured: " + error);
            return;
        }
        for (int n : overfull) {
            // The language the text was taken from, which may differ from locale when one table
            // falls back on another; the finding has to point to the text that can be shortened.
            const std::string& from = texts.textLocale[n];
            // A reference into the map, so a loaded table stays there for later cards and
            // languages that need it. One that failed to load is tried again.
            auto& table = tables[from];
            const fs::path file = TableFile(adventureFolder, from);
            if (!table) table = SourceFile::Load(file, file.lexically_normal().string(), ignored);
            const std::string key = DeckCard::TextKey(n);
            const std::string message = "the " + from + " text of card " + std::to_string(n) +
                                        " does not fit on the printed card, even in the smallest type: shorten it";
            if (table && table->root())
                table->Error(report, JsonPositions::Child("/localizations", key), message);
            else
                report.Error(file.lexically_normal().string(), {}, message);
        }
    }
}

void CheckDeck(const AdventureCfg& cfg, const fs::path& adventureFolder, const SourceFile& file,
               const MachineCatalog& catalog, Report& report, const DeckCheckOptions& options) {
    const fs::path path = DeckFile(adventureFolder);
    // A deck is optional: no file means no finding. One that exists but gives no deck ends the
    // check as well, with the shared report already passed to LoadDeck for the reason.
    if (!PathExists(path)) return;
    std::optional<Deck> deck = LoadDeck(path, path.lexically_normal().string(), report);
    if (!deck) return;
    DeckCheck(cfg, *deck, file, catalog, report).Run(adventureFolder);
    TextsFit(*deck, adventureFolder, options, report);
}

// Gives an empty string when the adventure or the deck cannot be read, or the deck has no cards.
// The order counts: cfg is bound from {id}.json, the machine catalogue is filled, and the way is
// found with both. The folder's last part serves as the id, so the path must not end in a slash.
std::string ShortestWaySummary(const fs::path& adventureFolder, const fs::path& contentRoot) {
    Report ignored;  // the faults are check's to tell
    const std::string id = adventureFolder.filename().string();
    auto file = SourceFile::Load(adventureFolder / (id + ".json"), id, ignored, contentRoot);
    AdventureCfg cfg;
    if (!file || !file->root() || !file->Bind(AdventureSchema(), &cfg, ignored)) return {};
    MachineCatalog catalog;
    CheckMachineForms(adventureFolder, contentRoot, id, catalog, ignored);
    std::optional<Deck> deck = LoadDeck(DeckFile(adventureFolder), id, ignored);
    if (!deck || deck->cards.empty()) return {};
    return SummaryLine(cfg.ID, *deck, ShortestWay(cfg, *deck, catalog));
}

}  // namespace kavrin::tools
