// "Show on another screen" in the game's settings, on the headless game
// screen: the switch starts and stops the table view, its card tells the
// address, the code and its QR code, and says so when no screen reached it.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "frontend/Settings.h"
#include "game/Adventure.h"
#include "game/ChoiceDialog.h"
#include "game/CodeScreen.h"
#include "game/TableViewPanel.h"
#include "support/GameFixture.h"
#include "tableview/TableViewHost.h"

namespace fs = std::filesystem;

namespace {

class TableViewSwitch : public gametest::GameTest {
protected:
    TableViewSwitch() : GameTest("tableview-switch") {}
    void SetUp() override {
        GameTest::SetUp();
        const fs::path root = gametest::SourceRoot();
        fs::create_directories(content / "GameData/Locale/English");
        fs::copy_file(root / "assets/content/GameData/Locale/English/locale.json", content / "GameData/Locale/English/locale.json");
        gametest::WriteFile(content / "GameData/Table/Table.json", R"({"ID":"Table","maxTime":1800})");
        gametest::WriteFile(content / "GameData/Table/Locale/English/locale.json",
                            R"({"language":"English","localizations":{"title":"T"}})");
        kavrin::tableview::HostOptions o;
        o.bindAddress = "127.0.0.1";
        o.port = 0;
        o.clock = [this] { return now; };
        host = std::make_unique<kavrin::tableview::TableViewHost>(o);
        kavrin::TableFeed::Install(host.get());
    }
    void TearDown() override {
        GameTest::TearDown();
        kavrin::TableFeed::Install(nullptr);
        host.reset();
    }
    kavrin::TableViewPanel* Panel() const { return adv->settings()->GetComponentInChildren<kavrin::TableViewPanel>(true); }

    double now = 100;
    std::unique_ptr<kavrin::tableview::TableViewHost> host;
};

TEST_F(TableViewSwitch, StartsShowsHowToJoinAndStopsWithTheGame) {
    OpenGame("Table", true);
    kavrin::TableViewPanel* panel = Panel();
    ASSERT_NE(panel, nullptr) << "the game's settings have no table view row";
    Click(adv->settings()->buttonSettings.get());
    Step();
    ASSERT_FALSE(panel->toggle->isOn()) << "off by default";
    Click(panel->toggle.get());
    Step();
    const kavrin::TableStatus s = host->Status();
    ASSERT_TRUE(s.running) << s.problem;
    ASSERT_TRUE(panel->cardOpen());
    EXPECT_EQ(panel->addressText->text, s.address);
    EXPECT_EQ(s.address.rfind("http://127.0.0.1:", 0), 0u) << s.address;
    EXPECT_EQ(panel->codeText->text, "Join code: " + s.code);
    EXPECT_EQ(s.qrText, s.address + "#" + s.code);
    auto qr = std::dynamic_pointer_cast<engine::Texture2D>(panel->qrImage->texture);
    ASSERT_TRUE(qr);
    // The quiet zone is white; the finder pattern's corner, just inside it, dark.
    EXPECT_EQ(qr->GetPixel(2, qr->height() - 3).r, 1.0f);
    EXPECT_LT(qr->GetPixel(4 * 8 + 2, qr->height() - 4 * 8 - 3).r, 0.5f);
    EXPECT_EQ(panel->status(), "No screen has joined yet.");

    // Nobody reached it for a while: the network is the likely reason.
    now += 60;
    RunFor(1);
    EXPECT_NE(panel->status().find("Guest and café Wi-Fi"), std::string::npos) << panel->status();
    EXPECT_NE(panel->status().find(s.address), std::string::npos) << "the address to type by hand";

    // A new code is a new QR code.
    Click(panel->card->GetComponentsInChildren<engine::Button>(true).back());
    Step();
    EXPECT_NE(host->Status().code, s.code);
    EXPECT_EQ(panel->codeText->text, "Join code: " + host->Status().code);

    // Leaving the game screen ends a table view switched on there.
    engine::SceneManager::LoadScene("Menu");
    Step(3);
    EXPECT_FALSE(host->Status().running);
}

TEST_F(TableViewSwitch, TheSwitchStopsItAndAStartedOneShowsOn) {
    ASSERT_TRUE(host->Start());
    OpenGame("Table", true);
    kavrin::TableViewPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    Click(adv->settings()->buttonSettings.get());
    Step();
    EXPECT_TRUE(panel->toggle->isOn()) << "a table view already on shows on";
    EXPECT_TRUE(panel->showButton->gameObject()->activeInHierarchy());
    Click(panel->toggle.get());
    Step();
    EXPECT_FALSE(host->Status().running);
    EXPECT_FALSE(panel->showButton->gameObject()->activeInHierarchy());
}

}  // namespace

namespace {

// What the game tells the table, without a network: the host's state as
// the screens would get it.
TEST_F(TableViewSwitch, TheTableIsToldWhatThePlayersSeeAndNoMore) {
    gametest::WriteFile(content / "GameData/Table/Table.json", R"({"ID":"Table","maxTime":1800,"wrongCodePenaltyTime":2,
        "codes":[{"number":40,"type":"Sound"},{"number":41,"type":"Code","cardsToTake":"7","cardsToDiscard":"B8"}],
        "hints":[{"number":3}]})");
    gametest::WriteFile(content / "GameData/Table/Locale/English/locale.json",
                        R"({"language":"English","localizations":{"title":"T","code_40":"story","code_41":"Open.","hint_3":"Look."}})");
    OpenGame("Table", false);
    const auto& state = host->state();
    EXPECT_EQ(state["game"]["title"], "T");
    EXPECT_EQ(state["clock"]["remaining"], 1800.0);
    EXPECT_EQ(state["clock"]["running"], false);

    Click(adv->ui.buttonPlay.get());
    EXPECT_EQ(state["clock"]["running"], true);
    adv->EnableTimer(false);  // the players hide the countdown: the table hides it too
    EXPECT_EQ(state["clock"]["hidden"], true);
    adv->EnableTimer(true);

    Type(adv->ui.buttonCode.get(), "0077");
    EXPECT_EQ(state["card"]["number"], "0077");
    EXPECT_EQ(state["card"]["wrong"], true);
    EXPECT_NEAR(state["clock"]["remaining"].get<double>(), adv->time(), 0.2) << "the penalty's two minutes";
    EXPECT_GT(state["clock"]["alertUntil"].get<double>(), state["clock"]["at"].get<double>());

    adv->codeScreen()->OnQuit();  // the players close the card
    Type(adv->ui.buttonCode.get(), "0041");
    EXPECT_EQ(state["card"]["text"], "Open.");
    EXPECT_EQ(state["card"]["take"], nlohmann::json::array({"7"}));
    EXPECT_EQ(state["card"]["discard"], nlohmann::json::array({"8"}));
    const auto seen = state["card"]["seq"];

    adv->codeScreen()->OnQuit();
    Type(adv->ui.buttonCode.get(), "0040");  // a story sound has no card to show
    EXPECT_EQ(state["card"]["seq"], seen);

    adv->codeScreen()->OnQuit();
    for (int i = 0; i < 100 && Shown(adv->choiceDialog()); ++i) Step();  // the sound's replay question
    if (ChoiceShown()) adv->choiceDialog()->gameObject()->SetActive(false);
    Type(adv->ui.buttonHint.get(), "3");
    EXPECT_TRUE(state["hint"].is_null()) << "a hint asked is not put on the table by itself";
}

}  // namespace
