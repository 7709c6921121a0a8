// The app under a real window. First the program itself, started as players
// start it, photographed on its menu and on a game screen; then the same
// scenes in this process on the real window backend, driven by window mouse
// events from the splash through the menu into an adventure, out of it by
// its quit button, and back to the menu, with the screen read back at every
// stage.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/Menu.h"
#include "frontend/SceneFader.h"
#include "frontend/SceneQuery.h"
#include "frontend/Settings.h"
#include "game/Adventure.h"
#include "game/ChoiceDialog.h"
#include "localization/LocaleGlobals.h"
#include "localization/LocalizationManager.h"
#include "platform/Platform.h"
#include "scenes/Registry.h"

namespace fs = std::filesystem;

namespace {

constexpr int kW = 540, kH = 960;

std::string Repo() {
    const char* s = std::getenv("KAVRIN_SOURCE_DIR");
    return s ? s : ".";
}

// Without a display the offscreen driver renders the same pictures.
void ChooseVideoDriver() {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

// An RGBA picture, rows top-down.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    const uint8_t* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
    // Share of pixels in a band of rows (fractions of the height) that pass `test`.
    double Share(double top, double bottom, const std::function<bool(const uint8_t*)>& test) const {
        long hit = 0, all = 0;
        for (int y = static_cast<int>(top * h); y < static_cast<int>(bottom * h); ++y)
            for (int x = 0; x < w; ++x, ++all) hit += test(at(x, y)) ? 1 : 0;
        return all ? static_cast<double>(hit) / all : 0;
    }
    // Mean absolute difference per channel against another picture of the same size.
    double Difference(const Picture& o) const {
        if (o.w != w || o.h != h) return 255;
        double sum = 0;
        for (size_t i = 0; i < px.size(); ++i) sum += std::abs(int(px[i]) - int(o.px[i]));
        return sum / px.size();
    }
};

bool Amber(const uint8_t* p) { return p[0] > 180 && p[1] > 100 && p[1] < 210 && p[2] < 130 && p[0] > p[2] + 80; }
bool DarkWarm(const uint8_t* p) { return p[0] < 90 && p[0] >= p[2] && p[1] < 80; }

Picture LoadPng(const std::string& file) {
    Picture pic;
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return pic;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return pic;
    pic.w = rgba->w;
    pic.h = rgba->h;
    pic.px.resize(static_cast<size_t>(pic.w) * pic.h * 4);
    for (int y = 0; y < pic.h; ++y)
        std::memcpy(&pic.px[static_cast<size_t>(y) * pic.w * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(pic.w) * 4);
    SDL_FreeSurface(rgba);
    return pic;
}

// The menu as players see it: the amber title at the top, the dark warm
// cards below it.
void ExpectMenuLook(const Picture& p, const std::string& what) {
    ASSERT_GT(p.w, 0) << what;
    EXPECT_GT(p.Share(0.05, 0.20, Amber), 0.03) << what << ": the title is missing";
    EXPECT_GT(p.Share(0.35, 0.95, DarkWarm), 0.4) << what << ": the adventure cards are missing";
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ChooseVideoDriver();
        tmp = fs::temp_directory_path() / ("kavrin-app-" + std::to_string(::getpid()));
        fs::remove_all(tmp);
        fs::create_directories(tmp);
    }
    void TearDown() override { fs::remove_all(tmp); }

    // Runs the program with these options; its screenshot, or an empty picture.
    Picture RunProgram(const std::string& options, const std::string& shot) {
        std::string cmd = std::string("'") + KAVRIN_PROGRAM + "' --mute --size " + std::to_string(kW) + "x" +
                          std::to_string(kH) + " --data '" + (tmp / "data").string() + "' --screenshot '" +
                          (tmp / shot).string() + "' " + options + " > '" + (tmp / (shot + ".log")).string() + "' 2>&1";
        int rc = std::system(cmd.c_str());
        EXPECT_EQ(rc, 0) << cmd;
        return LoadPng((tmp / shot).string());
    }
    // The same from another working folder, with `program` in place of the built one.
    Picture RunProgramIn(const fs::path& program, const fs::path& folder, const std::string& shot, std::string& log) {
        const fs::path logFile = tmp / (shot + ".log");
        std::string cmd = "cd '" + folder.string() + "' && '" + program.string() + "' --mute --size " + std::to_string(kW) +
                          "x" + std::to_string(kH) + " --data '" + (tmp / "data").string() + "' --screenshot '" +
                          (tmp / shot).string() + "' > '" + logFile.string() + "' 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(logFile);
        log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return LoadPng((tmp / shot).string());
    }
    fs::path tmp;
};

// The program in a folder of its own, as a build made outside the source
// tree holds it (a hard link, so the program believes it lives there).
fs::path PlaceProgram(const fs::path& buildTop) {
    const fs::path program = buildTop / "src/app/kavrin";
    fs::create_directories(program.parent_path());
    std::error_code ec;
    fs::create_hard_link(KAVRIN_PROGRAM, program, ec);
    if (ec) fs::copy_file(KAVRIN_PROGRAM, program);
    return program;
}

// On a laptop's 1280x800 window the countdown stands on the left half, its
// digits at least 140 px high (readable across a table; the old column drew
// them about 90 px high).
TEST_F(AppTest, TheCountdownOfALaptopWindowReadsAcrossATable) {
    const std::string shot = (tmp / "wide.png").string();
    std::string cmd = std::string("'") + KAVRIN_PROGRAM + "' --mute --size 1280x800 --data '" + (tmp / "data").string() +
                      "' --screenshot '" + shot + "' --scene Adventure --adventure Tuto > '" + shot + ".log' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    Picture p = LoadPng(shot);
    ASSERT_EQ(p.w, 1280);
    // The cream digits (the countdown's colour), below the top bar and above the play button.
    auto cream = [](const uint8_t* px) { return px[0] > 225 && px[1] > 212 && px[2] > 185 && px[2] < 235; };
    int top = -1, bottom = -1, left = p.w;
    for (int y = 100; y < 460; ++y) {
        int n = 0;
        for (int x = 0; x < p.w / 2 + 40; ++x)
            if (cream(p.at(x, y))) {
                ++n;
                left = std::min(left, x);
            }
        if (n > 6) {
            if (top < 0) top = y;
            bottom = y;
        }
    }
    ASSERT_GE(top, 0) << "no countdown drawn: " << shot;
    EXPECT_GE(bottom - top + 1, 140) << "digits from row " << top << " to " << bottom << ": " << shot;
    EXPECT_LT(left, 200) << "the countdown stands on the left half";
}

// The very first run takes the desktop's text scale; a later run keeps
// what the players chose since.
TEST_F(AppTest, TheFirstRunFollowsTheDesktopsTextScale) {
    auto prefs = [this] {
        std::ifstream in(tmp / "data" / "prefs.json");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    setenv("GDK_DPI_SCALE", "1.5", 1);
    RunProgram("", "first.png");
    EXPECT_NE(prefs().find("\"text_scale\": 160"), std::string::npos) << prefs();
    setenv("GDK_DPI_SCALE", "1.25", 1);
    RunProgram("", "second.png");
    EXPECT_NE(prefs().find("\"text_scale\": 160"), std::string::npos) << "a stored size stands: " << prefs();
    fs::remove_all(tmp / "data");
    RunProgram("", "third.png");
    EXPECT_NE(prefs().find("\"text_scale\": 130"), std::string::npos) << prefs();
    unsetenv("GDK_DPI_SCALE");
}

TEST_F(AppTest, TheProgramOpensOnTheMenuAndOnAGameScreen) {
    Picture menu = RunProgram("", "menu.png");
    ExpectMenuLook(menu, "program start");
    // The desktop has no permission to ask: no splash frame before the menu.
    std::ifstream logFile(tmp / "menu.png.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("Opening scene Menu"), std::string::npos) << log;
    EXPECT_EQ(log.find("scene Splash"), std::string::npos) << log;
    EXPECT_NE(log.find("StreamingAssetsPath = "), std::string::npos) << log;
    Picture game = RunProgram("--scene Adventure --adventure Tuto", "game.png");
    ASSERT_GT(game.w, 0);
    EXPECT_GT(game.Difference(menu), 12) << "the game screen looks like the menu";
}

// Started from anywhere: from another working folder, and from a build made
// outside the source tree (it names its source tree at its top), the menu
// shows the adventures; a program that finds no data says so on screen.
TEST_F(AppTest, TheProgramFindsItsDataFromAnyFolderAndSaysSoWhenThereIsNone) {
    const fs::path elsewhere = tmp / "elsewhere";
    fs::create_directories(elsewhere);
    std::string log;
    ExpectMenuLook(RunProgramIn(KAVRIN_PROGRAM, elsewhere, "cwd.png", log), "started from another folder");
    EXPECT_EQ(log.find("No adventure could be read"), std::string::npos) << log;

    const char* bin = std::getenv("KAVRIN_BINARY_DIR");
    ASSERT_TRUE(bin);
    const fs::path outside = tmp / "build-outside";
    const fs::path program = PlaceProgram(outside);
    fs::copy_file(fs::path(bin) / "kavrin-source-tree", outside / "kavrin-source-tree");
    ExpectMenuLook(RunProgramIn(program, elsewhere, "outside.png", log), "a build outside the source tree");
    EXPECT_EQ(log.find("No adventure could be read"), std::string::npos) << log;

    const fs::path lost = PlaceProgram(tmp / "build-lost");
    Picture none = RunProgramIn(lost, elsewhere, "none.png", log);
    ASSERT_GT(none.w, 0);
    EXPECT_NE(log.find("No adventure could be read from " + (elsewhere / "assets/content").string()), std::string::npos)
        << log;
    // No title picture, and the words in the middle where the cards would be.
    EXPECT_LT(none.Share(0.05, 0.20, Amber), 0.005);
    auto cream = [](const uint8_t* p) { return p[0] > 200 && p[1] > 190 && p[2] > 160; };
    EXPECT_GT(none.Share(0.40, 0.75, cream), 0.002) << "nothing written where the adventures would be";
}

// ---- the round trip on the window backend ------------------------------

class RoundTrip : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        engine::Engine::Get().Reset();
        engine::AudioMixer::ClearRegistry();
        engine::Application::contentPath = Repo() + "/assets/content";
        engine::Resources::SetRoot(Repo() + "/assets/resources");
        engine::Application::persistentDataPath = tmp.string();
        engine::Prefs::OpenInMemory();
        engine::Prefs::DeleteAll();
        kavrin::Menu::_firstLaunch = true;
        Nolvarine::LocalizationManager::Destroy();
        Nolvarine::LocaleGlobals::ResetCachedLocale();
        kavrin::platform::Platform::Reset();
        kavrin::scenes::RegisterAll();
        engine::SdlOptions so;
        so.width = kW;
        so.height = kH;
        so.audio = false;
        backend = std::make_unique<engine::SdlBackend>(so);
        ASSERT_TRUE(backend->Init());
    }
    void TearDown() override {
        engine::Engine::Get().Reset();
        backend.reset();
        AppTest::TearDown();
    }

    std::string Scene() const {
        auto* s = engine::SceneManager::GetActiveScene();
        return s ? s->name() : "";
    }
    bool RunUntil(const std::function<bool()>& pred, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            backend->Step();
            if (pred()) return true;
        }
        return false;
    }
    void Run(float seconds) { RunUntil([] { return false; }, seconds); }

