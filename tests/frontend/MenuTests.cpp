// The menu: start-up, catalogue and titles, pictures, music, highlight,
// choosing an adventure, the back key and the file utilities.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "FrontFixture.h"
#include "content/AdventureCfg.h"
#include "content/KavrinCfg.h"
#include "localization/LocalizationManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/json/JsonNode.h"
#include "engine/render/BuiltinImageCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "frontend/Menu.h"
#include "frontend/SceneFader.h"
#include "frontend/Settings.h"
#include "game/Adventure.h"
#include "scenes/frontend/MenuMixer.h"

using namespace fronttest;
using kavrin::Menu;

namespace {

namespace fs = std::filesystem;

class MenuTest : public FrontTest {};

float MusicGain() { return kavrin::scenes::MenuMixer::MusicGroup()->EffectiveGain(); }

engine::Vector2 SizeOf(engine::Image* img) { return img->rectTransform()->sizeDelta; }

TEST_F(MenuTest, FirstMenuBlinksTheTutorialOnceLaterMenusFadeInAndNeverBlinkAgain) {
    Menu* menu = StartApp();
    ASSERT_TRUE(menu && menu->tutoHighlight);
    EXPECT_EQ(engine::Prefs::GetInt("tuto_highlighted", 0), 1);
    float peak = 0;
    for (int i = 0; i < 130; ++i) {
        backend.Step();
        peak = std::max(peak, menu->tutoHighlight->alpha);
    }
    EXPECT_GT(peak, 0.9f);
    EXPECT_NEAR(menu->tutoHighlight->alpha, 0, 0.01f);

    // Back from an adventure, with the installation flag reset meanwhile:
    // the same process still does not blink again, and the menu fades in.
    engine::Prefs::SetInt("tuto_highlighted", 0);
    kavrin::SceneFader::LoadScene("Menu", 1);
    // The old menu is gone (its handle reads null; the new one may reuse its address).
    const engine::Ref<Menu> old(menu);
    ASSERT_TRUE(backend.RunUntil([&] { return this->menu() && !old; }, 2));
    backend.Step();
    menu = this->menu();
    EXPECT_TRUE(kavrin::SceneFader::instance()->gameObject()->activeSelf());
    Run(0.5f);
    float cover = kavrin::SceneFader::instance()->group->alpha;
    EXPECT_GT(cover, 0.2f);
    EXPECT_LT(cover, 0.8f);
    peak = 0;
    for (int i = 0; i < 130; ++i) {
        backend.Step();
        peak = std::max(peak, menu->tutoHighlight->alpha);
    }
    EXPECT_EQ(peak, 0);
    EXPECT_EQ(engine::Prefs::GetInt("tuto_highlighted", 0), 0);
    EXPECT_FALSE(kavrin::SceneFader::instance()->gameObject()->activeSelf());
}

TEST_F(MenuTest, CanvasScalesByHeightFromTheReferenceAspectOnwards) {
    struct Case { int w, h; float match; };
    // Reference 1080x1920 (9:16): equal and wider screens scale by the height.
    for (Case c : {Case{720, 1280, 1}, Case{1080, 1920, 1}, Case{1200, 1600, 1}, Case{1080, 2400, 0}, Case{1079, 1920, 0}}) {
        Restart();
        engine::Screen::width = c.w;
        engine::Screen::height = c.h;
        Menu* menu = StartApp();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, c.match) << c.w << "x" << c.h;
    }
}

// Upright or wide, every tab's view stands in one column of one width; on a
// wide screen the title takes the left part instead of sitting above; and a
// title without its subtitle moves into the subtitle's room.
TEST_F(MenuTest, EveryTabSharesOneColumnAndAWideScreenPutsTheTitleBeside) {
    struct Case { int w, h; const char* locale; bool beside; };
    for (Case c : {Case{1080, 1920, "English", false}, Case{1280, 800, "English", true}, Case{540, 960, "German", false}}) {
        Restart();
        engine::Screen::width = c.w;
        engine::Screen::height = c.h;
        engine::Prefs::SetString("locale", c.locale);
        Menu* menu = StartApp();
        ASSERT_NE(menu, nullptr);
        engine::Canvas::ForceUpdateCanvases();
        engine::Transform* root = menu->transform();
        std::vector<engine::Rect> views;
        for (const char* name : {"Adventures", "Boxes", "HowToPlay", "Tabs"})
            views.push_back(dynamic_cast<engine::RectTransform*>(root->Find(name))->worldRect());
        for (const engine::Rect& v : views) {
            EXPECT_NEAR(v.width, views[0].width, 0.5f) << c.w << "x" << c.h;
            EXPECT_NEAR(v.x, views[0].x, 0.5f) << c.w << "x" << c.h << " view " << (&v - views.data());
        }
        engine::Rect title = menu->titleImg->rectTransform()->worldRect();
        const engine::Rect& tabs = views[3];
        if (c.beside) {
            EXPECT_LT(title.xMax(), tabs.xMin()) << "the title stands left of the column";
            EXPECT_LT(views[0].width, 0.5f * static_cast<float>(c.w)) << "no row stretched across the screen";
        } else {
            EXPECT_GT(title.yMin(), tabs.yMax()) << "the title stands above the tabs";
        }
        if (!menu->subtitleImg->enabled()) {
            // Its band is the title's now: less than a subtitle's height of air above the tabs.
            EXPECT_LT(title.yMin() - tabs.yMax(), 100 * menu->GetComponent<engine::Canvas>()->scaleFactor);
        }
    }
}

