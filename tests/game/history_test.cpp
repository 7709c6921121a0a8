// The history of plays: a finished game joins it with the stars the victory
// screen shows; a kept game the players give up on (New game, a save set
// aside, another game started over it) joins it as abandoned with its
// timeline; a history that cannot be read is set aside, never written over;
// and the file survives a kill in the middle of its write.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <thread>

#include "content/AdventureCfg.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "frontend/Menu.h"
#include "frontend/SceneQuery.h"
#include "game/Adventure.h"
#include "game/CodeScreen.h"
#include "game/GameSave.h"
#include "game/HintScreen.h"
#include "game/History.h"
#include "game/ResumeOffer.h"
#include "game/VictoryScreen.h"
#include "support/GameFixture.h"

namespace {

namespace fs = std::filesystem;
using kavrin::History;
using kavrin::HistoryEntry;
using kavrin::Timeline;

class HistoryTest : public gametest::GameTest {
protected:
    HistoryTest() : GameTest("history", 3) {}
    void SetUp() override {
        GameTest::SetUp();
        fs::copy(gametest::SourceRoot() / "assets/content", content, fs::copy_options::recursive);
        Timeline::wallClock = [] { return 1.75e9 + engine::Time::monotonic; };
    }
    void TearDown() override {
        Timeline::wallClock = [] { return 1.75e9; };
        GameTest::TearDown();
    }
    void Kill() {
        adv = nullptr;
        gametest::FreshProcess();
        kavrin::Menu::_firstLaunch = true;
    }
    kavrin::ResumeOffer* OpenMenu() {
        engine::SceneManager::LoadScene("Menu");
        Step(4);
        return kavrin::FindInActiveScene<kavrin::ResumeOffer>();
    }
    std::vector<HistoryEntry> Games() {
        History::Loaded h = History::Load();
        EXPECT_TRUE(h.setAside.empty());
        return h.games;
    }
};

TEST_F(HistoryTest, AFinishedGameJoinsTheHistoryWithTheStarsTheVictoryScreenShows) {
    ASSERT_NE(OpenGame("Tuto", false), nullptr);
    adv->SetTeamName("The Owls");
    Click(adv->ui.buttonPlay.get());
    RunFor(100);
    for (const char* wrong : {"1234", "4321"}) {
        Type(adv->ui.buttonCode.get(), wrong);
        Click(adv->codeScreen()->transform()->Find("Frame/Close")->gameObject()->GetComponent<engine::Button>());
        Step();
    }
    Type(adv->ui.buttonCode.get(), "8800");  // a trap: no wrong code
    Click(adv->codeScreen()->transform()->Find("Frame/Close")->gameObject()->GetComponent<engine::Button>());
    for (const char* hint : {"12", "15", "16"}) {
        Type(adv->ui.buttonHint.get(), hint);
        Click(adv->hintScreen()->transform()->Find("Close")->gameObject()->GetComponent<engine::Button>());
        Step();
    }
    Type(adv->ui.buttonCode.get(), "4242");
    const double elapsed = adv->elapsedTime(), left = adv->time();
    Click(adv->codeScreen()->scoreButton.get());
    Step(3);
    ASSERT_TRUE(Shown(adv->victoryScreen()));

    const auto games = Games();
    ASSERT_EQ(games.size(), 1u);
    const HistoryEntry& g = games[0];
    EXPECT_EQ(g.outcome, "finished");
    EXPECT_EQ(g.adventure, "Tuto");
    EXPECT_EQ(g.id, "Tuto");
    EXPECT_EQ(g.stars, adv->victoryScreen()->eval()) << "three hints cost the tutorial a star";
    EXPECT_EQ(g.stars, 4);
    EXPECT_EQ(g.hints, 3);
    EXPECT_EQ(g.wrongCodes, 2);
    EXPECT_NEAR(g.elapsed, elapsed, 0.01);
    EXPECT_NEAR(g.timeLeft, left, 0.01);
    EXPECT_EQ(g.timeline.team, "The Owls");
    EXPECT_EQ(g.timeline.id, adv->timeline().id);
    EXPECT_EQ(g.timeline.entries().size(), adv->timeline().entries().size());
    EXPECT_NEAR(g.Date(), 1.75e9, 200);
    EXPECT_FALSE(fs::exists(data / kavrin::GameSave::kFileName)) << "nothing left to resume";
}

TEST_F(HistoryTest, EveryWayAKeptGameIsGivenUpMakesItAnAbandonedGame) {
    auto leaveAGame = [this](double seconds) {
        EXPECT_NE(OpenGame("Tuto", true), nullptr);
        RunFor(static_cast<float>(seconds));
        Type(adv->ui.buttonCode.get(), "0012");
        kavrin::GameSave::Flush(*adv);
        const std::string id = adv->timeline().id;
        Kill();
        return id;
    };
    // New game on the menu's offer, answered Yes.
    const std::string first = leaveAGame(40);
    kavrin::ResumeOffer* offer = OpenMenu();
    ASSERT_TRUE(offer && offer->offered());
    Click(offer->newGameButton.get());
    Step();
    Click(offer->newGameButton.get());
    Step();
    Kill();
    // A game started without the offer (straight from the command line) over a kept one.
    const std::string second = leaveAGame(50);
    ASSERT_NE(OpenGame("Tuto", true), nullptr);
    RunFor(5);
    const std::string third = adv->timeline().id;
    kavrin::GameSave::Flush(*adv);
    Kill();
    // A kept game whose adventure changed since: set aside.
    {
        std::ofstream f(content / "GameData/Tuto/Tuto.json", std::ios::app);
        f << "\n";
    }
    offer = OpenMenu();
    ASSERT_TRUE(offer && !offer->offered()) << "an unusable save is not offered";
    ASSERT_TRUE(fs::exists(data / "game-save.json.set-aside"));

    const auto games = Games();
    ASSERT_EQ(games.size(), 3u);
    const std::string ids[] = {first, second, third};
    const double times[] = {40, 50, 5};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(games[i].outcome, "abandoned");
        EXPECT_EQ(games[i].timeline.id, ids[i]);
        EXPECT_EQ(games[i].stars, 0);
        EXPECT_NEAR(games[i].elapsed, times[i], 1);
        ASSERT_FALSE(games[i].timeline.entries().empty());
        EXPECT_EQ(games[i].timeline.entries().front().kind, kavrin::TimelineEntry::Kind::Play);
    }
    EXPECT_EQ(games[0].timeline.entries().back().number, 12) << "the code typed before leaving";
}

