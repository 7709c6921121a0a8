// The box browser of the menu: which boxes show, opening, closing and
// switching boxes on the real menu scene, the grid of an open box, grey
// cells, and launching from a cell or the tutorial entry.
#include <cmath>
#include <string>

#include "FrontFixture.h"
#include "content/AdventureCfg.h"
#include "content/BoxCfg.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/EventSystem.h"
#include "content/AdventureOffer.h"
#include "frontend/BoxView.h"
#include "frontend/BoxViewItems.h"
#include "frontend/Menu.h"
#include "frontend/SceneQuery.h"
#include "frontend/Settings.h"
#include "game/Adventure.h"
#include "game/AlertDialog.h"

using namespace fronttest;
using kavrin::AdventureItem;
using kavrin::BoxItem;
using kavrin::BoxView;

namespace {

float Grey(engine::Image* img) { return img->material ? img->material->GetFloat("_GrayscaleAmount") : -1; }

class BoxViewTest : public FrontTest {
protected:
    void SetUp() override {
        FrontTest::SetUp();
        const auto gd = content / "GameData";
        WriteText(gd / "Kavrin.json", R"({"boxes": [
          {"ID": "BOX_ONE", "displayName": "First Box", "visible": true, "adventures": ["Tuto", "Ostravel", "Vosk", "Talmor", "Bruvane"]},
          {"ID": "BOX_SOLO", "displayName": "Winter", "visible": true, "adventures": "Vosk"},
          {"ID": "BOX_EMPTY", "visible": true, "adventures": []},
          {"ID": "BOX_SOON", "displayName": "Second Box", "visible": true, "soonLanguages": ["French", "English"], "adventures": ["Talmor", "Ostravel"]},
          {"ID": "BOX_HIDDEN", "visible": false, "adventures": ["Bruvane"]},
          {"ID": "BOX_FR", "displayName": "Edition", "visible": true, "hideIfNotLocalized": true, "languages": ["French"], "adventures": ["Bruvane", "Talmor"]}
        ]})");
        // Ostravel: available everywhere (no list). Vosk: not in English yet.
        // Talmor: English, difficulty 3. Bruvane: French only and hidden elsewhere.
        WriteText(gd / "Ostravel/Ostravel.json", R"({"ID": "Ostravel", "number": 2, "difficulty": 0})");
        WriteText(gd / "Vosk/Vosk.json", R"({"ID": "Vosk", "number": 7, "difficulty": 2, "languages": ["French", "Dutch"]})");
        WriteText(gd / "Talmor/Talmor.json", R"({"ID": "Talmor", "number": 3, "difficulty": 3, "languages": ["French", "English"]})");
        WriteText(gd / "Bruvane/Bruvane.json",
                  R"({"ID": "Bruvane", "number": 8, "difficulty": 9, "hideIfNotLocalized": true, "languages": ["French"]})");
        WriteText(gd / "Locale/English/locale.json",
                  R"({"language": "English", "localizations": {"coming_soon": "Soon in English", "box_box_solo": "Winter Special"}})");
        WriteText(gd / "Locale/French/locale.json",
                  R"({"language": "French", "localizations": {"box_box_one": "Premier coffret", "box_box_solo": "Hiver"}})");
        engine::Prefs::SetString("locale", "English");
        kavrin::Adventure::AdventureName.clear();  // left by earlier tests of this program
        kavrin::Adventure::Config = nullptr;
    }

    // Starts the app and shows the boxes tab with a real press on it.
    BoxView* OpenBoxes() {
        StartApp();
        Run(2.1f);  // the first-launch highlight is over
        engine::GameObject* tab = engine::GameObject::Find("Tab_Boxes");
        EXPECT_NE(tab, nullptr);
        if (!tab || !input.Click(tab)) return nullptr;
        backend.Step();
        backend.Step();  // the view takes the catalogue a frame after it starts
        return kavrin::FindInActiveScene<BoxView>();
    }

    BoxItem* Box(BoxView* v, size_t i) { return v->boxItems().at(i).get(); }
    bool Touch(BoxView* v, size_t i) { return input.Click(Box(v, i)->button->gameObject()); }
    void Settle() { Run(1.6f); }
    // A finger drags the stack up to its end.
    void ScrollDown(BoxView* v) {
        engine::Vector2 c = engine::VirtualInput::ScreenCenter(v->scroll()->gameObject());
        input.Drag(1, c + engine::Vector2{0, -300}, c + engine::Vector2{0, 700}, 12);
        backend.Step();
    }
};