TEST_F(MenuTest, MusicPlaysSilencedWhenSwitchedOffAndFadesInWhenSwitchedOn) {
    engine::Prefs::SetInt("music", 0);
    Menu* menu = StartApp();
    ASSERT_TRUE(menu->audio() && menu->audio()->clip);
    EXPECT_TRUE(menu->audio()->isPlaying());
    EXPECT_FLOAT_EQ(MusicGain(), 0);

    kavrin::Settings* s = settings();
    s->OnButtonSettings();
    backend.Step();
    // The old switch's off is the music slider at 0; a press at its right end is full volume.
    ASSERT_FLOAT_EQ(s->sliderMusic->value(), 0);
    engine::Canvas::ForceUpdateCanvases();
    const engine::Rect track = dynamic_cast<engine::RectTransform*>(s->sliderMusic->transform())->worldRect();
    input.ClickAt({track.xMax() - 2, track.y + track.height / 2});
    EXPECT_FLOAT_EQ(s->sliderMusic->value(), 100);
    EXPECT_EQ(engine::Prefs::GetInt("volume_music", 0), 100);
    EXPECT_EQ(engine::Prefs::GetInt("music", 0), 1);
    Run(0.25f);
    EXPECT_GT(MusicGain(), 0.1f);
    EXPECT_LT(MusicGain(), 0.9f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(MusicGain(), 1);
}

TEST_F(MenuTest, TitlePicturesFollowTheLocaleWithTheEnglishFallback) {
    struct Case { const char* locale; engine::Vector2 title; bool subtitle; engine::Vector2 sub; };
    const Case cases[] = {
        {"English", {800, 240}, true, {700, 100}},
        {"French", {810, 250}, true, {710, 110}},
        {"German", {820, 260}, false, {}},          // its own title, no subtitle of its own
        {"Dutch", {800, 240}, true, {700, 100}},    // no pictures: both English ones
    };
    for (const Case& c : cases) {
        Restart();
        engine::Prefs::SetString("locale", c.locale);
        Menu* menu = StartApp();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->titleImg->sprite, nullptr) << c.locale;
        EXPECT_EQ(SizeOf(menu->titleImg), c.title) << c.locale;
        EXPECT_EQ(menu->subtitleImg->sprite != nullptr, c.subtitle) << c.locale;
        EXPECT_EQ(menu->subtitleImg->enabled(), c.subtitle) << c.locale;
        if (c.subtitle) {
            EXPECT_EQ(SizeOf(menu->subtitleImg), c.sub) << c.locale;
        }
    }
}

// The headless codec, counting what it is asked to decode.
class CountingCodec : public engine::BuiltinImageCodec {
public:
    explicit CountingCodec(int& n) : _n(n) {}
    bool Decode(const std::vector<uint8_t>& bytes, engine::DecodedImage& out) override {
        ++_n;
        return BuiltinImageCodec::Decode(bytes, out);
    }
private:
    int& _n;
};

TEST_F(MenuTest, StartingTheMenuDecodesNoPictureUntilOneIsDrawnOrRead) {
    int decoded = 0;
    engine::ImageCodec::SetCurrent(std::make_unique<CountingCodec>(decoded));
    Menu* menu = StartApp();
    ASSERT_NE(menu, nullptr);
    Run(0.5f);
    ASSERT_NE(menu->titleImg->sprite, nullptr);
    EXPECT_EQ(SizeOf(menu->titleImg), (engine::Vector2{800, 240})) << "sizes come from the headers";
    EXPECT_EQ(decoded, 0) << "nothing draws here, so nothing is decoded";
    menu->titleImg->sprite->texture->GetPixel(0, 0);
    EXPECT_EQ(decoded, 1);
    engine::ImageCodec::SetCurrent(nullptr);
}