TEST_F(HistoryTest, AHistoryThatCannotBeReadIsSetAsideNeverWrittenOver) {
    const char* broken[] = {"{\"format\": 1, \"games\": [", "{\"format\": 9, \"games\": []}",
                            "{\"format\": 1, \"games\": [{\"adventure\": \"Tuto\"}]}"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        fs::remove_all(data);
        fs::create_directories(data);
        gametest::WriteFile(data / History::kFileName, text);
        engine::LogCapture log;
        HistoryEntry g;
        g.adventure = g.id = "Tuto";
        g.outcome = HistoryEntry::kAbandoned;
        ASSERT_TRUE(History::Add(g));
        EXPECT_TRUE(log.Contains("The history of plays cannot be read"));
        EXPECT_EQ(gametest::ReadFile(data / "history.json.set-aside"), text) << "kept whole";
        History::Loaded now = History::Load();
        EXPECT_EQ(now.games.size(), 1u);
        // A second broken one goes beside the first.
        gametest::WriteFile(data / History::kFileName, "[]");
        EXPECT_EQ(History::Load().setAside, "history.json.set-aside.1");
        EXPECT_EQ(gametest::ReadFile(data / "history.json.set-aside"), text);
    }
}

TEST_F(HistoryTest, TheHistorySurvivesAKillInTheMiddleOfItsWrite) {
    // A long history, so that each write takes a while.
    std::vector<HistoryEntry> games;
    for (int i = 0; i < 20; ++i) {
        HistoryEntry g;
        g.adventure = g.id = "Tuto";
        g.outcome = HistoryEntry::kFinished;
        g.timeline.id = "old" + std::to_string(i);
        for (size_t k = 0; k < Timeline::kMaxEntries; ++k) {
            kavrin::TimelineEntry e;
            e.kind = kavrin::TimelineEntry::Kind::Failed;
            e.t = static_cast<double>(k);
            e.number = 99;
            g.timeline.Add(e);
        }
        games.push_back(g);
    }
    gametest::WriteFile(data / History::kFileName, History::ToJson(games));
    const size_t before = games.size();
    size_t seen = before;
    // Kills at several moments of a write; on a slow build (the sanitizers)
    // a write may take longer than the first waits, so the waits grow until
    // at least one game got written.
    for (int round = 0; round < 6 || (seen == before && round < 14); ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::Log::SetEcho(false);
            for (int i = 0;; ++i) {
                HistoryEntry g;
                g.adventure = g.id = "Tuto";
                g.outcome = HistoryEntry::kFinished;
                g.timeline.id = "r" + std::to_string(round) + "-" + std::to_string(i);
                History::Add(g);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(round < 6 ? 60 + 37 * round : 250 << (round - 6)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Whole, with every game written before the kill, in order.
        const auto now = History::FromJson(gametest::ReadFile(data / History::kFileName));
        ASSERT_GE(now.size(), seen) << "round " << round;
        for (size_t i = 0; i < before; ++i) EXPECT_EQ(now[i].timeline.entries().size(), Timeline::kMaxEntries);
        seen = now.size();
    }
    EXPECT_GT(seen, before) << "the writer never got a game written";
}

TEST(HistoryExport, CsvHasOneLineAGameQuotedWhereItMustBe) {
    HistoryEntry won;
    won.adventure = "Tuto";
    won.outcome = HistoryEntry::kFinished;
    won.elapsed = 1500.7;
    won.timeLeft = 299.3;
    won.stars = 4;
    won.hints = 2;
    won.wrongCodes = 1;
    won.timeline.team = "Owls, \"the\" best";
    won.timeline.date = 1.75e9;
    HistoryEntry late = won;
    late.adventure = "Bruvane";
    late.outcome = HistoryEntry::kAbandoned;
    late.timeLeft = -125;
    late.elapsed = 3725;
    late.stars = 0;
    late.timeline.team = "=HYPERLINK(\"x\")";
    late.timeline.mode = "Relaxed";
    const std::string csv = History::ToCsv({won, late});
    const std::string date = History::DateText(1.75e9);
    EXPECT_EQ(csv,
              "date,adventure,mode,outcome,time used,overtime,stars,hints,wrong codes,team\r\n" + date +
                  ",Tuto,,finished,25:00,,4,2,1,\"Owls, \"\"the\"\" best\"\r\n" + date +
                  ",Bruvane,Relaxed,abandoned,62:05,02:05,,2,1,\"'=HYPERLINK(\"\"x\"\")\"\r\n");
    // The JSON export reads back as the history it is.
    const auto back = History::FromJson(History::ToJson({won, late}));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].timeline.mode, "Relaxed");
    EXPECT_EQ(back[0].timeline.team, "Owls, \"the\" best");
}

}  // namespace

// A damaged save given up as a game can nest a member far deeper than any
// save: the history reads what it can of it and never recurses that deep.
TEST(HistoryAbandoned, ADeeplyNestedSaveIsReadWithoutRecursingIntoIt) {
    const size_t depth = 300000;
    std::string nested = std::string(depth, '[') + std::string(depth, ']');
    for (const char* member : {"state", "clock", "story"}) {
        SCOPED_TRACE(member);
        const std::string text = std::string("{\"adventure\": \"Tuto\", \"") + member + "\": {\"flags\": " + nested + "}}";
        std::optional<HistoryEntry> g;
        g = History::Abandoned(text);
        ASSERT_TRUE(g.has_value());
        EXPECT_EQ(g->adventure, "Tuto");
        EXPECT_EQ(g->outcome, HistoryEntry::kAbandoned);
    }
}