    // Presses and releases the mouse over an element, as the window reports it.
    void Click(engine::GameObject* go) {
        engine::Canvas::ForceUpdateCanvases();
        engine::Vector2 c = engine::VirtualInput::ScreenCenter(go);
        int x = static_cast<int>(c.x), y = static_cast<int>(engine::Screen::height - c.y);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
        backend->Step();
        e = {};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        backend->Step();
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        backend->Step();
    }

    Picture Screen(const std::string& name) {
        backend->Invalidate();
        backend->Step();
        Picture pic;
        std::vector<uint8_t> bottomUp;
        if (!backend->ReadScreen(bottomUp, pic.w, pic.h)) return {};
        pic.px.resize(bottomUp.size());
        const size_t row = static_cast<size_t>(pic.w) * 4;
        for (int y = 0; y < pic.h; ++y)
            std::memcpy(&pic.px[y * row], &bottomUp[(pic.h - 1 - y) * row], row);
        // Kept in the build folder so a failure can be looked at.
        const char* bin = std::getenv("KAVRIN_BINARY_DIR");
        fs::path dir = fs::path(bin ? bin : tmp.string()) / "frontend-app-shots";
        fs::create_directories(dir);
        backend->SaveScreenshot((dir / (name + ".png")).string());
        return pic;
    }
    static bool Uncovered() {
        auto* f = kavrin::SceneFader::instance();
        return !f || !f->gameObject()->activeSelf();
    }