TEST_F(BoxViewTest, FillingRuleFollowsVisibilityLanguageAndSoonFlags) {
    kavrin::BoxCfg box;
    box.visible = true;
    struct Case { bool visible, hide; std::vector<std::string> langs, soon; bool shown, isSoon; };
    const Case cases[] = {
        {true, false, {}, {}, true, false},
        {false, false, {}, {}, false, false},
        {true, true, {"French"}, {}, false, false},
        {true, true, {"English"}, {}, true, false},
        {true, false, {"French"}, {"English"}, true, true},
    };
    for (const Case& c : cases) {
        box.visible = c.visible;
        box.hideIfNotLocalized = c.hide;
        box.languages = c.langs;
        box.soonLanguages = c.soon;
        EXPECT_EQ(BoxView::IsBoxShown(box, "English"), c.shown);
        EXPECT_EQ(BoxView::IsBoxSoon(box, "English"), c.isSoon);
    }

    BoxView* v = OpenBoxes();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->boxes().size(), 4u);
    EXPECT_EQ(v->boxes()[3].ID, "BOX_SOON");
    EXPECT_EQ(Box(v, 0)->title->text, "First Box") << "no text in the table: the catalogue's name";
    EXPECT_EQ(Box(v, 1)->title->text, "Winter Special") << "the table's name wins";
    EXPECT_EQ(Box(v, 2)->title->text, "BOX_EMPTY");  // no display name: the ID
    EXPECT_TRUE(Box(v, 3)->isSoon());
    EXPECT_FALSE(Box(v, 0)->isSoon());
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(Box(v, i)->trans->anchoredPosition.y, -420.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(v->scroll()->content->sizeDelta.y, 4 * 420.0f);
    EXPECT_EQ(v->tuto()->ID, "Tuto");

    // In French the French-only box joins, the soon box keeps its badge, and
    // the tutorial entry is retitled.
    settings()->SetLanguage("French", false);
    ASSERT_EQ(v->boxes().size(), 5u);
    EXPECT_EQ(v->boxes()[4].ID, "BOX_FR");
    EXPECT_TRUE(Box(v, 3)->isSoon());
    EXPECT_EQ(Box(v, 0)->title->text, "Premier coffret") << "box names follow the language";
    EXPECT_EQ(Box(v, 1)->title->text, "Hiver");
}

