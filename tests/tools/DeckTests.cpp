// Decks: the solvability walk on the sample adventures and on small broken
// fixtures, the deck file's own form, and the printed PDF read back as
// pixels (pdftoppm) and text (pdftotext).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Deck.h"
#include "DeckChecker.h"
#include "DeckCommand.h"
#include "DeckPdf.h"
#include "DeckTexts.h"
#include "MachineChecks.h"
#include "SampleAdventures.h"
#include "SolvabilityWalk.h"
#include "SourceFile.h"
#include "StoryTimeline.h"
#include "content/AdventureCfg.h"
#include "engine/core/Engine.h"

namespace kavrin::tools {
namespace {

namespace fs = std::filesystem;

std::string Repo() {
    const char* dir = std::getenv("KAVRIN_SOURCE_DIR");
    return dir ? dir : ".";
}

fs::path Samples() { return fs::path(Repo()) / "assets" / "content" / "GameData"; }
fs::path Fixtures() { return fs::path(Repo()) / "tests" / "tools" / "fixtures" / "decks"; }

fs::path TempRoot() { return fs::temp_directory_path() / ("kavrin-deck-tests-" + std::to_string(::getpid())); }

fs::path TempDir(const std::string& name) {
    fs::path dir = TempRoot() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

class DeckTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Get().Reset(); }
    void TearDown() override { engine::Engine::Get().Reset(); }

    // The adventure of a folder, bound as the app binds it.
    std::optional<SourceFile> Adventure(const fs::path& folder, AdventureCfg& cfg) {
        const std::string id = folder.filename().string();
        auto file = SourceFile::Load(folder / (id + ".json"), id + ".json", _loadReport);
        if (!file || !file->Bind(AdventureSchema(), &cfg, _loadReport)) return std::nullopt;
        return file;
    }

    // "file:line: message" for each finding of `check` on a deck fixture, paths relative to its folder.
    std::vector<std::string> CheckFixture(const std::string& name) {
        AdventureCfg cfg;
        const fs::path folder = Fixtures() / name;
        auto file = Adventure(folder, cfg);
        EXPECT_TRUE(file) << name;
        Report report;
        if (file) {
            CheckDeck(cfg, folder, *file, MachineCatalog(), report);
            CheckEventCodes(cfg, folder, *file, MachineCatalog(), report);
        }
        std::vector<std::string> lines;
        const std::string prefix = folder.lexically_normal().string() + "/";
        for (const Diagnostic& d : report.Sorted()) {
            std::string path = d.path.rfind(prefix, 0) == 0 ? d.path.substr(prefix.size()) : d.path;
            lines.push_back(path + ":" + std::to_string(d.pos.line) + ": " +
                            (d.severity == Severity::Error ? "error: " : "warning: ") + d.message);
        }
        return lines;
    }

    // The built-in machines plus the sample's data-form machines, as `check` reads them.
    MachineCatalog Machines(const std::string& id) {
        MachineCatalog catalog;
        CheckMachineForms(Samples() / id, Samples().parent_path(), id, catalog, _loadReport);
        return catalog;
    }

