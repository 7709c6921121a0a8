// The author's report from playtest lines: what it skips and says, what it
// merges, and the durations it gives with idle stretches left out.
#include <gtest/gtest.h>

#include "PlaytestFiles.h"
#include "PlaytestReport.h"
#include "ReportOutput.h"

namespace kavrin::tools {
namespace {

// Only the envelope is fixed here: the rest goes in as raw JSON members, so a caller writes its
// own quotes and can pass a bad value on purpose. The closing newline lets calls be joined into a
// whole file.
std::string Line(const std::string& game, int i, const std::string& rest) {
    return "{\"event\":\"timeline\",\"data\":{\"game\":\"" + game + "\",\"adventure\":\"Lab\",\"i\":" +
           std::to_string(i) + "," + rest + "}}\n";
}

TEST(PlaytestFiles, SkipsWhatIsNoTimelineLineAndSaysWhere) {
    PlaytestData data;
    // The blank line counts too: the lines are 1 play, 2 game_start, 3 no JSON, 4 a bad "t", 5 no
    // game, 6 empty and 7 pause. The problems must name 3, 4 and 5, while 2 and 6 give none.
    const std::string text = Line("g", 0, "\"t\":0,\"kind\":\"play\"") +
                             "{\"event\":\"game_start\",\"data\":{\"Adventure\":\"Lab\"}}\n"  // a summary: skipped quietly
                             "not json\n" +
                             Line("g", 1, "\"t\":\"soon\",\"kind\":\"code\"") +
                             "{\"event\":\"timeline\",\"data\":{\"i\":2,\"kind\":\"play\"}}\n\n" +
                             Line("g", 3, "\"t\":5,\"kind\":\"pause\"");
    ReadPlaytestText(text, "sent.jsonl", data);
    // An ASSERT, because the lines below index the list and must not run on a shorter one.
    ASSERT_EQ(data.problems.size(), 3u);
    EXPECT_EQ(data.problems[0], "sent.jsonl:3: not a line of a playtest file");
    EXPECT_EQ(data.problems[1], "sent.jsonl:4: skipped: \"t\" is not a number");
    EXPECT_EQ(data.problems[2], "sent.jsonl:5: skipped: it names no game");
    ASSERT_EQ(data.games.size(), 1u);
    // Indexes 0 and 3 stay. The bad lines between them neither end the reading nor drop the game.
    EXPECT_EQ(data.games[0].entries.size(), 2u);
}

TEST(PlaytestFiles, AGameSentTwiceKeepsOneEntryAnIndexInOrder) {
    PlaytestData data;
    const std::string a = Line("g", 0, "\"t\":0,\"kind\":\"play\"") + Line("g", 2, "\"t\":9,\"kind\":\"pause\"");
    // The second file begins with index 1 and then repeats 0 and 2, so entries kept in order of
    // arrival would fail below.
    const std::string b = Line("g", 1, "\"t\":4,\"kind\":\"code\",\"n\":12,\"result\":\"right\"") + a;
    ReadPlaytestText(a, "one", data);
    ReadPlaytestText(b, "two", data);
    ASSERT_EQ(data.games.size(), 1u);
    const auto& e = data.games[0].entries;
    // Five lines came in, with three different indexes: 0, 1 and 2.
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].kind, "play");
    EXPECT_EQ(e[1].n, 12);
    EXPECT_EQ(e[2].kind, "pause");
}

// A small deck: card 1 (start) shows code 1111 and hides card 2, which shows 2222.
std::optional<Deck> LabDeck(const std::string&) {
    Deck d;
    DeckCard one{1, 0, true, "", {}, std::nullopt, ""};
    DeckReveal code;
    code.kind = DeckReveal::Kind::Code;
    code.number = 1111;
    DeckReveal hidden;
    hidden.kind = DeckReveal::Kind::Card;
    hidden.number = 2;
    // Card 2 comes only through this reveal. The report must still count it as in hand from the
    // start, which the 110 seconds below depend on.
    hidden.hidden = true;
    one.reveals = {code, hidden};
    DeckCard two{2, 0, false, "", {}, std::nullopt, ""};
    DeckReveal second;
    second.kind = DeckReveal::Kind::Code;
    second.number = 2222;
    two.reveals = {second};
    d.cards = {one, two};
    return d;
}