TEST_F(MenuTest, AdventuresGetTheirConfigurationAndLocalizedTitleAndABrokenFileIsLeftOut) {
    // A reminder mode that does not exist ends the binding of that file; a
    // file that does not parse and a countdown the game refuses are left out too.
    WriteText(content / "GameData/Vosk/Vosk.json", R"({"ID": "Vosk", "hiddenObjectMode": "Sometimes"})");
    WriteText(content / "GameData/Ostravel/Ostravel.json", R"({"ID": "Ostravel", "maxTime": )");
    WriteText(content / "GameData/Bruvane/Bruvane.json", R"({"ID": "Bruvane", "maxTime": 2147483648})");
    const std::vector<std::string> broken = {"Vosk", "Ostravel", "Bruvane"};
    WriteText(content / "GameData/Talmor/Locale/English/locale.json", R"({"language": "English"})");
    // A file that names no ID: the folder is the adventure (as in the boxes).
    WriteText(content / "GameData/Talmor/Talmor.json", R"({"number": 4, "maxTime": 1800})");
    engine::LogCapture log;
    Menu* menu = StartApp();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->adventures.size(), 5u);
    EXPECT_EQ(menu->config()->boxes.size(), 1u);
    for (auto& entry : menu->adventures) {
        SCOPED_TRACE(entry.adventureID);
        if (std::find(broken.begin(), broken.end(), entry.adventureID) != broken.end()) {
            EXPECT_EQ(entry.cfg, nullptr);
            EXPECT_FALSE(entry.button->gameObject()->activeSelf());
            continue;
        }
        ASSERT_NE(entry.cfg, nullptr);
        EXPECT_EQ(entry.cfg->ID, entry.adventureID);
        EXPECT_EQ(entry.cfg->maxTime, 1800);
        EXPECT_TRUE(entry.button->gameObject()->activeSelf());
        // A table without a title shows the folder name rather than nothing.
        EXPECT_EQ(entry.titleText->text, entry.adventureID == "Talmor" ? "Talmor" : entry.adventureID + " (en)");
    }
    EXPECT_FALSE(menu->noAdventuresText->gameObject()->activeSelf()) << "two adventures are offered";
    EXPECT_TRUE(log.Contains((content / "GameData/Vosk/Vosk.json").string() + ": it does not bind: Requested value 'Sometimes'"));
    EXPECT_TRUE(log.Contains((content / "GameData/Bruvane/Bruvane.json").string() +
                             ": \"maxTime\" is 2147483648 s: the countdown must start between 1 s and 24 h"));

    // A language change retitles everything.
    settings()->SetLanguage("French", false);
    EXPECT_EQ(menu->adventures[0].titleText->text, "Tuto (fr)");
    EXPECT_EQ(SizeOf(menu->titleImg), (engine::Vector2{810, 250}));
}

// A program that finds no content (started from a build that does not know
// its source tree, a wrong --content) says so where the cards would be,
// naming the folder it read, rather than showing an empty list.
TEST_F(MenuTest, NoContentIsSaidWhereTheAdventuresWouldBe) {
    fs::remove_all(content / "GameData");
    engine::LogCapture log;
    Menu* menu = StartApp();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->noAdventuresText);
    EXPECT_TRUE(menu->noAdventuresText->gameObject()->activeInHierarchy());
    EXPECT_EQ(menu->noAdventuresText->text, "No adventure could be read from " + content.string() + ".");
    for (auto& entry : menu->adventures) EXPECT_FALSE(entry.button->gameObject()->activeSelf()) << entry.adventureID;
    EXPECT_TRUE(log.Contains("No adventure could be read from " + (content / "GameData/").string()));
}

