/*
 * Gives a media test a clean engine and a temporary folder of its own, with helpers that put files
 * and pictures in it. SetUp creates the folders, points the engine's paths and preferences at
 * them, and then clears the static state. TearDown clears that state again before it deletes the
 * folders. Write and Picture take paths relative to the content folder, so they need SetUp to have
 * run.
 */
#include "media_fixture.h"

#include <cstdlib>
#include <fstream>

#include <unistd.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"
#include "game/Adventure.h"
#include "localization/LocaleGlobals.h"
#include "localization/LocalizationManager.h"
#include "platform/Platform.h"
#include "scenes/Registry.h"

namespace fs = std::filesystem;

namespace mediatest {

namespace {
void FreshProcess() {
    // The engine is emptied first and the scenes are registered last, so that they are present
    // when a test begins.
    engine::Engine::Get().Reset();
    engine::AudioMixer::ClearRegistry();
    engine::AudioSystem::ClearHistory();
    Nolvarine::LocalizationManager::Destroy();
    Nolvarine::LocaleGlobals::ResetCachedLocale();
    kavrin::platform::Platform::Reset();
    kavrin::Adventure::AdventureName.clear();
    kavrin::Adventure::Config.reset();
    kavrin::Adventure::Language.clear();
    kavrin::scenes::RegisterAll();
}
}  // namespace

void MediaTest::SetUp() {
    // Without the variable the tests must be started from the source folder, as the resources are
    // looked up below it.
    const char* src = std::getenv("KAVRIN_SOURCE_DIR");
    fs::path repo = src ? src : fs::current_path();
    // The process id and test name keep tests that run at the same time out of each other's
    // folders.
    content = fs::temp_directory_path() / ("kavrin-media-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
              "content";
    fs::remove_all(content.parent_path());
    fs::create_directories(content);
    fs::create_directories(content.parent_path() / "data");
    engine::Application::contentPath = content.string();
    engine::Application::persistentDataPath = (content.parent_path() / "data").string();
    engine::Resources::SetRoot((repo / "assets/resources").string());
    engine::Prefs::OpenInMemory();
    engine::Prefs::DeleteAll();
    // Set before FreshProcess() drops the cached locale, so the next lookup finds English.
    engine::Prefs::SetString("locale", "English");
    FreshProcess();
}

void MediaTest::TearDown() {
    FreshProcess();
    fs::remove_all(content.parent_path());
}

void MediaTest::Write(const std::string& relative, const std::string& bytes) {
    fs::path p = content / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

void MediaTest::Picture(const std::string& relative, int width, int height) {
    engine::Texture2D t(width, height);
    auto png = t.EncodeToPNG();
    // A failed assertion leaves just this helper; the calling test carries on without the picture.
    ASSERT_FALSE(png.empty());
    Write(relative, std::string(png.begin(), png.end()));
}

}  // namespace mediatest
