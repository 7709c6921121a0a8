// The whole front-end round trip on the real scenes and the bundled content:
// splash, menu, an adventure, quitting, and the menu again.
#include <cstdlib>

#include "FrontFixture.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/Menu.h"
#include "frontend/SceneFader.h"
#include "game/Adventure.h"
#include "game/ChoiceDialog.h"

using namespace fronttest;

namespace {

class FlowTest : public FrontTest {};

// False also when no fader exists, so waiting on this needs a cover that was created and then put
// away.
bool FaderHidden() {
    auto* f = kavrin::SceneFader::instance();
    return f && !f->gameObject()->activeSelf();
}

TEST_F(FlowTest, SplashMenuAdventureQuitAndBackToTheMenu) {
    const char* src = std::getenv("KAVRIN_SOURCE_DIR");
    // Replaces the fixture's small content folder and has to be set before StartApp reads it.
    // TearDown deletes only the fixture's own folder, so the bundled files stay.
    engine::Application::contentPath = std::string(src ? src : ".") + "/assets/content";
    kavrin::Menu* menu = StartApp();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->adventures[0].adventureID, "Tuto");
    ASSERT_NE(menu->adventures[0].cfg, nullptr);
    EXPECT_EQ(menu->adventures[0].cfg->ID, "Tuto");
    EXPECT_FALSE(menu->adventures[0].titleText->text.empty());
    EXPECT_NE(menu->titleImg->sprite, nullptr);
    // Lets the tutorial highlight run out before the first click.
    Run(2.1f);

    ASSERT_TRUE(input.Click(menu->adventures[0].button->gameObject()));
    ASSERT_TRUE(backend.RunUntil([this] { return activeScene() == "Adventure"; }, 2));
    ASSERT_TRUE(backend.RunUntil(FaderHidden, 3));  // the game screen uncovers itself
    kavrin::Adventure* adventure = kavrin::Adventure::instance();
    ASSERT_NE(adventure, nullptr);
    // The choice travels through static members, since the menu and the game screen are never
    // loaded together.
    EXPECT_EQ(adventure->cfg, kavrin::Adventure::Config);
    EXPECT_EQ(kavrin::Adventure::AdventureName, "Tuto");

    ASSERT_TRUE(input.Click(adventure->ui.buttonQuit->gameObject()));
    backend.Step();
    kavrin::ChoiceDialog* dialog = adventure->choiceDialog();
    ASSERT_TRUE(dialog && dialog->gameObject()->activeInHierarchy());
    // The dialog exposes only the label; the clickable button is its parent object.
    engine::GameObject* yes = dialog->choice1Text->gameObject()->parentObject();
    ASSERT_TRUE(yes && yes->GetComponent<engine::Button>());
    ASSERT_TRUE(input.Click(yes));
    ASSERT_TRUE(backend.RunUntil([this] { return activeScene() == "Menu"; }, 3));
    // Enough frames for the new menu to start, yet few enough that the cover is still up for the
    // check below. The old menu pointer belongs to the scene that was left, so it is looked up
    // again.
    backend.RunFrames(3);

    // The second menu fades in and repeats none of the first-start work.
    menu = this->menu();
    ASSERT_NE(menu, nullptr);
    // The first menu cleared this static flag, and nothing has set it back since.
    EXPECT_FALSE(kavrin::Menu::_firstLaunch);
    EXPECT_FALSE(FaderHidden());
    ASSERT_TRUE(backend.RunUntil(FaderHidden, 1.5f));
    EXPECT_EQ(menu->tutoHighlight->alpha, 0);
    EXPECT_TRUE(menu->adventures[0].button->gameObject()->activeSelf());
}

}  // namespace