TEST_F(BoxViewTest, OpeningSkipsTheTutorialGrowsTheGridPushesBoxesAndGreysTheOthers) {
    BoxView* v = OpenBoxes();
    ASSERT_NE(v, nullptr);
    Run(0.5f);
    const float row = v->adventureDefaultHeight();
    ASSERT_GT(row, 0);

    ASSERT_TRUE(Touch(v, 0));
    EXPECT_TRUE(v->busy());
    EXPECT_EQ(v->boxIndex(), 0);
    // Ostravel, Vosk, Talmor (Tuto skipped, Bruvane hidden in English): one row.
    ASSERT_EQ(v->adventures().size(), 3u);
    EXPECT_EQ(v->adventures()[0]->ID, "Ostravel");
    EXPECT_FLOAT_EQ(v->adventureHeight(), row);
    const auto& items = v->adventureItems();
    ASSERT_EQ(items.size(), 3u);
    const float w = items[0]->trans->rect().width;
    for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(items[i]->trans->anchoredPosition.x, w * static_cast<float>(i));
    EXPECT_EQ(items[2]->title->text, "Talmor (en)");
    EXPECT_EQ(items[1]->coverName, "Vosk");
    // Difficulty pictures by level; a level without a picture shows none.
    EXPECT_EQ(items[2]->difficultyImage->sprite, v->difficultySprites[3]);
    EXPECT_TRUE(items[0]->difficultyImage->enabled());

    // A touch during the animation is ignored.
    ASSERT_TRUE(Touch(v, 1));
    EXPECT_EQ(v->boxIndex(), 0);
    Settle();
    EXPECT_FALSE(v->busy());
    EXPECT_TRUE(v->adventureView->gameObject()->activeSelf());
    EXPECT_NEAR(v->adventureView->sizeDelta.y, row, 0.01f);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_NEAR(Box(v, i)->trans->anchoredPosition.y, -420.0f * static_cast<float>(i) - row, 0.01f) << i;
    EXPECT_FLOAT_EQ(v->scroll()->content->sizeDelta.y, 4 * 420.0f + row);
    // The open box in colour; the others grey except the coming-soon one.
    EXPECT_FLOAT_EQ(Grey(Box(v, 0)->cover), 0);
    EXPECT_NEAR(Grey(Box(v, 1)->cover), 1, 1e-4);
    EXPECT_NEAR(Grey(Box(v, 2)->cover), 1, 1e-4);
    EXPECT_FLOAT_EQ(Grey(Box(v, 3)->cover), 0);
    // Vosk is not in English yet: grey cell; the others in colour.
    EXPECT_FLOAT_EQ(Grey(items[0]->cover), 0);
    EXPECT_FLOAT_EQ(Grey(items[1]->cover), 1);

    // Touching it again closes it and brings everything back.
    ASSERT_TRUE(Touch(v, 0));
    EXPECT_EQ(v->boxIndex(), -1);
    Settle();
    EXPECT_FALSE(v->busy());
    EXPECT_FALSE(v->adventureView->gameObject()->activeSelf());
    EXPECT_TRUE(v->adventureItems().empty());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(Box(v, i)->trans->anchoredPosition.y, -420.0f * static_cast<float>(i), 0.01f);
        EXPECT_NEAR(Grey(Box(v, i)->cover), 0, 1e-4);
    }
    EXPECT_FLOAT_EQ(v->scroll()->content->sizeDelta.y, 4 * 420.0f);
}

// Escape goes back one level at a time: the open box, then the tab.
TEST_F(BoxViewTest, KeyboardEscapeClosesTheOpenBoxThenGoesBackToTheAdventures) {
    BoxView* v = OpenBoxes();
    ASSERT_NE(v, nullptr);
    Run(0.5f);
    ASSERT_TRUE(Touch(v, 0));
    Settle();
    ASSERT_EQ(v->boxIndex(), 0);
    input.PressKey(engine::KeyCode::Escape);
    EXPECT_EQ(v->boxIndex(), -1);
    Settle();
    EXPECT_TRUE(v->isActiveAndEnabled());
    input.PressKey(engine::KeyCode::Escape);
    EXPECT_FALSE(v->isActiveAndEnabled()) << "back on the adventures tab";
    EXPECT_FALSE(engine::Application::quitRequested);
}

// After the window changed size, opening the last box still brings its
// adventures into the list's view: the view is measured at each opening.
TEST_F(BoxViewTest, AResizedWindowStillScrollsAnOpenedBoxIntoView) {
    BoxView* v = OpenBoxes();
    ASSERT_NE(v, nullptr);
    Run(0.5f);
    engine::Screen::width = 1080 / 2;
    engine::Screen::height = 1920 / 2;
    Run(0.5f);
    ASSERT_TRUE(Touch(v, 1));  // the second box: its grid opens below the list's end
    Settle();
    ASSERT_EQ(v->boxIndex(), 1);
    engine::Canvas::ForceUpdateCanvases();
    auto* view = v->scroll()->viewport ? v->scroll()->viewport.get()
                                       : dynamic_cast<engine::RectTransform*>(v->scroll()->transform());
    const engine::Rect list = view->worldRect(), grid = v->adventureView->worldRect();
    EXPECT_GE(grid.y, list.y - 2) << "the opened grid's bottom is inside the list";
    EXPECT_LE(grid.y + grid.height, list.y + list.height + 2);
}

