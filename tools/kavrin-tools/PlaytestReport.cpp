/*
 * Works out, adventure by adventure, how long cards, codes and machines took and where groups
 * stopped. BuildReports groups the games by adventure and turns each deck into DeckFacts; Build
 * then makes a GameFacts of each game, which holds first times, and walks the entries for what
 * must be counted. Durations go through GameFacts::Active, which leaves idle time out, and are
 * gathered in maps by number until Spread::Of sums them up. Entries must be in index order, as the
 * first or last one decides in several places.
 */
#include "PlaytestReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace kavrin::tools {

namespace {

// Stands for a moment that did not come. It lies after any playing time the reader accepts, so
// plain comparisons work without a separate flag.
constexpr double kNever = 1e300;

// Linear interpolation between the closest ranks.
double Quantile(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) return 0;
    // For 10, 20, 40 and 80 the lower quartile lies at 0.25 * 3 = 0.75, between the first two,
    // which gives 10 + 10 * 0.75 = 17.5. The values must come sorted; hi is held at the last index
    // for q = 1.
    const double at = q * static_cast<double>(sorted.size() - 1);
    const size_t lo = static_cast<size_t>(std::floor(at));
    const size_t hi = std::min(sorted.size() - 1, lo + 1);
    return sorted[lo] + (sorted[hi] - sorted[lo]) * (at - static_cast<double>(lo));
}

// What the deck says of an adventure, in the shape the analysis asks it.
struct DeckFacts {
    // Stays false without a deck; the maps are then empty and Build does not try to attribute
    // wrong codes.
    bool known = false;
    std::set<int> startCards;
    std::map<int, std::vector<int>> codesOf, machinesOf;  // card -> what it shows
    std::map<int, std::vector<int>> cardsOfCode;          // code -> cards that show it
    // Holders can form a chain, which GameFacts follows in repeated passes: with 5 on 9, 9 on 20
    // and only 20 taken, the first pass meets 5 too early and dates 9, and the second dates 5.
    std::map<int, int> holderOf;                          // card -> the card it is shown or hidden on
    std::set<int> cards;

    explicit DeckFacts(const std::optional<Deck>& deck) {
        if (!deck) return;
        known = true;
        for (const DeckCard& c : deck->cards) {
            cards.insert(c.number);
            if (c.start) startCards.insert(c.number);
            for (const DeckReveal& r : c.reveals) {
                if (r.kind == DeckReveal::Kind::Code) {
                    codesOf[c.number].push_back(r.number);
                    cardsOfCode[r.number].push_back(c.number);
                } else if (r.kind == DeckReveal::Kind::Machine) {
                    machinesOf[c.number].push_back(r.number);
                } else if (r.kind == DeckReveal::Kind::Card) {
                    holderOf.emplace(r.number, c.number);
                }
            }
        }
    }
};

// One game seen through the deck: when each card was taken, each code and
// machine first solved, and which stretches were idle.
struct GameFacts {
    const PlayedGame& game;
    std::vector<std::pair<double, double>> idle;
    // Playing time of the first such entry, idle stretches still included; Active takes them out
    // later.
    std::map<int, double> taken, codeSolved, machineSolved, machineOpened;

    GameFacts(const PlayedGame& g, const DeckFacts& deck) : game(g) {
        for (int c : deck.startCards) taken[c] = 0;
        // Only the first taking of a card counts, so start cards, put in at 0 just before, keep
        // that time.
        auto take = [this](const std::string& list, double t) {
            for (const CardListEntry& c : ParseCardList(list))
                if (c.number > 0 && !taken.count(c.number)) taken[c.number] = t;
        };
        for (const PlayEntry& e : g.entries) {
            if (e.kind == "idle") idle.emplace_back(e.t, std::max(e.t, e.to));
            if (e.kind == "code" || e.kind == "solved" || e.kind == "event") take(e.take, e.t);
            if (e.kind == "code" && e.result == "right") codeSolved.emplace(e.n, e.t);
            if (e.kind == "solved") machineSolved.emplace(e.n, e.t);
            if (e.kind == "machine") machineOpened.emplace(e.n, e.t);
        }
        // A card shown on another (a number hidden in its picture) is in the
        // group's hands once they hold that one.
        for (int pass = 0; pass < 8; ++pass)
            for (const auto& [card, holder] : deck.holderOf)
                if (!taken.count(card) && taken.count(holder)) taken[card] = taken[holder];
    }

    // Playing seconds between two moments, idle stretches left out.
    double Active(double from, double to) const {
        // From 100 to 400 with an idle stretch from 350 to 500, only the 50 seconds inside the
        // window go, which leaves 250. The inner max keeps a stretch outside the window from
        // adding time.
        double d = std::max(0.0, to - from);
        for (const auto& [a, b] : idle) d -= std::max(0.0, std::min(b, to) - std::max(a, from));
        return std::max(0.0, d);
    }
    double TakenAt(int card) const {
        auto it = taken.find(card);
        return it == taken.end() ? kNever : it->second;
    }
    double SolvedAt(const std::map<int, double>& m, int n) const {
        auto it = m.find(n);
        return it == m.end() ? kNever : it->second;
    }
};

