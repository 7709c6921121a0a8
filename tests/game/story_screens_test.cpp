// What the players see of their story: the team name typed on the real game
// screen before the first play, the victory screen's strip of a played
// sample with its acts and marks, the menu's "Our games" tab with its rows,
// chart and exports, and the settings' consent that decides whether the
// playtest file gets the timeline's lines.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "content/AdventureCfg.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "frontend/Menu.h"
#include "frontend/SceneQuery.h"
#include "frontend/Settings.h"
#include "game/Adventure.h"
#include "game/CodeScreen.h"
#include "game/GameSave.h"
#include "game/History.h"
#include "game/HistoryView.h"
#include "game/NumberInput.h"
#include "game/StoryStrip.h"
#include "game/TeamNameField.h"
#include "game/VictoryScreen.h"
#include "platform/Analytics.h"
#include "platform/FileExport.h"
#include "support/GameFixture.h"

namespace {

namespace fs = std::filesystem;
using kavrin::Timeline;

// Plays the adventures of the source tree instead of made-up ones, so the codes, act titles and
// texts expected below must follow assets/content. The clock and the export folder are statics
// that outlive a test, which is why TearDown sets both again.
class StoryScreens : public gametest::GameTest {
protected:
    StoryScreens() : GameTest("story", 5) {}
    void SetUp() override {
        GameTest::SetUp();
        // Assigned after the base set-up, so this path is the one that stands when a game is
        // opened.
        engine::Application::contentPath = (gametest::SourceRoot() / "assets/content").string();
        // A fixed start plus the engine's own time: later entries get later times, while the day
        // the tests compare does not depend on when they are run.
        Timeline::wallClock = [] { return 1.75e9 + engine::Time::monotonic; };
        // Keeps the exported files inside the test's data folder, away from the user's real
        // documents.
        kavrin::platform::FileExport::folderOverride = (data / "Documents").string();
    }
    void TearDown() override {
        kavrin::platform::FileExport::folderOverride.clear();
        Timeline::wallClock = [] { return 1.75e9; };
        GameTest::TearDown();
    }
    // Looks the field up again at each call, because opening a game or menu replaces the scene;
    // the result may be null and callers check it.
    kavrin::TeamNameField* Field() const { return kavrin::FindInActiveScene<kavrin::TeamNameField>(); }
    void CloseCard() {
        // The button is found by its path under the card, so renaming Frame or Close in the scene
        // breaks this helper.
        Click(adv->codeScreen()->transform()->Find("Frame/Close")->gameObject()->GetComponent<engine::Button>());
        Step();
    }
    // The End of Bruvane after its first act, a wrong code and a hint, into its second act.
    void PlayBruvaneToItsEnd() {
        // A failure here ends this helper alone; the calling test goes on and has to check the
        // state it needs, as the victory test does with Shown.
        ASSERT_NE(OpenGame("Bruvane", true), nullptr);
        RunFor(30);
        Type(adv->ui.buttonCode.get(), "4693");  // the office padlock: the second act
        CloseCard();
        RunFor(30);
        // One digit off the padlock's 4693, which makes it the wrong code that the strip counts as
        // a setback.
        Type(adv->ui.buttonCode.get(), "4694");
        CloseCard();
        // The penalty is the second setback; it raises an alert, which has to be closed before the
        // next code is typed.
        Click(adv->ui.buttonPenalty.get());
        Step();
        CloseAlert();
        RunFor(20);
        Type(adv->ui.buttonCode.get(), "9612");
        // The End's card stays open on purpose: its score button leads to the victory screen, so
        // CloseCard must not be called after 9612.
        Click(adv->codeScreen()->scoreButton.get());
        Step(3);
    }
};

TEST_F(StoryScreens, TheTeamNameIsTypedBeforeThePlayAndKeysStayInTheField) {
    ASSERT_NE(OpenGame("Tuto", false), nullptr);
    kavrin::TeamNameField* field = Field();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text->text, "Team name (optional)");
    Click(field->GetComponent<engine::Button>());
    Step();
    ASSERT_TRUE(field->editing());
    input->TypeText("Les H");
    input->TypeText("iboux 7");
    // Only TypeText adds characters. The field holds "Les Hiboux 7" here, the Space and 7 key
    // presses add nothing, and the two Backspaces remove "7" and the blank, leaving "Les Hiboux".
    input->PressKey(engine::KeyCode::Space);  // would start the game
    input->PressKey(engine::KeyCode::Alpha7);  // would say to press play
    input->PressKey(engine::KeyCode::Backspace);
    input->PressKey(engine::KeyCode::Backspace);
    Step();
    EXPECT_FALSE(adv->started()) << "a key typed in the name played the game";
    EXPECT_EQ(field->typed(), "Les Hiboux");
    // Return ends the editing, and the timeline's team is checked after that step, once the name
    // has been taken over.
    input->PressKey(engine::KeyCode::Return);
    Step();
    EXPECT_FALSE(field->editing());
    EXPECT_EQ(adv->timeline().team, "Les Hiboux");
    EXPECT_EQ(field->text->text, "Les Hiboux");
    // Once played, the name is the game's: the field is gone.
    Click(adv->ui.buttonPlay.get());
    Step(2);
    EXPECT_FALSE(field->gameObject()->activeInHierarchy());
    // The setter is called directly, past the hidden field, to show that the game itself refuses a
    // new name once it has started.
    adv->SetTeamName("Someone else");
    EXPECT_EQ(adv->timeline().team, "Les Hiboux");
}