TEST_F(BoxViewTest, SwitchingClosesTheOpenBoxFirstAndASingleAdventureSitsInTheMiddleOnBlack) {
    BoxView* v = OpenBoxes();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(Touch(v, 0));
    Settle();
    ASSERT_TRUE(Touch(v, 1));
    EXPECT_EQ(v->boxIndex(), 1);
    // While the first box closes its grid is still there, and touches wait.
    EXPECT_EQ(v->adventureItems().size(), 3u);
    Run(0.55f);
    EXPECT_TRUE(v->busy());
    Touch(v, 0);
    EXPECT_EQ(v->boxIndex(), 1);
    Settle();
    EXPECT_FALSE(v->busy());
    ASSERT_EQ(v->adventureItems().size(), 1u);
    AdventureItem* solo = v->adventureItems()[0].get();
    EXPECT_FLOAT_EQ(solo->trans->anchoredPosition.x, solo->trans->rect().width);
    auto* bg = v->adventureView->gameObject()->GetComponent<engine::Image>();
    EXPECT_EQ(bg->color, (engine::Color{0, 0, 0, 1}));
    // The grid opens right under the second box, which did not move.
    EXPECT_NEAR(Box(v, 1)->trans->anchoredPosition.y, -420, 0.01f);
    EXPECT_NEAR(v->adventureView->anchoredPosition.y, -840, 0.01f);
    EXPECT_NEAR(Box(v, 2)->trans->anchoredPosition.y, -840 - v->adventureHeight(), 0.01f);
    EXPECT_NEAR(Grey(Box(v, 0)->cover), 1, 1e-4);
    EXPECT_FLOAT_EQ(Grey(Box(v, 1)->cover), 0);
}

// The open box's arrow points up, every other one down; a box coming soon
// says so in words on a band that stays inside its cover.
TEST_F(BoxViewTest, TheOpenBoxPointsUpAndTheSoonBandSaysSoInsideItsCover) {
    BoxView* v = OpenBoxes();
    ASSERT_NE(v, nullptr);
    auto arrow = [&](size_t i) {
        engine::Transform* t = Box(v, i)->button->transform()->Find("Open");
        return t ? t->gameObject()->GetComponent<engine::Text>()->text : std::string("none");
    };
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(arrow(i), "\u25BC") << i;
    ASSERT_TRUE(Touch(v, 1));
    Settle();
    EXPECT_EQ(arrow(1), "\u25B2");
    EXPECT_EQ(arrow(0), "\u25BC");
    ASSERT_TRUE(Touch(v, 1));  // closed again
    Settle();
    EXPECT_EQ(arrow(1), "\u25BC");

    BoxItem* soon = Box(v, 3);
    ASSERT_TRUE(soon->isSoon());
    auto* words = soon->soon->GetComponentInChildren<engine::Text>();
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->text, "Coming soon");
    engine::Canvas::ForceUpdateCanvases();
    engine::Rect cover = soon->cover->rectTransform()->worldRect(), band = soon->soon->rectTransform()->worldRect();
    EXPECT_GE(band.xMin(), cover.xMin() - 0.5f);
    EXPECT_LE(band.xMax(), cover.xMax() + 0.5f);
    EXPECT_GE(band.yMin(), cover.yMin() - 0.5f);
    EXPECT_LE(band.yMax(), cover.yMax() + 0.5f);
}