    std::unique_ptr<engine::SdlBackend> backend;
};

TEST_F(RoundTrip, SplashMenuAdventureQuitMenu) {
    engine::SceneManager::LoadScene("Splash");
    backend->Step();
    ASSERT_EQ(Scene(), "Splash");
    Picture splash = Screen("1-splash");
    EXPECT_GT(splash.Share(0.25, 0.60, Amber), 0.01) << "the splash shows the logo";

    ASSERT_TRUE(RunUntil([this] { return Scene() == "Menu"; }, 2));
    Run(2.2f);  // the tutorial highlight blinks on the first start
    Picture menu = Screen("2-menu");
    ExpectMenuLook(menu, "first menu");

    kavrin::Menu* m = kavrin::FindInActiveScene<kavrin::Menu>();
    ASSERT_NE(m, nullptr);
    kavrin::Settings* settings = kavrin::FindInActiveScene<kavrin::Settings>();
    ASSERT_NE(settings, nullptr);
    Click(settings->buttonSettings->gameObject());
    ASSERT_TRUE(settings->IsOpen());
    Picture panel = Screen("2b-settings");
    // The dialog dims the menu: far fewer bright title pixels show.
    EXPECT_LT(panel.Share(0.05, 0.20, Amber), menu.Share(0.05, 0.20, Amber) / 2) << "the settings do not show";
    Click(settings->buttonLanguage->gameObject());
    ASSERT_TRUE(settings->languageSelector->activeSelf());
    Picture languages = Screen("2c-languages");
    EXPECT_GT(languages.Difference(panel), 4) << "the language list does not show";
    for (auto* bt : settings->languageScroll->GetComponentsInChildren<engine::Button>(true))
        if (bt->gameObject()->name == "English") Click(bt->gameObject());
    EXPECT_FALSE(settings->languageSelector->activeSelf());
    Click(settings->_buttonClone.get());
    ASSERT_FALSE(settings->IsOpen());
    Click(m->adventures[0].button->gameObject());
    ASSERT_TRUE(RunUntil([this] { return Scene() == "Adventure"; }, 2)) << "the menu did not hand over";
    ASSERT_TRUE(RunUntil(Uncovered, 3));
    Picture game = Screen("3-adventure");
    EXPECT_GT(game.Difference(menu), 12) << "the game screen looks like the menu";

    kavrin::Adventure* adv = kavrin::Adventure::instance();
    ASSERT_NE(adv, nullptr);
    Click(adv->ui.buttonQuit->gameObject());
    Run(0.3f);
    kavrin::ChoiceDialog* dialog = adv->choiceDialog();
    ASSERT_TRUE(dialog && dialog->gameObject()->activeInHierarchy());
    Picture asking = Screen("4-quit-question");
    EXPECT_GT(asking.Difference(game), 2) << "the quit question does not show";
    Click(dialog->choice1Text->gameObject()->parentObject());
    ASSERT_TRUE(RunUntil([this] { return Scene() == "Menu"; }, 3));
    ASSERT_TRUE(RunUntil(Uncovered, 2)) << "the menu did not fade in";
    Picture again = Screen("5-menu-again");
    ExpectMenuLook(again, "menu after quitting");
    EXPECT_LT(again.Difference(menu), 6) << "the menu looks different the second time";
}

}  // namespace