TEST(PlaytestReport, TimesLeaveIdleOutAndWrongCodesGoToTheNearestOpenCode) {
    PlaytestData data;
    std::string text;
    int i = 0;
    // Gives each line the next index, so the order of the calls is the order of the entries.
    auto add = [&](const std::string& rest) { text += Line("g", i++, rest); };
    add("\"t\":0,\"kind\":\"play\"");
    // Both codes are still open at 30 s: 2221 is 1 away from 2222 and 1110 away from 1111.
    add("\"t\":30,\"kind\":\"code\",\"n\":2221,\"result\":\"wrong\"");  // nearest: 2222 on card 2
    add("\"t\":40,\"kind\":\"code\",\"n\":1110,\"result\":\"wrong\"");  // nearest: 1111 on card 1
    add("\"t\":50,\"kind\":\"idle\",\"to\":750");
    add("\"t\":800,\"kind\":\"code\",\"n\":1111,\"result\":\"right\"");
    add("\"t\":810,\"kind\":\"code\",\"n\":2222,\"result\":\"right\"");
    // Codes 1111 and 2222 were answered at 800 and 810, so this wrong code may count for no card
    // and goes to the unattributed ones.
    add("\"t\":820,\"kind\":\"code\",\"n\":3333,\"result\":\"wrong\"");  // nothing left open
    add("\"t\":900,\"kind\":\"code\",\"n\":9,\"type\":\"End\",\"result\":\"right\"");
    ReadPlaytestText(text, "f", data);
    const auto reports = BuildReports(data, "", LabDeck);
    ASSERT_EQ(reports.size(), 1u);
    const AdventureReport& r = reports[0];
    EXPECT_EQ(r.finished, 1);
    EXPECT_DOUBLE_EQ(r.finishTime.median, 200) << "900 s less the 700 idle";
    EXPECT_DOUBLE_EQ(r.idleLeftOut, 700);
    ASSERT_EQ(r.cards.size(), 2u);
    EXPECT_EQ(r.cards[0].wrongCodes, 1);
    EXPECT_EQ(r.cards[1].wrongCodes, 1);
    EXPECT_EQ(r.unattributedWrongCodes, 1);
    // Looks a row up by its code, so the test doesn't depend on the order of the rows. The lambda
    // returns a value, which rules out ASSERT; it records the failure and hands back an empty row.
    auto code = [&r](int n) {
        for (const CodeRow& c : r.codes)
            if (c.code == n) return c;
        ADD_FAILURE() << "no row for code " << n;
        return CodeRow{};
    };
    // Card 1 is in hand from 0: 800 s less the 700 idle.
    EXPECT_DOUBLE_EQ(code(1111).sinceCard.median, 100);
    EXPECT_EQ(code(2222).card, 2);
    EXPECT_DOUBLE_EQ(code(2222).sinceCard.median, 110) << "the hidden card is in hand with the card it hides on";
    EXPECT_EQ(code(9).sinceCard.n, 0) << "no card shows it";
    // Counted from the start of the game, so a code that no card shows still has this time: 900
    // less 700.
    EXPECT_DOUBLE_EQ(code(9).at.median, 200);
}