    Report _loadReport;
};

// Every sample can be played from its cards alone: the walk takes the group
// from the starting cards to an End code and past every card, code, machine
// and event on the way. The decks of the rows held to a finished game's
// rules (SampleAdventures.h) leave `check` nothing to report.
TEST_F(DeckTest, EverySampleIsSolvableFromItsStartingCards) {
    for (const SampleAdventure& sample : kSampleAdventures) {
        const char* id = sample.id;
        SCOPED_TRACE(id);
        AdventureCfg cfg;
        auto file = Adventure(Samples() / id, cfg);
        ASSERT_TRUE(file);
        Report report;
        auto deck = LoadDeck(DeckFile(Samples() / id), id, report);
        ASSERT_TRUE(deck);
        EXPECT_EQ(report.errorCount() + report.warningCount(), 0);
        MachineCatalog catalog = Machines(id);
        // The walk knows what every machine yields, built in or written as data.
        for (const MachineCfg& m : *cfg.machines)
            EXPECT_TRUE(Reveals(m, cfg, catalog).info) << "machine " << m.number;
        WalkResult w = Walk(cfg, *deck, catalog);
        EXPECT_TRUE(w.endReached);
        for (const DeckCard& c : deck->cards) EXPECT_TRUE(w.cards.count(c.number)) << "card " << c.number;
        for (size_t i = 0; i < w.codeShown.size(); ++i) EXPECT_TRUE(w.codeShown[i]) << "code " << (*cfg.codes)[i].number;
        for (size_t i = 0; i < w.machineSolved.size(); ++i)
            EXPECT_TRUE(w.machineSolved[i]) << "machine " << (*cfg.machines)[i].number;
        for (size_t i = 0; i < w.eventShown.size(); ++i) EXPECT_TRUE(w.eventShown[i]) << "event " << (*cfg.events)[i].number;
        Report deckReport;
        CheckDeck(cfg, Samples() / id, *file, catalog, deckReport);
        if (sample.hour || sample.tutorial)
            for (const Diagnostic& d : deckReport.Sorted()) ADD_FAILURE() << d.ToString();
    }
}

// The walk keeps the locks of the game: the tutorial's coloured lock needs
// the colour key, which only the training machine gives; Ostravel has no
// Code button, so only its last machine shows the End code.
TEST_F(DeckTest, WalkFollowsMachinesAndLocks) {
    AdventureCfg tuto;
    ASSERT_TRUE(Adventure(Samples() / "Tuto", tuto));
    Report report;
    auto deck = LoadDeck(DeckFile(Samples() / "Tuto"), "Tuto", report);
    ASSERT_TRUE(deck);
    // Without the training machine, card 27 and with it the End code are out of reach.
    MachineCatalog catalog = Machines("Tuto");
    ASSERT_TRUE(Walk(tuto, *deck, catalog).cards.count(27));
    // A record naming the training machine in another letter case opens an
    // empty screen: it gives nothing.
    AdventureCfg misnamed = tuto;
    misnamed.machines->front().name = "machine_tuto_1";
    EXPECT_FALSE(Walk(misnamed, *deck, catalog).cards.count(27));
    tuto.machines->erase(tuto.machines->begin());
    WalkResult w = Walk(tuto, *deck, catalog);
    EXPECT_FALSE(w.cards.count(27));
    EXPECT_FALSE(w.endReached);

    AdventureCfg ostravel;
    ASSERT_TRUE(Adventure(Samples() / "Ostravel", ostravel));
    auto odeck = LoadDeck(DeckFile(Samples() / "Ostravel"), "Ostravel", report);
    ASSERT_TRUE(odeck);
    EXPECT_FALSE(ostravel.useCode);
    EXPECT_TRUE(Walk(ostravel, *odeck, MachineCatalog()).endReached);
}

// Card 4 comes two ways: code 20 of card 2, or card 2 read beside card 3,
// which takes card 5 and its code 30. The shortest way takes the code.
// Card 6 and the time bonus 40 lead nowhere; card 7 only shows a trap and a
// sound, which are no steps.
TEST_F(DeckTest, TheShortestWayTakesTheCheaperWayToACard) {
    AdventureCfg cfg;
    ASSERT_TRUE(Adventure(Fixtures() / "TwoWays", cfg));
    Report report;
    auto deck = LoadDeck(DeckFile(Fixtures() / "TwoWays"), "TwoWays", report);
    ASSERT_TRUE(deck);
    const CriticalPath path = ShortestWay(cfg, *deck, MachineCatalog());
    ASSERT_TRUE(path.found);
    EXPECT_EQ(path.cards, (std::set<int>{1, 2, 4}));
    EXPECT_EQ(path.codes, (std::set<int>{20, 99}));
    EXPECT_EQ(path.puzzles, (std::set<int>{2}));  // card 4 says it holds none
    EXPECT_EQ(path.endCode, 99);
    EXPECT_EQ(SummaryLine("TwoWays", *deck, path),
              "TwoWays: shortest way to the End: 3 of 7 cards (43 %), 1 puzzle, 2 codes, 0 machines");
    // Without code 20, the long way is the only one.
    cfg.codes->erase(cfg.codes->begin());
    const CriticalPath longer = ShortestWay(cfg, *deck, MachineCatalog());
    EXPECT_EQ(longer.cards, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(longer.codes, (std::set<int>{30, 99}));
}

TEST_F(DeckTest, BrokenDecksNameTheCauseAtItsLine) {
    struct Case {
        const char* fixture;
        std::vector<std::string> expected;  // exactly these findings
    } cases[] = {
        {"UnreachableEnd",
         {"Deck/deck.json:2: error: no End code can be reached from the starting cards: the adventure cannot be won",
          "Deck/deck.json:5: error: card 3 can never be reached: no starting card, code, machine or event leads to it",
          "UnreachableEnd.json:7: error: code 20 can never be found: card 2 shows it only beside card 3, which never "
          "comes to hand: its digits are never all there"}},
        {"OrphanCard",
         {"Deck/deck.json:4: error: card 9 can never be reached: no starting card, code, machine or event leads to it"}},
        // The rules of a fair game, one fault each.
        {"EndNeeds",
         {"Deck/deck.json:4: error: the shortest way to End code 7934 leaves out card 3, which its ending tells of"}},
        {"ChanceCode",  // 1234 opens a step; the trap 0007 is there to be typed
         {"ChanceCode.json:6: warning: code 1234 can be typed by chance (a run of digits): a group could open its step "
          "before any card shows it"}},
        {"DateRule",
         {"DateRule.json:7: warning: in adventure 7 today's date typed as a code becomes 8471: a group could open its "
          "step before the cards that show it are in hand"}},
        {"DialWrong",
         {"DialWrong.json:6: error: one wrong answer to the questions of code 2468 leaves no way to an End: the game "
          "asks them once, and its second version is the only way on"}},
        {"DialAnswers",
         {"DialAnswers.json:7: error: the group can meet the questions of code 2468 before it holds card 3, which "
          "answers them: a question with no answer in hand is a guess"}},
        {"DigitsApart",
         {"Deck/deck.json:4: error: card 2 shows code 7934 beside card 3, but code 3145 takes one of them away before "
          "all can be in hand: its digits never come together"}},
        {"LateReminder",
         {"Deck/deck.json:3: warning: hidden object 2, the reminder of the number hidden in card 1, is armed only once "
          "that number has been used: it comes too late to help"}},
        {"TwoWays",
         {"Deck/deck.json:4: warning: card 2 holds a puzzle, but there is no hint 2: a group stuck on it needs two hint "
          "levels and the answer",
          "Deck/deck.json:8: warning: card 6 reveals nothing and no other card needs it: it leads nowhere",
          "TwoWays.json:8: warning: code 40 is never needed: no way to an End goes through it"}},
        // Typed at the start, 2001 cuts off the timed events 1 and 2 waiting then.
        {"EventCodeEarly",
         {"EventCodeEarly.json:10: warning: Event code 2001 shows event 5, whose closing schedules nothing in place of "
          "the timed event waiting then (events 1, 2): typed while one waits, the rest of the timed story never comes "
          "(the code can be typed from the start, while event 1 can be waiting until 1:00)"}},
        // 2001 comes two puzzles in (3:00 at the quickest), after events 1 and
        // 2 (2:00); 2002 comes with event 2 itself; event 96 fires as the
        // machine that sets it going closes, and at the end of its final
        // countdown shows code 96, which no card prints.
        {"EventCodeLate", {}},
        {"UnrevealedCode", {"UnrevealedCode.json:7: error: code 6382 can never be found: no card reveals it"}},
        // Typing 3145 first throws card 1 away before its code 5271 was read.
        {"DiscardHazard",
         {"DiscardHazard.json:6: warning: code 3145 discards card 1, and the players can get there before they use its "
          "code 5271, which no other card shows"}},
        {"References",
         {"Deck/deck.json:4: error: card 1 leads to card 55, which is not in the deck",
          "Deck/deck.json:4: error: card 1 shows code 99, which the adventure does not have: typing it costs a wrong code",
          "Deck/deck.json:5: error: card 2 has no text \"card_2_text\" in the English table",
          "References.json:6: error: card 77 (cards to take of code 10) is not in the deck",
          "References.json:6: warning: R2 (cards to discard of code 10) shows a red card, but card 2 has a yellow band",
          "References.json:10: error: hidden object 1: no card of the deck hides a number for it (a reveal with "
          "\"hidden\": 1)",
          "References.json:13: error: hint 40 is about card 40, which is not in the deck"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        std::vector<std::string> got = CheckFixture(c.fixture);
        std::vector<std::string> want = c.expected;
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, want);
    }
}

TEST_F(DeckTest, DeckFormFaultsAreReportedAndTheRestIsKept) {
    std::vector<std::string> got = CheckFixture("BadDeck");
    const std::vector<std::string> expected = {
        "Deck/deck.json:2: error: no card is marked \"start\": the players would begin with nothing",
        "Deck/deck.json:3: error: card 1: \"band\" is one of \"B\", \"R\", \"J\", \"V\" or \"\" (grey)",
        "Deck/deck.json:3: error: card 1: a reveal names exactly one of \"card\", \"code\", \"machine\" or \"hint\"",
        "Deck/deck.json:4: error: card 1 is in the deck twice",
        "Deck/deck.json:5: error: card 2: the picture \"../escape.png\" must be a file name in the Deck folder",
        "Deck/deck.json:5: warning: card 2: \"colour\" is no member of a card; it is ignored",
        "Deck/deck.json:6: error: a card's \"number\" must be a whole number above 0",
    };
    for (const std::string& e : expected)
        EXPECT_NE(std::find(got.begin(), got.end(), e), got.end()) << "missing: " << e;
}

TEST(CardListTest, ColourLettersAreStrippedAndOtherEntriesRefused) {
    std::vector<std::string> bad;
    std::vector<CardListEntry> got = ParseCardList("12,B35,R7, 4,J,V9x,", &bad);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].number, 12);
    EXPECT_EQ(got[0].colour, 0);
    EXPECT_EQ(got[1].number, 35);
    EXPECT_EQ(got[1].colour, 'B');
    EXPECT_EQ(got[2].number, 7);
    // A space is part of the entry, as in the game; a lone letter is no colour.
    EXPECT_EQ(bad, (std::vector<std::string>{" 4", "J", "V9x", ""}));
    EXPECT_TRUE(ParseCardList("").empty());
}

// ---------------------------------------------------------------- printing

struct Raster {
    cairo_surface_t* surface = nullptr;
    ~Raster() {
        if (surface) cairo_surface_destroy(surface);
    }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }
    // The colour at a point in millimetres, 0..255 each.
    std::array<int, 3> At(double xMm, double yMm, double dpi) const {
        int x = static_cast<int>(xMm / 25.4 * dpi), y = static_cast<int>(yMm / 25.4 * dpi);
        const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
        return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
    }
};

