/*
 * Gives each media test its own folder tree in the system's temporary directory and points the
 * engine at it before the test body runs. SetUp clears the tree, sets the content and data paths
 * and starts the preferences empty, in memory; TearDown deletes the tree again. In between, a test
 * fills the content folder through Write, which Picture also uses once it has encoded its PNG.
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
#include "support/FreshProcess.h"

namespace fs = std::filesystem;

namespace mediatest {

void MediaTest::SetUp() {
    const fs::path repo = testsupport::SourceRoot();
    // The process ID and the test's name keep test programs that run side by side out of each
    // other's files.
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
    engine::Prefs::SetString("locale", "English");
    testsupport::FreshProcess();
}

void MediaTest::TearDown() {
    testsupport::FreshProcess();
    fs::remove_all(content.parent_path());
}

void MediaTest::Write(const std::string& relative, const std::string& bytes) {
    fs::path p = content / relative;
    // An ofstream creates no folders, so without this a nested path would silently write nothing.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

void MediaTest::Picture(const std::string& relative, int width, int height) {
    engine::Texture2D t(width, height);
    auto png = t.EncodeToPNG();
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_FALSE(png.empty());
    Write(relative, std::string(png.begin(), png.end()));
}

}  // namespace mediatest
