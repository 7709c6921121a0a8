/*
 * Builds a small content folder for each test and points the engine's static state at it, so that
 * the real scenes run on known data. SetUp writes the folder, sets paths, preferences and screen
 * size, and calls FreshProcess last; TearDown calls it once more before the files go. A test then
 * enters through Open or StartApp, which step the backend until the scene runs. The lookups of
 * menu, settings and active scene are made anew at each call, so ask again after a scene change
 * rather than keep a pointer.
 */
#include "FrontFixture.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/render/BuiltinImageCodec.h"
#include "frontend/Menu.h"
#include "frontend/SceneQuery.h"
#include "frontend/Settings.h"
#include "localization/LocaleGlobals.h"
#include "localization/LocalizationManager.h"
#include "platform/Platform.h"
#include "scenes/Registry.h"
#include "support/FreshProcess.h"

namespace fs = std::filesystem;

namespace fronttest {

void WritePng(const fs::path& file, int width, int height) {
    // The engine's own encoder; one warm grey everywhere.
    std::vector<uint8_t> rgba;
    // The cast comes first so that the product is worked out in size_t, not int: 800 x 240
    // reserves 768000 bytes.
    rgba.reserve(static_cast<size_t>(width) * height * 4);
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {200, 150, 90, 255});
    std::vector<uint8_t> png = engine::BuiltinImageCodec().EncodePNG(width, height, rgba);
    // An ofstream creates no folders; without this the open would fail silently.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
}

// Replaces a file that is already there, which lets a test spoil one of the fixture's files before
// the menu starts.
void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

namespace {

// The order counts: it gives the numbers 1 (Tuto) to 5 (Bruvane), and the box in Kavrin.json lists
// the same names.
const char* kAdventures[] = {"Tuto", "Ostravel", "Vosk", "Talmor", "Bruvane"};

void WriteContent(const fs::path& root) {
    fs::remove_all(root);
    fs::path gd = root / "GameData";
    WriteText(gd / "Kavrin.json",
              R"({"boxes": [{"ID": "BOX_ONE", "visible": true, "adventures": ["Tuto", "Ostravel", "Vosk", "Talmor", "Bruvane"]}]})");
    int number = 1;
    for (const char* id : kAdventures) {
        std::string s = id;
        WriteText(gd / s / (s + ".json"),
                  R"({"ID": ")" + s + R"(", "number": )" + std::to_string(number++) + R"(, "maxTime": 1800})");
        WriteText(gd / s / "Locale/English/locale.json",
                  R"({"language": "English", "localizations": {"title": ")" + s + " (en)\"}}");
        WriteText(gd / s / "Locale/French/locale.json",
                  R"({"language": "French", "localizations": {"title": ")" + s + " (fr)\"}}");
    }
    for (const char* lang : {"English", "French", "German", "Dutch", "Portuguese", "Brazilian"}) {
        std::string l = lang;
        WriteText(gd / "Locale" / l / "locale.json",
                  R"({"language": ")" + l + R"(", "localizations": {"ui_music": "music )" + l +
                      R"(", "privacy_link": "https://example.org/)" + l + R"(/privacy"}})");
    }
    // Each picture has a size of its own, so its size tells which file was loaded. German has no
    // subtitle and Dutch no picture at all, for the fallback cases.
    WritePng(gd / "Locale/English/Title.png", 800, 240);
    WritePng(gd / "Locale/English/Subtitle.png", 700, 100);
    WritePng(gd / "Locale/French/Title.png", 810, 250);
    WritePng(gd / "Locale/French/Subtitle.png", 710, 110);
    WritePng(gd / "Locale/German/Title.png", 820, 260);
}

}  // namespace

void FrontTest::SetUp() {
    const fs::path repo = testsupport::SourceRoot();
    // The process id keeps test programs running side by side apart; tests within one process
    // share the path, hence the remove_all in WriteContent.
    content = fs::temp_directory_path() / ("kavrin-front-" + std::to_string(::getpid()));
    WriteContent(content);
    engine::Application::contentPath = content.string();
    engine::Resources::SetRoot((repo / "assets/resources").string());
    engine::Prefs::OpenInMemory();
    engine::Prefs::DeleteAll();
    // The 1 replaces a value the environment already has.
    setenv("LC_ALL", "en_GB.UTF-8", 1);
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
    engine::Application::quitRequested = false;
    testsupport::FreshProcess();
}

void FrontTest::TearDown() {
    testsupport::FreshProcess();
    fs::remove_all(content);
}

void FrontTest::Restart() { testsupport::FreshProcess(); }

void FrontTest::Open(const std::string& scene) {
    engine::SceneManager::LoadScene(scene);
    backend.Step();  // the change happens at the end of this frame
    backend.Step();  // Start runs
}

// A splash that never leaves is recorded as a failure but does not stop the test, so callers check
// the result for null.
kavrin::Menu* FrontTest::StartApp() {
    Open("Splash");
    // The splash waits one frame, then opens the menu.
    EXPECT_TRUE(backend.RunUntil([this] { return activeScene() == "Menu"; }, 1.0f));
    backend.Step();  // the menu starts
    backend.Step();  // its music starts a frame later
    return menu();
}

kavrin::Menu* FrontTest::menu() const { return kavrin::FindInActiveScene<kavrin::Menu>(); }
kavrin::Settings* FrontTest::settings() const { return kavrin::FindInActiveScene<kavrin::Settings>(); }

std::string FrontTest::activeScene() const {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->name() : "";
}

}  // namespace fronttest