bool Near(std::array<int, 3> got, RGB want, int tolerance = 12) {
    return std::abs(got[0] - static_cast<int>(want.r * 255 + 0.5)) <= tolerance &&
           std::abs(got[1] - static_cast<int>(want.g * 255 + 0.5)) <= tolerance &&
           std::abs(got[2] - static_cast<int>(want.b * 255 + 0.5)) <= tolerance;
}

std::string Describe(std::array<int, 3> c) {
    return "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + ")";
}

int RunDeck(std::vector<std::pair<std::string, std::string>> options, std::vector<std::string> plain) {
    return DeckCommand(options, plain, "");
}

class DeckPdfTest : public DeckTest {
protected:
    static constexpr double kDpi = 50;

    void TearDown() override {
        std::error_code ec;
        fs::remove_all(TempRoot(), ec);
        DeckTest::TearDown();
    }

    // Page `page` (1-based) of a PDF as pixels.
    static std::unique_ptr<Raster> Page(const fs::path& pdf, int page) {
        const fs::path stem = pdf.parent_path() / ("page" + std::to_string(page));
        std::string cmd = "pdftoppm -r " + std::to_string(static_cast<int>(kDpi)) + " -png -singlefile -f " +
                          std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf.string() + "' '" +
                          stem.string() + "'";
        if (std::system(cmd.c_str()) != 0) return nullptr;
        auto r = std::make_unique<Raster>();
        r->surface = cairo_image_surface_create_from_png((stem.string() + ".png").c_str());
        if (cairo_surface_status(r->surface) != CAIRO_STATUS_SUCCESS) return nullptr;
        cairo_surface_flush(r->surface);
        return r;
    }

