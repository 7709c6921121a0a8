// A box of a thousand adventures: opening it makes the cells of the rows on
// the screen only, scrolling makes those that come into view and drops
// those far off it, and once the opening is over nothing runs by itself.
#include <set>
#include <string>

#include "FrontFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "frontend/BoxView.h"
#include "frontend/BoxViewItems.h"
#include "frontend/SceneQuery.h"
#include "game/Adventure.h"

using namespace fronttest;
using kavrin::BoxView;

namespace {

constexpr int kGenerated = 1000;

class BigBoxTest : public FrontTest {
protected:
    void SetUp() override {
        FrontTest::SetUp();
        const auto gd = content / "GameData";
        std::string list = "\"Tuto\", \"Ostravel\", \"Vosk\", \"Talmor\", \"Bruvane\"";
        for (int i = 0; i < kGenerated; ++i) {
            const std::string id = "Gen" + std::to_string(i);
            WriteText(gd / id / (id + ".json"), R"({"ID": ")" + id + R"(", "number": )" + std::to_string(100 + i) + R"(, "maxTime": 1800})");
            WriteText(gd / id / "Locale/English/locale.json", R"({"language": "English", "localizations": {"title": "Generated )" +
                                                                  std::to_string(i) + "\"}}");
            list += ", \"" + id + "\"";
        }
        WriteText(gd / "Kavrin.json", R"({"boxes": [{"ID": "BOX_BIG", "displayName": "Big", "visible": true, "adventures": [)" + list + "]}]}");
    }

    BoxView* OpenTheBigBox() {
        StartApp();
        Run(2.1f);  // the first-launch highlight is over
        engine::GameObject* tab = engine::GameObject::Find("Tab_Boxes");
        if (!tab || !input.Click(tab)) return nullptr;
        backend.Step();
        backend.Step();
        auto* v = kavrin::FindInActiveScene<BoxView>();
        if (!v || v->boxItems().empty() || !input.Click(v->boxItems()[0]->button->gameObject())) return nullptr;
        Run(1.6f);
        return v;
    }

    // The adventures the made cells show, by their titles' numbers.
    static std::set<std::string> Shown(BoxView* v) {
        std::set<std::string> titles;
        for (auto& item : v->adventureItems())
            if (item) titles.insert(item->title->text);
        return titles;
    }
};

TEST_F(BigBoxTest, OnlyTheRowsOnTheScreenAreMadeAndNothingRunsOnceOpen) {
    BoxView* v = OpenTheBigBox();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->adventures().size(), static_cast<size_t>(kGenerated + 4)) << "every adventure has its place in the grid";
    const size_t made = v->adventureItems().size();
    EXPECT_GT(made, 6u);
    EXPECT_LT(made, 60u) << "a screenful of cells, not a thousand";
    EXPECT_TRUE(Shown(v).count("Ostravel (en)")) << "the box opens on its first rows";
    EXPECT_FALSE(Shown(v).count("Generated 999"));
    // Once open, no sequence runs by itself: the loop may sleep.
    EXPECT_EQ(engine::Engine::Get().RunningSequenceCount(), 0) << "still running after the opening";

    // Dragged far down: the rows there come, the first ones go, as many as before.
    for (int i = 0; i < 6; ++i) {
        const engine::Vector2 c = engine::VirtualInput::ScreenCenter(v->scroll()->gameObject());
        input.Drag(1, c + engine::Vector2{0, -300}, c + engine::Vector2{0, 700}, 12);
        backend.Step();
        Run(0.3f);
    }
    Run(2.0f);
    ASSERT_GT(v->scroll()->content->anchoredPosition.y, 3000) << "the list did not scroll";
    EXPECT_FALSE(Shown(v).count("Ostravel (en)"));
    EXPECT_LT(v->adventureItems().size(), 60u);
    EXPECT_GT(v->adventureItems().size(), 6u);
    for (auto& item : v->adventureItems()) {
        ASSERT_TRUE(item);
        // Each made cell sits where its place in the grid says.
        const engine::Vector2 at = item->trans->anchoredPosition;
        EXPECT_FLOAT_EQ(std::fmod(at.x, item->trans->rect().width), 0.0f);
    }

    // A cell made late plays its adventure like any other.
    auto& last = v->adventureItems()[v->adventureItems().size() / 2];
    ASSERT_TRUE(last && last->playButton);
    const std::string title = last->title->text, id = last->coverName;
    ASSERT_TRUE(input.Click(last->playButton->gameObject())) << title;
    Run(1.5f);
    EXPECT_EQ(activeScene(), "Adventure") << title;
    EXPECT_EQ(kavrin::Adventure::AdventureName, id) << "the adventure of the cell pressed";
}

}  // namespace