int Differing(int a, int b) {
    int d = 0;
    // Compares four places from the right, with missing digits as 0: 342 and 1342 differ in one
    // place, 1234 and 1243 in two.
    for (int i = 0; i < 4; ++i, a /= 10, b /= 10) d += (a % 10) != (b % 10);
    return d;
}

// The card a wrong code was most likely meant for: of the cards in hand
// with a code not solved yet, the one whose code is nearest in digits (the
// most recently taken of equals); 0 when there is none.
int AttributeWrongCode(const GameFacts& g, const DeckFacts& deck, int typed, double t) {
    // 5 is more than four digits can differ, so the first open code is accepted whatever its
    // distance.
    int best = 0, bestDistance = 5;
    double bestTaken = -1;
    for (const auto& [card, codes] : deck.codesOf) {
        const double takenAt = g.TakenAt(card);
        if (takenAt > t) continue;
        for (int code : codes) {
            // A code solved later than t, or never (kNever), was still open when the wrong one was
            // typed.
            if (g.SolvedAt(g.codeSolved, code) <= t) continue;
            const int d = Differing(typed % 10000, code % 10000);
            // With 1235 typed and both 1234 and 1245 open, each differs in one place, and the card
            // taken later wins.
            if (d < bestDistance || (d == bestDistance && takenAt > bestTaken)) {
                best = card;
                bestDistance = d;
                bestTaken = takenAt;
            }
        }
    }
    return best;
}