TEST(PlaytestReport, MachineAttemptsCountEveryOpeningAndFailureAndTimeFromTheFirstOpening) {
    auto deck = [](const std::string&) -> std::optional<Deck> {
        Deck d;
        DeckCard one{1, 0, true, "", {}, std::nullopt, ""};
        DeckReveal machine;
        machine.kind = DeckReveal::Kind::Machine;
        machine.number = 7;
        one.reveals = {machine};
        d.cards = {one};
        return d;
    };
    PlaytestData data;
    std::string text;
    int i = 0;
    // Both games share the counter: "a" gets 0 to 6 and "b" gets 7 to 11. The indexes need to rise
    // within a game, not to begin at 0.
    auto add = [&](const std::string& game, const std::string& rest) { text += Line(game, i++, rest); };
    // Opened, failed twice, closed, opened again and solved; then the End.
    add("a", "\"t\":0,\"kind\":\"play\"");
    add("a", "\"t\":10,\"kind\":\"machine\",\"n\":7");
    add("a", "\"t\":20,\"kind\":\"failed\",\"n\":7");
    add("a", "\"t\":30,\"kind\":\"failed\",\"n\":7");
    add("a", "\"t\":50,\"kind\":\"machine\",\"n\":7");
    add("a", "\"t\":70,\"kind\":\"solved\",\"n\":7");
    add("a", "\"t\":100,\"kind\":\"code\",\"n\":9,\"type\":\"End\",\"result\":\"right\"");
    // Opened, left alone for a long while, solved, and the game given up.
    add("b", "\"t\":0,\"kind\":\"play\"");
    add("b", "\"t\":5,\"kind\":\"machine\",\"n\":7");
    add("b", "\"t\":10,\"kind\":\"idle\",\"to\":700");
    add("b", "\"t\":720,\"kind\":\"solved\",\"n\":7");
    add("b", "\"t\":730,\"kind\":\"leave\"");
    ReadPlaytestText(text, "f", data);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(data.problems.empty()) << data.problems.front();
    const auto reports = BuildReports(data, "", deck);
    ASSERT_EQ(reports.size(), 1u);
    const AdventureReport& r = reports[0];
    ASSERT_EQ(r.machines.size(), 1u);
    const MachineRow& m = r.machines[0];
    EXPECT_EQ(m.machine, 7);
    EXPECT_EQ(m.games, 2);
    // Two openings in game "a" and one in "b", while the games above count once each.
    EXPECT_EQ(m.opens, 3);
    EXPECT_EQ(m.failures, 2);
    EXPECT_EQ(m.solved, 2);
    EXPECT_DOUBLE_EQ(m.toSolve.min, 25) << "715 s from its opening, less the 690 idle";
    // Game "a" opens it at 10 and solves it at 70. Counted from the second opening at 50 it would
    // be 20, which would also become the minimum.
    EXPECT_DOUBLE_EQ(m.toSolve.max, 60) << "from the first opening, not the second";
    // Only "b" is listed, since "a" reached its End.
    ASSERT_EQ(r.abandoned.size(), 1u);
    EXPECT_EQ(r.abandoned[0].where, "after machine 7");
    // It leaves at 730, less the 690 idle. The place named above is the last thing the game did,
    // solving the machine.
    EXPECT_DOUBLE_EQ(r.abandoned[0].at.median, 40);
    const std::string page = ReportHtml(reports, {"f"});
    EXPECT_NE(page.find("Time per machine"), std::string::npos);
}

TEST(PlaytestReport, ThePageEscapesWhatTheFilesSay) {
    PlaytestData data;
    ReadPlaytestText("{\"event\":\"timeline\",\"data\":{\"game\":\"g\",\"adventure\":\"<img src=x onerror=alert(1)>\","
                     "\"i\":0,\"t\":0,\"kind\":\"play\"}}\n",
                     "f", data);
    // No deck loader is given: the report must be built from the lines alone.
    const std::string page = ReportHtml(BuildReports(data, "", nullptr), {"f"});
    EXPECT_EQ(page.find("<img"), std::string::npos);
    // The name must still be readable on the page, so dropping it would not pass either.
    EXPECT_NE(page.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
}

TEST(PlaytestReport, SpreadIsTheMedianAndTheMiddleHalf) {
    // Given out of order on purpose. Sorted they are 10, 20, 30, 40, and a quantile lies at p
    // times (n - 1): 0.25 * 3 = 0.75 gives 10 + 0.75 * 10 = 17.5.
    const Spread s = Spread::Of({40, 10, 30, 20});
    EXPECT_DOUBLE_EQ(s.median, 25);
    EXPECT_DOUBLE_EQ(s.p25, 17.5);
    EXPECT_DOUBLE_EQ(s.p75, 32.5);
    EXPECT_DOUBLE_EQ(s.min, 10);
    EXPECT_DOUBLE_EQ(s.max, 40);
    // Nothing to measure is n = 0 and no failure; a row without times relies on it, like code 9
    // above.
    EXPECT_EQ(Spread::Of({}).n, 0);
}

}  // namespace
}  // namespace kavrin::tools