TEST_F(BoxViewTest, EmptyBoxIgnoresTouchesAndTheLastBoxAddsItsShadowToTheGridOnly) {
    BoxView* v = OpenBoxes();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(Touch(v, 2));
    EXPECT_EQ(v->boxIndex(), -1);
    EXPECT_FALSE(v->busy());

    // The soon box is last in English: its grid gets the shadow, the content not.
    ScrollDown(v);
    ASSERT_TRUE(Touch(v, 3));
    Settle();
    const float row = v->adventureDefaultHeight();
    EXPECT_FLOAT_EQ(v->adventureHeight(), row + v->shadowHeight);
    EXPECT_FLOAT_EQ(v->scroll()->content->sizeDelta.y, 4 * 420.0f + row);
    // The stack scrolled so that the whole grid shows above the viewport's bottom.
    engine::Vector3 view[4], grid[4];
    v->scroll()->viewport->GetWorldCorners(view);
    v->adventureView->GetWorldCorners(grid);
    EXPECT_GE(grid[0].y, view[0].y - 1);
    // A coming-soon box neither dims nor is dimmed, and all its cells are grey.
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(Grey(Box(v, i)->cover), 1, 1e-4);
    ASSERT_EQ(v->adventureItems().size(), 2u);
    for (auto& item : v->adventureItems()) EXPECT_FLOAT_EQ(Grey(item->cover), 1);
}

TEST_F(BoxViewTest, GreyCellsAnswerComingSoonPlayableCellsAndTheTutorialLaunch) {
    BoxView* v = OpenBoxes();
    ASSERT_NE(v, nullptr);
    ScrollDown(v);
    ASSERT_TRUE(Touch(v, 3));
    Settle();
    // In a coming-soon box even an English adventure is not playable yet.
    ASSERT_TRUE(input.Click(v->adventureItems()[0]->playButton->gameObject()));
    auto* alert = kavrin::FindInActiveScene<kavrin::AlertDialog>();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isShown());
    EXPECT_EQ(alert->message(), "Soon in English");
    alert->OnQuit();
    EXPECT_EQ(kavrin::Adventure::AdventureName, "");

    v->Reset();
    ASSERT_TRUE(Touch(v, 0));
    Settle();
    ASSERT_TRUE(input.Click(v->adventureItems()[1]->playButton->gameObject()));  // Vosk: not in English
    EXPECT_TRUE(alert->isShown());
    alert->OnQuit();
    EXPECT_EQ(activeScene(), "Menu");

    ASSERT_TRUE(input.Click(v->adventureItems()[2]->playButton->gameObject()));  // Talmor
    EXPECT_FALSE(alert->isShown());
    EXPECT_EQ(kavrin::Adventure::AdventureName, "Talmor");
    ASSERT_NE(kavrin::Adventure::Config, nullptr);
    EXPECT_EQ(kavrin::Adventure::Config->difficulty, 3);
    // A second choice during the fade changes nothing.
    v->TutoSelected();
    EXPECT_EQ(kavrin::Adventure::AdventureName, "Talmor");
    if (engine::SceneManager::HasScene("Adventure")) {
        ASSERT_TRUE(backend.RunUntil([this] { return activeScene() == "Adventure"; }, 1.5f));
    }
}

TEST_F(BoxViewTest, TutorialEntryIsTitledAndLaunchesTheTutorial) {
    BoxView* v = OpenBoxes();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->tutoTitle->text, "Tuto (en)");
    engine::GameObject* entry = v->tutoTitle->transform()->parent()->gameObject();
    ASSERT_TRUE(input.Click(entry));
    EXPECT_EQ(kavrin::Adventure::AdventureName, "Tuto");
}

