// The sample adventures against the rules of their row (SampleAdventures.h):
// every one is won from its cards and has a play script; the 60-minute ones,
// once their row says so, need most of an hour; the tutorial stays short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ContentChecker.h"
#include "Deck.h"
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

fs::path Content() { return fs::path(Repo()) / "assets" / "content"; }
fs::path Samples() { return Content() / "GameData"; }

// What `check` and the walk say about one sample.
struct Facts {
    size_t deckCards = 0;
    size_t onWay = 0;  // cards of the deck on the shortest way
    CriticalPath path;
    std::vector<std::string> findings;  // every line `check` prints for the sample's files
    std::string summary;                // the line `check` prints for its deck
};

class SampleAdventureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::Engine::Get().Reset();
        _check = new Report(CheckContent({Content(), fs::path(Repo()) / "assets" / "resources"}));
    }
    static void TearDownTestSuite() {
        delete _check;
        _check = nullptr;
        engine::Engine::Get().Reset();
    }

    Facts Of(const std::string& id) {
        Facts f;
        Report ignored;
        AdventureCfg cfg;
        auto file = SourceFile::Load(Samples() / id / (id + ".json"), id, ignored);
        EXPECT_TRUE(file && file->Bind(AdventureSchema(), &cfg, ignored)) << id;
        auto deck = LoadDeck(DeckFile(Samples() / id), id, ignored);
        EXPECT_TRUE(deck) << id;
        if (!file || !deck) return f;
        MachineCatalog catalog;
        CheckMachineForms(Samples() / id, Content(), id, catalog, ignored);
        f.deckCards = deck->cards.size();
        f.path = ShortestWay(cfg, *deck, catalog);
        for (int c : f.path.cards) f.onWay += deck->Find(c) ? 1 : 0;
        const std::string folder = "GameData/" + id + "/";
        for (const Diagnostic& d : _check->Sorted())
            if (d.path.find(folder) != std::string::npos) f.findings.push_back(d.ToString());
        for (const std::string& n : _check->notes())
            if (n.rfind(id + ": ", 0) == 0) f.summary = n;
        return f;
    }

    static Report* _check;
};

Report* SampleAdventureTest::_check = nullptr;

size_t InDeck(const Facts& f) { return f.onWay; }

// What keeps a sample from being a game of an hour; nothing when it is one.
std::vector<std::string> HourBreaks(const Facts& f) {
    std::vector<std::string> out;
    if (f.deckCards < 45 || f.deckCards > 60) out.push_back(std::to_string(f.deckCards) + " cards, not 45 to 60");
    if (InDeck(f) * 100 < 80 * f.deckCards)
        out.push_back("the shortest way needs " + std::to_string(InDeck(f)) + " of " + std::to_string(f.deckCards) +
                      " cards, under 80 %");
    if (f.path.puzzles.size() < 10) out.push_back("the shortest way holds " + std::to_string(f.path.puzzles.size()) + " puzzles, under 10");
    // This test links no scenes: the screens it cannot find are not the sample's.
    for (const std::string& line : f.findings)
        if (line.find("this build registers no") == std::string::npos) out.push_back(line);
    return out;
}

TEST_F(SampleAdventureTest, EverySampleIsWonFromItsCardsAndHasAPlayScript) {
    for (const SampleAdventure& s : kSampleAdventures) {
        SCOPED_TRACE(s.id);
        const Facts f = Of(s.id);
        EXPECT_TRUE(f.path.found);
        EXPECT_NE(f.path.endCode, 0);
        EXPECT_TRUE(fs::is_regular_file(fs::path(Repo()) / "tools" / "scripts" / (std::string(s.id) + ".play")));
        // `check` prints the shortest way of every deck.
        EXPECT_EQ(f.summary.rfind(std::string(s.id) + ": shortest way to the End: ", 0), 0u) << f.summary;
    }
}

TEST_F(SampleAdventureTest, HourSamplesNeedMostOfAnHour) {
    for (const SampleAdventure& s : kSampleAdventures) {
        if (!s.hour) continue;
        SCOPED_TRACE(s.id);
        for (const std::string& why : HourBreaks(Of(s.id))) ADD_FAILURE() << why;
    }
}

// The hour rules themselves: the tutorial is short, so they must refuse it.
TEST_F(SampleAdventureTest, TheHourRulesRefuseAShortGame) {
    const std::vector<std::string> breaks = HourBreaks(Of("Tuto"));
    ASSERT_FALSE(breaks.empty());
    EXPECT_EQ(breaks[0], "7 cards, not 45 to 60");
    EXPECT_EQ(std::count_if(breaks.begin(), breaks.end(),
                            [](const std::string& b) { return b.find("puzzles, under 10") != std::string::npos; }),
              1);
}

TEST_F(SampleAdventureTest, TheTutorialIsShortAndEveryCardButItsTrapIsOnTheWay) {
    for (const SampleAdventure& s : kSampleAdventures) {
        if (!s.tutorial) continue;
        SCOPED_TRACE(s.id);
        const Facts f = Of(s.id);
        EXPECT_LE(f.deckCards, 10u);
        EXPECT_EQ(InDeck(f) + 1, f.deckCards) << f.summary;
        EXPECT_GE(f.path.puzzles.size(), 3u) << f.summary;
        for (const std::string& line : f.findings) ADD_FAILURE() << line;
    }
}

// The restart of the tide code says the Alba sails in 45 minutes (it is a
// quarter to one), the harbour clock at the light-out says twenty to one: the
// light must be out before a quick group holds the tide table (its hint's
// answer gives the code at once), let alone types the code.
TEST_F(SampleAdventureTest, BruvanesLighthouseGoesDarkBeforeTheTideCanBeRead) {
    engine::Engine::Get().Reset();
    Report ignored;
    AdventureCfg cfg;
    auto file = SourceFile::Load(Samples() / "Bruvane" / "Bruvane.json", "Bruvane", ignored);
    ASSERT_TRUE(file && file->Bind(AdventureSchema(), &cfg, ignored));
    auto deck = LoadDeck(DeckFile(Samples() / "Bruvane"), "Bruvane", ignored);
    ASSERT_TRUE(deck);
    MachineCatalog catalog;
    CheckMachineForms(Samples() / "Bruvane", Content(), "Bruvane", catalog, ignored);
    const StoryTimeline timeline(cfg, *deck, catalog);
    const std::optional<int> dark = timeline.LatestFiring(3);
    ASSERT_TRUE(dark) << "the light-out is the start's timed story";
    for (int number : {130, 6600, 6610}) {  // the tide code, and both ways to the far pier's tide table
        SCOPED_TRACE(number);
        const auto code = std::find_if(cfg.codes->begin(), cfg.codes->end(), [&](const CodeCfg& c) { return c.number == number; });
        ASSERT_NE(code, cfg.codes->end());
        EXPECT_LT(*dark, timeline.EarliestTyping(static_cast<size_t>(code - cfg.codes->begin())));
    }
}

}  // namespace
}  // namespace kavrin::tools