    static int PageCount(const fs::path& pdf) {
        const fs::path info = pdf.parent_path() / "info.txt";
        std::string cmd = "pdfinfo '" + pdf.string() + "' > '" + info.string() + "'";
        if (std::system(cmd.c_str()) != 0) return -1;
        std::ifstream in(info);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("Pages:", 0) == 0) return std::atoi(line.c_str() + 6);
        return -1;
    }

    static std::string PageText(const fs::path& pdf, int page) {
        const fs::path txt = pdf.parent_path() / ("page" + std::to_string(page) + ".txt");
        std::string cmd = "pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" +
                          pdf.string() + "' '" + txt.string() + "'";
        if (std::system(cmd.c_str()) != 0) return {};
        std::ifstream in(txt);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// The tutorial deck, in number order: 10 (grey, start), 12 (B, start), 15 (J),
// 16 (V), 27 (R), 31 (grey), 33 (grey). Fronts on page 1, backs on page 2,
// each back behind its front once the sheet is turned over its long edge.
TEST_F(DeckPdfTest, CardsStandInTheirPlacesFrontAndBack) {
    const fs::path dir = TempDir("tuto");
    const fs::path pdf = dir / "Tuto.pdf";
    ASSERT_EQ(RunDeck({{"--out", pdf.string()}, {"--content", Repo() + "/assets/content"}}, {"Tuto"}), 0);
    const struct { int number; char band; bool start; } cards[] = {
        {10, 0, true}, {12, 'B', true}, {15, 'J', false}, {16, 'V', false}, {27, 'R', false}, {31, 0, false}, {33, 0, false}};
    auto front = Page(pdf, 1), back = Page(pdf, 2);
    ASSERT_TRUE(front && back);
    EXPECT_EQ(PageCount(pdf), 2) << "seven cards fill one sheet";
    EXPECT_NEAR(front->width(), 210 / 25.4 * kDpi, 2);
    EXPECT_NEAR(front->height(), 297 / 25.4 * kDpi, 2);
    const RGB gold{0.91, 0.72, 0.26}, white{1, 1, 1};
    for (int slot = 0; slot < 9; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        // Nine cards of 63 x 88 mm centred on the sheet; the backs mirrored left to right.
        const int row = slot / 3, col = slot % 3;
        const double fx = 10.5 + col * 63, fy = 16.5 + row * 88, bx = 10.5 + (2 - col) * 63, by = fy;
        if (slot >= 7) {  // empty places stay blank paper on both sides
            EXPECT_TRUE(Near(front->At(fx + 30, fy + 44, kDpi), white));
            EXPECT_TRUE(Near(back->At(bx + 30, by + 44, kDpi), white));
            continue;
        }
        const auto& c = cards[slot];
        // The colour band on the front, above its number and title.
        EXPECT_TRUE(Near(front->At(fx + 30, fy + 4.2, kDpi), BandColour(c.band)))
            << "card " << c.number << " band " << Describe(front->At(fx + 30, fy + 4.2, kDpi));
        // The start star at the band's right end, and the START ribbon on the back.
        EXPECT_EQ(Near(front->At(fx + 63 - 7.5, fy + 8.3, kDpi), white), c.start) << "card " << c.number;
        EXPECT_EQ(Near(back->At(bx + 10, by + 21, kDpi), gold), c.start) << "card " << c.number;
        // The back repeats the band along its foot, in the mirrored place,
        // with the band's letter in its middle (a grey band has none).
        EXPECT_TRUE(Near(back->At(bx + 12, by + 81.5, kDpi), BandColour(c.band)))
            << "card " << c.number << " back " << Describe(back->At(bx + 12, by + 81.5, kDpi));
        bool letter = false;
        for (double dx = -1.5; dx <= 1.5 && !letter; dx += 0.25)
            for (double dy = -2; dy <= 2 && !letter; dy += 0.25)
                letter = !Near(back->At(bx + 31.5 + dx, by + 81.5 + dy, kDpi), BandColour(c.band));
        EXPECT_EQ(letter, c.band != 0) << "card " << c.number << " band " << c.band;
    }
    // A cut mark in the top margin above every card edge, none over the cards.
    const double x0 = 10.5, y0 = 16.5;
    for (int i = 0; i <= 3; ++i) {
        bool dark = false;
        for (double dx = -0.6; dx <= 0.6; dx += 0.2) {
            auto p = front->At(x0 + i * 63 + dx, y0 - 3.5, kDpi);
            dark = dark || p[0] + p[1] + p[2] < 600;
        }
        EXPECT_TRUE(dark) << "cut mark " << i;
    }
    const std::string text = PageText(pdf, 1);
    for (const char* title : {"The lamp room", "The coloured lock", "The training machine", "The shiny chest"})
        EXPECT_NE(text.find(title), std::string::npos) << title;
    EXPECT_NE(PageText(pdf, 2).find("START"), std::string::npos);
}

TEST_F(DeckPdfTest, LanguageAndPaperAreChosenAndMissingTextsFallBack) {
    const fs::path dir = TempDir("lang");
    const fs::path fr = dir / "fr.pdf";
    ASSERT_EQ(RunDeck({{"--out", fr.string()}, {"--lang", "French"}, {"--paper", "letter"},
                       {"--content", Repo() + "/assets/content"}},
                      {"Tuto"}),
              0);
    auto page = Page(fr, 1);
    ASSERT_TRUE(page);
    EXPECT_NEAR(page->width(), 215.9 / 25.4 * kDpi, 2);
    EXPECT_NEAR(page->height(), 279.4 / 25.4 * kDpi, 2);
    const std::string text = PageText(fr, 1);
    EXPECT_NE(text.find("La salle de la lampe"), std::string::npos);
    EXPECT_EQ(text.find("The lamp room"), std::string::npos);
    // The fixture has no French table at all: its English texts are printed.
    const fs::path en = dir / "fallback.pdf";
    ASSERT_EQ(RunDeck({{"--out", en.string()}, {"--lang", "French"}, {"--content", Fixtures().string()},
                       {"--resources", Repo() + "/assets/resources"}},
                      {"OrphanCard"}),
              0);
    EXPECT_NE(PageText(en, 1).find("The text of card 9."), std::string::npos);
    // A French table cut off in the middle is told, and the English texts are printed.
    const fs::path broken = dir / "broken.pdf";
    ASSERT_EQ(RunDeck({{"--out", broken.string()}, {"--lang", "French"}, {"--content", Fixtures().string()},
                       {"--resources", Repo() + "/assets/resources"}},
                      {"UnrevealedCode"}),
              0);
    EXPECT_NE(PageText(broken, 1).find("The text of card 1."), std::string::npos);
}

// The deck cuts lines where the app's own text layout does: the French
// space before "!" holds (the tables make it a no-break space), and a
// Chinese text cut between characters never starts a line with "。" nor
// leaves one character alone at the end. Each text is tried with the filler
// before it growing a word at a time, so the line ends fall everywhere.
TEST_F(DeckPdfTest, LinesBreakAsOnTheScreen) {
    const fs::path folder = TempDir("breaks") / "GameData" / "Breaks";
    fs::create_directories(folder / "Deck");
    fs::create_directories(folder / "Locale" / "French");
    nlohmann::ordered_json deck, table;
    deck["cards"] = nlohmann::ordered_json::array();
    table["language"] = "French";
    const std::string chinese = "把卡牌10和12正面朝上放好，然后按“开始”。卡牌角上的数字就是它的编号。";
    for (int n = 1; n <= 60; ++n) {
        deck["cards"].push_back({{"number", n}, {"band", ""}, {"start", true}, {"reveals", nlohmann::ordered_json::array()}});
        std::string text;
        if (n <= 30) {
            for (int w = 0; w < n; ++w) text += "vite ";
            text += "dépêchez-vous ! Allez !";
        } else {
            for (int c = 0; c < n - 30; ++c) text += "灯";
            text += chinese + "灯室。";
        }
        table["localizations"]["card_" + std::to_string(n) + "_title"] = "T";
        table["localizations"]["card_" + std::to_string(n) + "_text"] = text;
    }
    std::ofstream(folder / "Deck" / "deck.json") << deck.dump(2);
    std::ofstream(folder / "Locale" / "French" / "locale.json") << table.dump(2);
    Report report;
    std::optional<Deck> d = LoadDeck(DeckFile(folder), "deck", report);
    ASSERT_TRUE(d);
    DeckTexts texts = LoadDeckTexts(*d, folder, "French", report);
    PrintOptions options{*PaperByName("A4"), "Breaks", fs::path(Repo()) / "assets" / "resources" / "Fonts"};
    std::string error;
    const fs::path pdf = folder / "breaks.pdf";
    ASSERT_TRUE(WriteDeckPdf(texts.cards, options, pdf, error)) << error;
    int lines = 0;
    for (int page = 1; page <= PageCount(pdf); page += 2) {
        std::istringstream text(PageText(pdf, page));
        for (std::string line; std::getline(text, line);) {
            ++lines;
            EXPECT_NE(line.rfind("!", 0), 0u) << "a line starts with \"!\" on page " << page;
            EXPECT_NE(line.rfind("。", 0), 0u) << "a line starts with \"。\" on page " << page;
            EXPECT_NE(line, "。");
        }
    }
    EXPECT_GT(lines, 200);  // the texts were read back at all
}

// A text too long for the card even in the smallest type is told, not cut silently.
TEST_F(DeckPdfTest, OverfullTextsAreReported) {
    const fs::path dir = TempDir("overfull");
    std::string longText;
    for (int i = 0; i < 120; ++i) longText += "a long story ";
    std::vector<PrintCard> cards(2);
    cards[0] = {1, 'B', true, "Short", "Fits easily.", {}};
    cards[1] = {2, 'R', false, "Long", longText, {}};
    PrintOptions options{*PaperByName("A4"), "Fixture", fs::path(Repo()) / "assets" / "resources" / "Fonts"};
    std::string error;
    std::vector<int> overfull;
    ASSERT_TRUE(WriteDeckPdf(cards, options, dir / "x.pdf", error, &overfull)) << error;
    EXPECT_EQ(overfull, std::vector<int>{2});
    options.fontsDir = dir;  // no fonts there
    EXPECT_FALSE(WriteDeckPdf(cards, options, dir / "y.pdf", error));
    EXPECT_NE(error.find("cannot load the font"), std::string::npos);
}

// The deck refuses to print a card whose text would be cut off, as check
// does (tests/tools/fixtures/faults: LongText).
TEST_F(DeckPdfTest, ACardTextThatDoesNotFitIsNotPrinted) {
    const fs::path dir = TempDir("longtext");
    const fs::path out = dir / "x.pdf";
    EXPECT_EQ(RunDeck({{"--out", out.string()}, {"--content", Repo() + "/tests/tools/fixtures/faults"},
                       {"--resources", Repo() + "/assets/resources"}},
                      {"LongText"}),
              1);
    EXPECT_FALSE(fs::exists(out));
}

// One card as a picture, front and back side by side at 300 dpi, as the
// printer draws them: the tutorial's card 12 (blue band, a starting card).
TEST_F(DeckPdfTest, OneCardIsDrawnAsAPicture) {
    const fs::path dir = TempDir("card");
    const std::string content = Repo() + "/assets/content";
    const fs::path png = dir / "card12.png";
    ASSERT_EQ(RunDeck({{"--card", "12"}, {"--png", png.string()}, {"--content", content}}, {"Tuto"}), 0);
    Raster r;
    r.surface = cairo_image_surface_create_from_png(png.string().c_str());
    ASSERT_EQ(cairo_surface_status(r.surface), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(r.width(), 1536);  // 63 + 4 + 63 mm
    EXPECT_EQ(r.height(), 1040);  // 88 mm
    EXPECT_TRUE(Near(r.At(30, 3.8, 300), BandColour('B'))) << Describe(r.At(30, 3.8, 300));  // the front's band
    EXPECT_TRUE(Near(r.At(67 + 31.5, 84, 300), BandColour('B'))) << Describe(r.At(67 + 31.5, 84, 300));  // the back's foot
    // A card whose text does not fit is drawn, cut as it would print, and told.
    const fs::path cut = dir / "long.png";
    EXPECT_EQ(RunDeck({{"--card", "1"}, {"--png", cut.string()}, {"--content", Repo() + "/tests/tools/fixtures/faults"},
                       {"--resources", Repo() + "/assets/resources"}},
                      {"LongText"}),
              1);
    EXPECT_TRUE(fs::exists(cut));
    struct Case {
        std::vector<std::pair<std::string, std::string>> options;
        int status;
    } cases[] = {
        {{{"--card", "99"}, {"--png", (dir / "a.png").string()}, {"--content", content}}, 1},  // no such card
        {{{"--card", "12"}, {"--content", content}}, 2},
        {{{"--card", "twelve"}, {"--png", (dir / "a.png").string()}, {"--content", content}}, 2},
        {{{"--card", "12"}, {"--png", (dir / "a.png").string()}, {"--out", (dir / "a.pdf").string()}, {"--content", content}}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunDeck(c.options, {"Tuto"}), c.status);
        EXPECT_FALSE(fs::exists(dir / "a.png"));
    }
}

TEST_F(DeckPdfTest, BadRequestsPrintNothing) {
    const fs::path dir = TempDir("bad");
    const std::string content = Repo() + "/assets/content", out = (dir / "x.pdf").string();
    struct Case {
        std::vector<std::pair<std::string, std::string>> options;
        std::vector<std::string> plain;
        int status;
    } cases[] = {
        {{{"--out", out}, {"--content", content}, {"--paper", "A3"}}, {"Tuto"}, 2},
        {{{"--out", out}, {"--content", content}, {"--lang", "../../Locale"}}, {"Tuto"}, 2},
        {{{"--out", out}, {"--content", content}}, {"../Tuto"}, 2},
        {{{"--content", content}}, {"Tuto"}, 2},
        {{{"--out", out}, {"--content", content}}, {"NoSuchAdventure"}, 1},
        // A deck with faults is not printed half right.
        {{{"--out", out}, {"--content", Fixtures().string()}, {"--resources", Repo() + "/assets/resources"}}, {"BadDeck"}, 1},
        {{{"--out", (dir / "no-such-dir" / "x.pdf").string()}, {"--content", content}}, {"Tuto"}, 1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        EXPECT_EQ(RunDeck(cases[i].options, cases[i].plain), cases[i].status);
        EXPECT_FALSE(fs::exists(out));
    }
}

}  // namespace
}  // namespace kavrin::tools