TEST_F(BoxViewTest, MissingCoversAndBrokenFilesNeverStopTheGrid) {
    const auto gd = content / "GameData";
    WriteText(gd / "Kavrin.json", R"({"boxes": [{"ID": "B", "visible": true, "adventures": ["Nowhere", "Broken", "Ostravel", "Unparsed", "Backwards", "Newcomer"]}]})");
    WriteText(gd / "Broken/Broken.json", R"({"ID": "Broken", "hiddenObjectMode": "Sometimes"})");
    WriteText(gd / "Unparsed/Unparsed.json", R"({"ID": "Unparsed",)");
    WriteText(gd / "Backwards/Backwards.json", R"({"ID": "Backwards", "maxTime": -60})");
    WriteText(gd / "Newcomer/Newcomer.json", R"({"ID": "Newcomer"})");
    BoxView* v = OpenBoxes();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(Touch(v, 0));
    Settle();
    // The missing and the broken adventures are left out; the newcomer has
    // no cover anywhere: a black tile, named after its folder.
    ASSERT_EQ(v->adventures().size(), 2u);
    AdventureItem* item = v->adventureItems()[1].get();
    EXPECT_EQ(item->coverName, "Newcomer");
    EXPECT_EQ(item->title->text, "Newcomer");
    EXPECT_EQ(item->cover->sprite, nullptr);
    EXPECT_EQ(item->cover->color, (engine::Color{0, 0, 0, 1}));
    // A cover in the content folder replaces the built-in one.
    WritePng(content / "Covers/Newcomer.jpg", 64, 48);
    v->StartCoroutine(v->coLoadCovers());
    Run(0.2f);
    ASSERT_NE(item->cover->sprite, nullptr);
    EXPECT_EQ(item->cover->sprite->size(), (engine::Vector2{64, 48}));
}

}  // namespace

namespace {

// One rule for both tabs: an adventure is played only in a language it
// lists; elsewhere it is grey and answers "coming soon" in the list of
// adventures as in the boxes, or is not shown at all when it asks so.
TEST_F(BoxViewTest, BothTabsOfferAnAdventureByTheSameRule) {
    struct Case {
        const char* locale;
        const char* adventure;
        kavrin::AdventureOffer offer;
    };
    using Offer = kavrin::AdventureOffer;
    const Case cases[] = {
        {"English", "Ostravel", Offer::Playable}, {"English", "Vosk", Offer::Soon},   {"English", "Talmor", Offer::Playable},
        {"English", "Bruvane", Offer::Hidden},    {"French", "Vosk", Offer::Playable}, {"French", "Bruvane", Offer::Playable},
        {"German", "Talmor", Offer::Soon},        {"German", "Ostravel", Offer::Playable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.adventure);
        Restart();
        engine::Prefs::SetString("locale", c.locale);
        BoxView* v = OpenBoxes();
        ASSERT_NE(v, nullptr);
        // The adventures tab.
        kavrin::Menu* m = menu();
        const kavrin::Menu::AdventureButton* entry = nullptr;
        for (const auto& e : m->adventures)
            if (e.adventureID == c.adventure) entry = &e;
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->cfg, nullptr);
        EXPECT_EQ(kavrin::OfferOf(*entry->cfg, c.locale), c.offer);
        EXPECT_EQ(entry->button->gameObject()->activeSelf(), c.offer != Offer::Hidden);
        auto* cover = entry->button->transform()->Find("Cover");
        ASSERT_NE(cover, nullptr);
        EXPECT_EQ(Grey(cover->gameObject()->GetComponent<engine::Image>()) == 1, c.offer == Offer::Soon);
        // The boxes tab: the first box holds every adventure.
        ASSERT_TRUE(Touch(v, 0));
        Settle();
        AdventureItem* cell = nullptr;
        for (const auto& item : v->adventureItems())
            if (item && item->coverName == c.adventure) cell = item.get();
        ASSERT_EQ(cell != nullptr, c.offer != Offer::Hidden);
        if (!cell) continue;
        EXPECT_EQ(Grey(cell->cover.get()) == 1, c.offer == Offer::Soon);
        if (c.offer != Offer::Soon) continue;
        // Both answer the same words.
        auto* alert = kavrin::FindInActiveScene<kavrin::AlertDialog>();
        ASSERT_NE(alert, nullptr);
        ASSERT_TRUE(input.Click(cell->playButton->gameObject()));
        ASSERT_TRUE(alert->isShown());
        const std::string fromBox = alert->message();
        alert->OnQuit();
        m->AdventureSelected();  // nothing selected: nothing happens
        engine::EventSystem::SetSelected(entry->button->gameObject());
        m->AdventureSelected();
        ASSERT_TRUE(alert->isShown());
        EXPECT_EQ(alert->message(), fromBox);
        alert->OnQuit();
        EXPECT_EQ(kavrin::Adventure::AdventureName, "") << "a grey adventure is not started";
    }
}

}  // namespace