AdventureReport Build(const std::string& adventure, const std::vector<const PlayedGame*>& games, const DeckFacts& deck) {
    AdventureReport r;
    r.adventure = adventure;
    r.hasDeck = deck.known;
    r.plays = static_cast<int>(games.size());
    std::map<int, CardRow> cards;
    std::map<int, std::vector<double>> cardTimes, codeSince, codeAt, machineTimes;
    std::map<int, CodeRow> codes;
    std::map<int, MachineRow> machines;
    std::map<std::string, std::vector<double>> stops;
    for (const PlayedGame* pg : games) {
        const GameFacts g(*pg, deck);
        for (const auto& [a, b] : g.idle) {
            ++r.idleStretches;
            r.idleLeftOut += b - a;
        }
        // A set holds each level once, so levels 1, 1 and 2 asked on one card add one first hint
        // and one second hint for this game.
        std::map<int, std::set<int>> hintLevels;
        std::map<int, int> failures;
        for (const PlayEntry& e : pg->entries) {
            // A play entry at index 0 is the start of the game and no return from a pause.
            if (e.kind == "play" && e.index > 0) {
                ++r.pauses;
                r.paused += e.paused;
                if (e.idle) ++r.idlePauses;
            } else if (e.kind == "hint") {
                hintLevels[e.n].insert(e.level);
            } else if (e.kind == "failed") {
                ++failures[e.n];
            } else if (e.kind == "machine") {
                ++machines[e.n].opens;
            } else if (e.kind == "code" && e.result == "wrong") {
                const int card = deck.known ? AttributeWrongCode(g, deck, e.n, e.t) : 0;
                if (card)
                    ++cards[card].wrongCodes;
                else
                    ++r.unattributedWrongCodes;
            } else if (e.kind == "code" && e.result == "trap" && e.minutes > 0) {
                ++codes[e.n].traps;
            }
        }
        for (const auto& [card, levels] : hintLevels) {
            CardRow& row = cards[card];
            row.firstHints += levels.count(1);
            row.secondHints += levels.count(2);
            row.answers += levels.count(3);
        }
        // Each card: from taken to the last of its codes and machines solved.
        for (const auto& [card, takenAt] : g.taken) {
            if (takenAt >= kNever) continue;
            ++cards[card].games;
            // Tells a card with something solved from one without. The test after the loops also
            // drops a card first taken after its last solve, as that gives no duration.
            double done = -1;
            bool any = false;
            for (int code : deck.codesOf.count(card) ? deck.codesOf.at(card) : std::vector<int>{}) {
                const double s = g.SolvedAt(g.codeSolved, code);
                if (s < kNever) done = std::max(done, s), any = true;
            }
            for (int m : deck.machinesOf.count(card) ? deck.machinesOf.at(card) : std::vector<int>{}) {
                const double s = g.SolvedAt(g.machineSolved, m);
                if (s < kNever) done = std::max(done, s), any = true;
            }
            if (any && done >= takenAt) cardTimes[card].push_back(g.Active(takenAt, done));
        }
        // Each code: from its card taken (the earliest of the cards that show it).
        for (const auto& [code, solvedAt] : g.codeSolved) {
            CodeRow& row = codes[code];
            codeAt[code].push_back(g.Active(0, solvedAt));
            // Stays at kNever when the deck does not show the code or no card showing it was
            // taken; then no time since the card is recorded.
            double from = kNever;
            auto shown = deck.cardsOfCode.find(code);
            if (shown != deck.cardsOfCode.end())
                for (int card : shown->second)
                    if (g.TakenAt(card) < from) {
                        from = g.TakenAt(card);
                        row.card = card;
                    }
            // With no such card in hand, the first card in the deck that shows the code is named,
            // unless an earlier game already set one.
            if (shown != deck.cardsOfCode.end() && !row.card) row.card = shown->second.front();
            if (from <= solvedAt) codeSince[code].push_back(g.Active(from, solvedAt));
        }
        // A machine counts for this game once it was opened, however often; its time runs from the
        // first opening to the first solve.
        for (const auto& [m, openedAt] : g.machineOpened) {
            MachineRow& row = machines[m];
            ++row.games;
            row.failures += failures[m];
            const double s = g.SolvedAt(g.machineSolved, m);
            if (s < kNever) {
                ++row.solved;
                machineTimes[m].push_back(g.Active(openedAt, s));
            }
        }
        const double end = pg->entries.empty() ? 0 : pg->entries.back().t;
        if (pg->Finished()) {
            ++r.finished;
            // The time stops at the first End code, so entries after it add nothing.
            double at = end;
            for (const PlayEntry& e : pg->entries)
                if (e.kind == "code" && e.type == "End") {
                    at = e.t;
                    break;
                }
            r.finishTimes.push_back(g.Active(0, at));
        } else {
            // Where it stopped: the last step the group made.
            std::string where = "before any code";
            // Later steps overwrite earlier ones, so the last right code or solved machine names
            // the place.
            for (const PlayEntry& e : pg->entries) {
                if (e.kind == "code" && e.result == "right") where = "after code " + std::to_string(e.n);
                if (e.kind == "solved") where = "after machine " + std::to_string(e.n);
            }
            stops[where].push_back(g.Active(0, end));
        }
    }
    r.finishTime = Spread::Of(r.finishTimes);
    for (auto& [card, row] : cards) {
        row.card = card;
        row.time = Spread::Of(cardTimes[card]);
        // Cards the deck has are listed; a card it lacks only when something happened on it.
        if (deck.known && !deck.cards.count(card) && row.time.n == 0 && row.wrongCodes == 0 && row.firstHints == 0) continue;
        r.cards.push_back(row);
    }
    for (auto& [code, row] : codes) {
        row.code = code;
        row.sinceCard = Spread::Of(codeSince[code]);
        row.at = Spread::Of(codeAt[code]);
        r.codes.push_back(row);
    }
    for (auto& [m, row] : machines) {
        row.machine = m;
        row.toSolve = Spread::Of(machineTimes[m]);
        r.machines.push_back(row);
    }
    for (auto& [where, times] : stops) r.abandoned.push_back({where, static_cast<int>(times.size()), Spread::Of(times)});
    // The sort is stable, so places with equally many games keep the map's text order.
    std::stable_sort(r.abandoned.begin(), r.abandoned.end(),
                     [](const AbandonRow& a, const AbandonRow& b) { return a.games > b.games; });
    return r;
}

}  // namespace

// Takes a copy to sort, so the caller's list, such as finishTimes, keeps its order. A single value
// fills min, max, median and quartiles alike.
Spread Spread::Of(std::vector<double> values) {
    Spread s;
    s.n = static_cast<int>(values.size());
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    s.min = values.front();
    s.max = values.back();
    s.median = Quantile(values, 0.5);
    s.p25 = Quantile(values, 0.25);
    s.p75 = Quantile(values, 0.75);
    return s;
}

std::string Clock(double seconds) {
    // Minutes are not carried into hours: 3725.9 gives 62:05. Negative input gives 00:00.
    const long long s = static_cast<long long>(std::max(0.0, seconds));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", s / 60, s % 60);
    return buf;
}

std::vector<AdventureReport> BuildReports(const PlaytestData& data, const std::string& adventure,
                                          const std::function<std::optional<Deck>(const std::string&)>& deckOf) {
    // Holds pointers into data.games, which must stay unchanged while the reports are built; the
    // map's order gives the order of names. Games without entries are left out.
    std::map<std::string, std::vector<const PlayedGame*>> byAdventure;
    for (const PlayedGame& g : data.games)
        if (!g.entries.empty() && (adventure.empty() || g.adventure == adventure)) byAdventure[g.adventure].push_back(&g);
    std::vector<AdventureReport> out;
    for (const auto& [id, games] : byAdventure) out.push_back(Build(id, games, DeckFacts(deckOf ? deckOf(id) : std::nullopt)));
    return out;
}

}  // namespace kavrin::tools
