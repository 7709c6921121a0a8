// Started where the platform gives no data folder, the app still runs: the
// first menu tells the players that nothing will be kept.
#include "FrontFixture.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/Menu.h"
#include "frontend/SceneQuery.h"
#include "game/ResumeOffer.h"

using namespace fronttest;

namespace {

class NoDataFolderTest : public FrontTest {
protected:
    void SetUp() override {
        FrontTest::SetUp();
        engine::Application::persistentDataPath.clear();
        engine::Application::noDataFolder = true;
    }
    void TearDown() override {
        engine::Application::noDataFolder = false;
        FrontTest::TearDown();
    }
    kavrin::ResumeOffer* Offer() const { return kavrin::FindInActiveScene<kavrin::ResumeOffer>(); }
    bool MessageShown() const {
        auto* o = Offer();
        return o && o->panel && o->panel->activeInHierarchy();
    }
};

TEST_F(NoDataFolderTest, TheFirstMenuSaysNothingWillBeKeptAndTheNextOnesDoNot) {
    ASSERT_NE(StartApp(), nullptr);
    Run(0.2f);
    ASSERT_TRUE(MessageShown());
    EXPECT_EQ(Offer()->messageText->text, "The app has no folder to keep its data in. Settings and games will not be saved this time.");
    EXPECT_FALSE(Offer()->offered()) << "a message with its OK, no offer";
    ASSERT_TRUE(input.Click(Offer()->closeButton->gameObject()));
    backend.Step();
    EXPECT_FALSE(MessageShown());
    Open("Menu");  // back from a game
    Run(0.2f);
    EXPECT_FALSE(MessageShown()) << "said once";
}

}  // namespace
