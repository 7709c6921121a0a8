// The bundled sample adventures open on the game screen, straight from the
// content folder as `--adventure FOLDER` does, and take a code.
#include "game_screen_fixture.h"

#include <cstdlib>

#include "content/AdventureCfg.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/CodeScreen.h"
#include "game/GameText.h"
#include "scenes/Registry.h"

namespace screentest {
namespace {

class SamplesTest : public ScreenTest {};

TEST_F(SamplesTest, EverySampleAdventureStartsAndTakesItsFirstCode) {
    // Without the variable the working directory must be the root of the source tree, or no sample
    // is found.
    const char* src = std::getenv("KAVRIN_SOURCE_DIR");
    const std::filesystem::path repo = src ? src : std::filesystem::current_path();
    engine::Application::contentPath = (repo / "assets/content").string();
    for (const char* folder : {"Bruvane", "Talmor", "Tuto", "Ostravel", "Vosk"}) {
        // A sample whose configuration is absent is passed over, so the test also runs on a tree
        // with only some of them.
        if (!std::filesystem::exists(repo / "assets/content/GameData" / folder / (std::string(folder) + ".json"))) continue;
        // The name is static and outlives the scene; clearing it leaves the choice of adventure to
        // the launch option.
        kavrin::Adventure::AdventureName.clear();
        kavrin::scenes::Launch().adventure = folder;
        // Set up before the scene loads, and anew for each folder, so a loading error is caught
        // and counts for the right sample.
        engine::LogCapture log;
        engine::SceneManager::LoadScene("Adventure");
        Step(2);
        adv = kavrin::Adventure::instance();
        ASSERT_NE(adv, nullptr) << folder;
        ASSERT_TRUE(RunUntil([this] { return adv->startSequence().IsDone(); }, 5)) << folder;
        EXPECT_EQ(adv->cfg->ID, folder);
        EXPECT_FALSE(kavrin::Tr("yes").empty()) << folder << ": the global table is loaded";
        EXPECT_FALSE(log.Contains("cannot load")) << folder;
        ASSERT_TRUE(adv->cfg->codes.has_value() && !adv->cfg->codes->empty()) << folder;
        Click(adv->ui.buttonPlay.get());
        if (!adv->cfg->useCode) continue;
        const kavrin::CodeCfg& first = adv->cfg->codes->front();
        char typed[8];
        // The remainder keeps at most four digits, and padding fills short numbers: 12 is typed as
        // 0012.
        std::snprintf(typed, sizeof typed, "%04d", first.number % 10000);
        TypeCode(typed);
        // What a code brings up depends on its type, so a card, an alert or a choice will do.
        EXPECT_TRUE(Shown(card()) || AlertShown() || ChoiceShown()) << folder << " " << typed;
    }
    // The launch option is shared by the whole process; left set, it could steer a later test to
    // the last sample.
    kavrin::scenes::Launch().adventure.clear();
}

}  // namespace
}  // namespace screentest