TEST_F(MenuTest, AHugeContentFileAndAPictureClaimingTooManyPixelsAreRefusedUnread) {
    // 200 MB of content (sparse: the size is what is refused) and a small
    // picture whose header claims 20000 x 20000 pixels.
    const fs::path big = content / "GameData/Talmor/Talmor.json";
    fs::resize_file(big, 200u * 1024 * 1024);
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x06\0\0\0", 29);
    WriteText(content / "GameData/Locale/English/Title.png", png + std::string(4096, 'x'));
    engine::LogCapture log;
    Menu* menu = StartApp();
    ASSERT_NE(menu, nullptr);
    // (The menu's reader repeats the loader's line; titles load at each language refresh.)
    EXPECT_GE(log.Count(big.string() + "': it is 209715200 bytes, above the limit of 4194304 bytes"), 1);
    EXPECT_GE(log.Count("Title.png': it claims 20000 x 20000 pixels, above the limit of 8192 pixels a side"), 1);
    EXPECT_FALSE(menu->titleImg->enabled()) << "no picture rather than a broken one";
    for (auto& entry : menu->adventures) {
        SCOPED_TRACE(entry.adventureID);
        if (entry.adventureID == "Talmor") {
            EXPECT_EQ(entry.cfg, nullptr) << "an adventure that cannot be read is not offered";
            continue;
        }
        ASSERT_NE(entry.cfg, nullptr);
        EXPECT_EQ(entry.cfg->maxTime, 1800);
    }
}

TEST_F(MenuTest, AGlobalTableOfTheWrongShapeIsReportedAndTheMenuStartsOnItsOwnTexts) {
    // Its texts given as an array: the binder cannot make a dictionary of it.
    WriteText(content / "GameData/Locale/English/locale.json", R"({"language": "English", "localizations": ["music"]})");
    engine::LogCapture log;
    Menu* menu = StartApp();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(log.Contains("String table of the wrong shape, nothing added"));
    EXPECT_FALSE(Nolvarine::LocalizationManager::instance()["ui_music"].has_value());
    // The rest of the start went on: every adventure is offered.
    for (auto& entry : menu->adventures) EXPECT_NE(entry.cfg, nullptr) << entry.adventureID;
}

TEST_F(MenuTest, ChoosingAnAdventureHandsItOverAndFadesToTheGameScreen) {
    Menu* menu = StartApp();
    ASSERT_NE(menu, nullptr);
    Run(2.1f);  // let the highlight finish
    ASSERT_TRUE(input.Click(menu->adventures[1].button->gameObject()));
    EXPECT_EQ(kavrin::Adventure::AdventureName, "Ostravel");
    EXPECT_EQ(kavrin::Adventure::Config, menu->adventures[1].cfg);
    input.Click(menu->adventures[2].button->gameObject());  // a second tap changes nothing
    EXPECT_EQ(kavrin::Adventure::AdventureName, "Ostravel");
    ASSERT_NE(kavrin::SceneFader::instance(), nullptr);
    Run(0.55f);
    EXPECT_FLOAT_EQ(MusicGain(), 0);  // the music is gone after half a second
    EXPECT_LT(kavrin::SceneFader::instance()->group->alpha, 1);
    EXPECT_EQ(activeScene(), "Menu");
    if (engine::SceneManager::HasScene("Adventure")) {
        ASSERT_TRUE(backend.RunUntil([this] { return activeScene() == "Adventure"; }, 1));
    }
}

TEST_F(MenuTest, BackKeyQuits) {
    StartApp();
    EXPECT_FALSE(engine::Application::quitRequested);
    input.PressKey(engine::KeyCode::Escape);
    EXPECT_TRUE(engine::Application::quitRequested);
}

TEST_F(MenuTest, FileUtilitiesReadInsideTheContentFolderOnly) {
    Menu* menu = StartApp();
    engine::LogCapture log;
    auto doc = Menu::LoadJSON(content.string() + "/GameData/Kavrin.json");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Find("boxes")->Count(), 1);
    EXPECT_EQ(Menu::LoadJSON("file://" + content.string() + "/GameData/None.json"), nullptr);
    EXPECT_EQ(Menu::LoadJSON("/etc/hostname"), nullptr);
    EXPECT_EQ(Menu::LoadImage(content.string() + "/GameData/Kavrin.json"), nullptr);  // not a picture
    // One line per failed read, naming what was asked for.
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_TRUE(log.Contains("None.json"));
    EXPECT_TRUE(log.Contains("/etc/hostname"));

    std::shared_ptr<kavrin::FileRequest> sync, async;
    menu->LoadFile(content.string() + "/GameData/Kavrin.json", false, sync);
    menu->LoadFile(content.string() + "/GameData/Kavrin.json", true, async);
    EXPECT_TRUE(sync->isDone());
    EXPECT_FALSE(async->isDone());
    backend.Step();
    EXPECT_TRUE(async->isDone());
    EXPECT_EQ(async->text(), sync->text());
    EXPECT_TRUE(async->error().empty());
}

}  // namespace
