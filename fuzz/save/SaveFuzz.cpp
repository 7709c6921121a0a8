// Arbitrary bytes as the saved game: the menu's reading of the file (set
// aside when unusable), then, made to fit the tutorial's content, the game
// screen putting it back and playing on for a few seconds. A save that does
// not fit is an expected outcome; a crash, a hang, a leak or a sanitizer
// report is a defect.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "game/Adventure.h"
#include "game/GameSave.h"
#include "localization/LocaleGlobals.h"
#include "localization/LocalizationManager.h"
#include "platform/NativeMessages.h"
#include "platform/Platform.h"
#include "scenes/Registry.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const char* const kAdventure = "Tuto";

engine::HeadlessBackend& Backend() {
    static engine::HeadlessBackend* backend = [] {
        const fs::path repo = KAVRIN_SOURCE_DIR;
        engine::Application::contentPath = (repo / "assets/content").string();
        engine::Resources::SetRoot((repo / "assets/resources").string());
        std::error_code ec;
        fs::path data = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        data /= "kavrin-save-fuzz-" + std::to_string(::getpid());
        fs::create_directories(data);
        engine::Application::persistentDataPath = data.string();
        engine::Prefs::OpenInMemory();
        engine::Prefs::SetString("locale", "English");
        engine::Log::SetEcho(false);
        return new engine::HeadlessBackend(1080, 1920);
    }();
    return *backend;
}

// What a new process of the app starts without.
void FreshProcess() {
    engine::Engine::Get().Reset();
    engine::AudioMixer::ClearRegistry();
    engine::AudioSystem::ClearHistory();
    Nolvarine::LocalizationManager::Destroy();
    Nolvarine::LocaleGlobals::ResetCachedLocale();
    kavrin::platform::Platform::Reset();
    kavrin::platform::NativeMessages::Reset();
    kavrin::Adventure::AdventureName.clear();
    kavrin::Adventure::Config.reset();
    kavrin::Adventure::Language.clear();
    kavrin::GameSave::Reset();
    kavrin::scenes::RegisterAll();
}

// The deepest nesting of arrays and objects in a JSON text (strings skipped).
int Depth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// The save with the tutorial's name and the fingerprint of its content as
// it is, so that what the fuzzer changes reaches the step that puts the
// game back. Texts nested too deep to write again are handed on as they are.
std::string FittedToTheTutorial(const std::string& text) {
    if (Depth(text) > 64) return text;
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return text;
    doc["adventure"] = kAdventure;
    doc["content"] = kavrin::GameSave::ContentHash(kAdventure);
    return doc.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::HeadlessBackend& backend = Backend();
    FreshProcess();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const fs::path saveFile = fs::path(engine::Application::persistentDataPath) / kavrin::GameSave::kFileName;

    // The menu finds the file on the disk.
    std::ofstream(saveFile, std::ios::binary) << text;
    kavrin::SavedGame found;
    (void)kavrin::GameSave::Inspect(found);

    // The players chose to resume it: the game screen puts it back, paused,
    // then the game is played on for a few seconds.
    kavrin::SavedGame chosen;
    chosen.adventure = kAdventure;
    chosen.text = FittedToTheTutorial(text);
    kavrin::GameSave::Resume(chosen);
    kavrin::Adventure::AdventureName = kAdventure;
    kavrin::Adventure::Language = "English";
    engine::SceneManager::LoadScene("Adventure");
    backend.RunFrames(3, 0.05f);
    if (kavrin::Adventure* adv = kavrin::Adventure::instance()) {
        backend.RunUntil([adv] { return adv->startSequence().IsDone(); }, 3.0f, 0.05f);
        adv->OnButtonPlay(true);
        backend.RunFrames(20, 0.25f);
    }
    FreshProcess();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(engine::Application::persistentDataPath, ec)) fs::remove(e.path(), ec);
    return 0;
}