TEST_F(StoryScreens, TheVictoryStripDrawsTheActsReachedAndEveryMarkInItsLane) {
    PlayBruvaneToItsEnd();
    ASSERT_TRUE(Shown(adv->victoryScreen()));
    kavrin::VictoryScreen* vs = adv->victoryScreen();
    ASSERT_TRUE(vs->strip);
    const kavrin::StoryStrip& strip = *vs->strip;
    using Lane = kavrin::StoryStrip::Lane;
    // Adds the comparison's result, 1 or 0, for each mark, giving the number of marks in one lane.
    auto count = [&strip](Lane lane) {
        int n = 0;
        for (const auto& m : strip.marks()) n += m.lane == lane;
        return n;
    };
    EXPECT_EQ(count(Lane::Progress), 2) << "the padlock and the End";
    EXPECT_EQ(count(Lane::Hints), 0);
    EXPECT_EQ(count(Lane::Setbacks), 2) << "the wrong code and the penalty";
    for (const auto& m : strip.marks()) EXPECT_TRUE(m.at >= 0 && m.at <= 1);
    // Positions are shares of the whole play, from 0 to 1, and the End comes last in the list.
    EXPECT_NEAR(strip.marks().back().at, 1, 0.01) << "the End closes the strip";
    ASSERT_EQ(strip.acts().size(), 2u) << "the third act, aboard, was never reached";
    EXPECT_EQ(strip.acts()[0].title, "The quay");
    EXPECT_EQ(strip.acts()[1].title, "Three threads");
    EXPECT_DOUBLE_EQ(strip.acts()[0].from, 0);
    // The second act opens with the padlock code, after 30 s of play and about 0.3 s of typing.
    // With some 80 s played in all, that is 30.3 / 80, about 0.38, and the tolerance of 0.01
    // allows roughly 0.8 s.
    EXPECT_NEAR(strip.acts()[1].from, 30.3 / adv->elapsedTime(), 0.01);
    EXPECT_DOUBLE_EQ(strip.acts()[1].to, 1);
    EXPECT_EQ(strip.lanes->childCount(), 2 + 4) << "a band an act, a mark an entry";
    EXPECT_EQ(vs->strip->endText->text, kavrin::VictoryScreen::TimeText(adv->elapsedTime()));
    // The adventure, the table's time and the day.
    EXPECT_EQ(vs->gameText->text, "Bruvane: Smugglers' Night \u00b7 Standard \u00b7 " + kavrin::History::DateText(1.75e9).substr(0, 10));
}

