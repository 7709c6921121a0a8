// `kavrin --watch`: the real game screen follows its adventure's files. A
// changed text keeps the game where it was; a change the game in progress no
// longer fits starts it again; a file that does not read changes nothing;
// each is told on the screen.
#include <filesystem>
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/CodeScreen.h"
#include "game/Adventure.h"
#include "game/GameText.h"
#include "scenes/Registry.h"
#include "scenes/adventure/ContentWatcher.h"
#include "support/GameFixture.h"

namespace {

namespace fs = std::filesystem;
using kavrin::Tr;

std::string AdventureFile(int maxTime) {
    return R"({"ID": "Lantern", "maxTime": )" + std::to_string(maxTime) +
           R"(, "totalTime": 3600, "codes": [{"number": 2000, "type": "Code"}, {"number": 1234, "type": "End"}]})";
}

std::string Table(const std::string& code2000) {
    return R"({"language": "English", "localizations": {"title": "Lantern", "code_2000": ")" + code2000 +
           R"(", "code_1234": "You made it!"}})";
}

class WatchTest : public gametest::GameTest {
protected:
    WatchTest() : GameTest("watch", 5) {}

    void SetUp() override {
        GameTest::SetUp();
        fs::create_directories(content / "GameData" / "Locale" / "English");
        fs::copy_file(gametest::SourceRoot() / "assets/content/GameData/Locale/English/locale.json",
                      content / "GameData/Locale/English/locale.json");
        gametest::WriteFile(Folder() / "Lantern.json", AdventureFile(3600));
        gametest::WriteFile(Folder() / "Locale/English/locale.json", Table("The lamp lights."));
        kavrin::scenes::Launch().watch = true;
    }
    void TearDown() override {
        kavrin::scenes::Launch().watch = false;
        kavrin::ContentWatcher::pendingOutcome = kavrin::ContentWatcher::Outcome::None;
        GameTest::TearDown();
    }

    fs::path Folder() const { return content / "GameData" / "Lantern"; }

    // The result card's OK.
    void CloseCard() {
        for (engine::Button* b : adv->codeScreen()->GetComponentsInChildren<engine::Button>(false))
            if (b->gameObject()->name == "Close") return Click(b);
        ADD_FAILURE() << "no card to close";
    }

    // A minute of play with code 2000 typed and its card closed.
    void PlayAMinute() {
        ASSERT_TRUE(OpenGame("Lantern", true));
        Type(adv->ui.buttonCode.get(), "2000");
        RunFor(0.5f);
        ASSERT_TRUE(adv->cfg->GetCode(2000)->Used());
        CloseCard();
        RunFor(60);
    }

    // Lets the watcher look (twice a second) and the screen be built again.
    kavrin::Adventure* AfterTheChange() {
        RunFor(2.5f);
        adv = kavrin::Adventure::instance();
        return adv;
    }
};

TEST_F(WatchTest, AChangedTextKeepsTheGameWhereItWas) {
    PlayAMinute();
    kavrin::Adventure* before = adv;
    const double left = adv->time();
    gametest::WriteFile(Folder() / "Locale/English/locale.json", Table("The lamp lights up the whole room."));
    ASSERT_TRUE(AfterTheChange());
    EXPECT_NE(adv, before) << "the game screen was not built again";
    ASSERT_TRUE(AlertShown());
    EXPECT_EQ(AlertMessage(), Tr("watch_kept"));
    EXPECT_FALSE(Tr("watch_kept").empty());
    // The game goes on from where it was: started, paused, its countdown and what was used kept.
    EXPECT_TRUE(adv->started());
    EXPECT_FALSE(adv->playing());
    EXPECT_NEAR(adv->time(), left, 3);
    EXPECT_TRUE(adv->cfg->GetCode(2000)->Used());
    // And the new text is the one the card shows.
    CloseAlert();
    Click(adv->ui.buttonPlay.get());
    Type(adv->ui.buttonCode.get(), "2000");
    RunFor(0.5f);
    bool shown = false;
    for (engine::Text* t : adv->gameObject()->GetComponentsInChildren<engine::Text>(false))
        shown = shown || t->text.find("the whole room") != std::string::npos;
    EXPECT_TRUE(shown);
}

TEST_F(WatchTest, AGameThatNoLongerFitsStartsAgain) {
    PlayAMinute();
    // A countdown of a minute cannot hold the 58 minutes left.
    gametest::WriteFile(Folder() / "Lantern.json", AdventureFile(60));
    ASSERT_TRUE(AfterTheChange());
    ASSERT_TRUE(AlertShown());
    EXPECT_EQ(AlertMessage(), Tr("watch_restarted"));
    EXPECT_FALSE(adv->started());
    EXPECT_NEAR(adv->time(), 60, 0.5);
    EXPECT_FALSE(adv->cfg->GetCode(2000)->Used());
}

TEST_F(WatchTest, AFileThatDoesNotReadChangesNothing) {
    PlayAMinute();
    kavrin::Adventure* before = adv;
    const double left = adv->time();
    gametest::WriteFile(Folder() / "Lantern.json", "{\"ID\": \"Lantern\", \"maxTime\": ");
    RunFor(2.5f);
    EXPECT_EQ(kavrin::Adventure::instance(), before) << "a broken file rebuilt the game screen";
    ASSERT_TRUE(AlertShown());
    EXPECT_EQ(AlertMessage(), kavrin::Format(Tr("watch_unreadable"), {"Lantern.json"}));
    EXPECT_TRUE(adv->playing());
    EXPECT_LT(adv->time(), left);  // the countdown ran on
    // Mended, it is taken.
    CloseAlert();
    gametest::WriteFile(Folder() / "Lantern.json", AdventureFile(3600));
    ASSERT_TRUE(AfterTheChange());
    EXPECT_NE(adv, before);
    EXPECT_EQ(AlertMessage(), Tr("watch_kept"));
}

TEST_F(WatchTest, AGameNotStartedIsShownAnew) {
    ASSERT_TRUE(OpenGame("Lantern", false));
    gametest::WriteFile(Folder() / "Lantern.json", AdventureFile(1800));
    ASSERT_TRUE(AfterTheChange());
    EXPECT_EQ(AlertMessage(), Tr("watch_reloaded"));
    EXPECT_NEAR(adv->time(), 1800, 0.5);
}

}  // namespace