TEST_F(StoryScreens, OurGamesListsEveryGameChartsThemAndExportsTheHistory) {
    PlayBruvaneToItsEnd();
    ASSERT_NE(OpenGame("Tuto", false), nullptr);
    adv->SetTeamName("The Owls");
    Click(adv->ui.buttonPlay.get());
    RunFor(40);
    // Writes the save at once, so the unfinished game stands at 40 s when the next one replaces
    // it; the row "Left after 00:40" relies on this.
    kavrin::GameSave::Flush(*adv);
    ASSERT_NE(OpenGame("Tuto", true), nullptr);  // the first one given up for it
    RunFor(10);
    Type(adv->ui.buttonCode.get(), "4242");
    Step(2);
    gametest::FreshProcess();
    kavrin::Menu::_firstLaunch = true;
    engine::SceneManager::LoadScene("Menu");
    Step(4);
    auto* tab = engine::GameObject::Find("Tab_Our games");
    ASSERT_NE(tab, nullptr);
    Click(tab->GetComponent<engine::Button>());
    Step(2);
    kavrin::HistoryView* view = kavrin::FindInActiveScene<kavrin::HistoryView>();
    ASSERT_TRUE(view && view->gameObject()->activeInHierarchy());
    ASSERT_EQ(view->rows().size(), 3u);
    // Rows run from the newest game to the oldest: the finished Tuto, the Tuto given up, then
    // Bruvane.
    const auto& newest = view->rows()[0];
    EXPECT_EQ(newest.title, "Tutorial: First Steps");
    EXPECT_TRUE(newest.finished);
    EXPECT_EQ(newest.stars, 5);
    EXPECT_EQ(newest.detail, "Finished in 00:10 \u00b7 hints 0, wrong codes 0");
    const auto& left = view->rows()[1];
    EXPECT_FALSE(left.finished);
    EXPECT_EQ(left.stars, 0);
    // The first 16 characters are exactly "Left after 00:40"; what follows in the detail is not
    // compared.
    EXPECT_EQ(left.detail.substr(0, 16), "Left after 00:40");
    EXPECT_NE(left.when.find("The Owls"), std::string::npos);
    EXPECT_EQ(view->rows()[2].title, "Bruvane: Smugglers' Night");
    EXPECT_EQ(view->list->childCount(), 3);
    // The chart: an adventure a row, most played first, each play in order.
    ASSERT_EQ(view->chartRows().size(), 2u);
    EXPECT_EQ(view->chartRows()[0].title, "Tutorial: First Steps");
    ASSERT_EQ(view->chartRows()[0].times.size(), 2u);
    // Plays in the chart run from oldest to newest, the reverse of the rows, so the game given up
    // comes first.
    EXPECT_EQ(view->chartRows()[0].finished, (std::vector<bool>{false, true}));
    EXPECT_EQ(view->chartRows()[0].note, "best 00:10");
    EXPECT_FALSE(view->exportPlaytest->activeSelf()) << "no playtest file without consent";

    // Exports: the documents folder, under a name that never replaces an earlier one.
    auto press = [this](const char* name) {
        Click(engine::GameObject::Find(name)->GetComponent<engine::Button>());
        Step();
    };
    press("ExportCsv");
    // The second export on the same day must not overwrite the first; it gets the suffix "-2",
    // checked below.
    press("ExportCsv");
    press("ExportJson");
    const std::string day = kavrin::History::DateText(Timeline::wallClock()).substr(0, 10);
    const fs::path docs = data / "Documents";
    const std::string csv = gametest::ReadFile(docs / ("kavrin-history-" + day + ".csv"));
    // Four line ends are one heading line and one line for each of the three games.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4) << csv;
    EXPECT_NE(csv.find(",Tuto,Standard,abandoned,00:40,,,0,0,The Owls"), std::string::npos) << csv;
    EXPECT_TRUE(fs::exists(docs / ("kavrin-history-" + day + "-2.csv")));
    EXPECT_EQ(kavrin::History::FromJson(gametest::ReadFile(docs / ("kavrin-history-" + day + ".json"))).size(), 3u);
    // The status names the latest export, so this holds only while ExportJson is pressed last.
    EXPECT_EQ(view->statusText->text, "Saved in " + docs.string() + " as kavrin-history-" + day + ".json");
}

TEST_F(StoryScreens, ThePlaytestFileGetsTheTimelineOnlyWithTheConsentOfTheSettings) {
    const fs::path file = data / "analytics.jsonl";
    // Run before consent is given, with a play and a code, the same two actions that give two
    // timeline lines once consent is on.
    auto playAndLeave = [this] {
        ASSERT_NE(OpenGame("Tuto", true), nullptr);
        RunFor(5);
        Type(adv->ui.buttonCode.get(), "0012");
        Step();
    };
    playAndLeave();
    EXPECT_FALSE(fs::exists(file)) << "off until the players say yes";

    fs::remove(data / kavrin::GameSave::kFileName);  // no offer to resume in front of the settings
    engine::SceneManager::LoadScene("Menu");
    Step(4);
    auto* settings = kavrin::FindInActiveScene<kavrin::Settings>();
    ASSERT_TRUE(settings && settings->toggleAnalytics);
    EXPECT_FALSE(settings->toggleAnalytics->isOn());
    settings->OnButtonSettings();
    RunFor(1);
    Click(settings->toggleAnalytics.get());
    Step(2);
    // The default of 0 means that a missing setting reads as no consent, so the 1 must come from
    // the click.
    EXPECT_EQ(engine::Prefs::GetInt(kavrin::platform::FileAnalytics::kEnabledPref, 0), 1);

    // Opened without playing, because the team name can be set only before the start; the name has
    // to be in the game for the check that it stays out of the file.
    ASSERT_NE(OpenGame("Tuto", false), nullptr);
    adv->SetTeamName("Secret Name");
    Click(adv->ui.buttonPlay.get());
    RunFor(5);
    Type(adv->ui.buttonCode.get(), "0012");
    Step();
    const std::string text = gametest::ReadFile(file);
    EXPECT_EQ(text.find("Secret Name"), std::string::npos) << "never a name";
    int lines = 0;
    // Moving one character past each match lets the search find the next one; it stops when find
    // returns npos.
    for (size_t at = 0; (at = text.find("\"event\":\"timeline\"", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 2) << text;  // the play and the code
    // Each line of the file is a JSON document of its own, so the text is cut at the first line
    // end before parsing. That line is the play, which also shows that the game before consent
    // left nothing behind.
    const auto first = nlohmann::json::parse(text.substr(0, text.find('\n')));
    EXPECT_EQ(first["data"]["adventure"], "Tuto");
    EXPECT_EQ(first["data"]["kind"], "play");
    EXPECT_EQ(first["data"]["game"], adv->timeline().id);
}

}  // namespace
