// What keeping the game in progress on the disk costs: a frame of the real
// tutorial's game screen, playing, with the save on (a data folder) and off
// (none), and one write of the save on its own (flushed to the disk).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/Adventure.h"
#include "game/GameSave.h"
#include "scenes/Registry.h"

namespace {

namespace fs = std::filesystem;

// The game screen of the tutorial, playing; null when it did not open.
kavrin::Adventure* OpenTutorial(engine::HeadlessBackend& backend, const std::string& dataFolder) {
    engine::Engine::Get().Reset();
    kavrin::GameSave::Reset();
    engine::Application::contentPath = std::string(KAVRIN_SOURCE_DIR) + "/assets/content";
    engine::Application::persistentDataPath = dataFolder;
    engine::Resources::SetRoot(std::string(KAVRIN_SOURCE_DIR) + "/assets/resources");
    engine::Prefs::OpenInMemory();
    engine::Prefs::SetString("locale", "English");
    kavrin::scenes::RegisterAll();
    kavrin::Adventure::AdventureName = "Tuto";
    kavrin::Adventure::Language = "English";
    engine::SceneManager::LoadScene("Adventure");
    backend.RunFrames(2, 0.05f);
    kavrin::Adventure* adv = kavrin::Adventure::instance();
    if (!adv) return nullptr;
    backend.RunUntil([adv] { return adv->startSequence().IsDone(); }, 5, 0.05f);
    adv->OnButtonPlay(true);
    backend.RunFrames(2, 0.05f);
    return adv;
}

// range(0): 1 saves into a data folder, 0 has none (nothing is written).
void BM_GameFrame(benchmark::State& state) {
    const fs::path data = fs::temp_directory_path() / "kavrin-save-bench";
    fs::remove_all(data);
    fs::create_directories(data);
    engine::HeadlessBackend backend(1080, 1920);
    if (!OpenTutorial(backend, state.range(0) ? data.string() : std::string())) {
        state.SkipWithError("the game screen did not open");
        return;
    }
    // One frame of a 30 fps phone; the periodic write comes every 150 frames.
    for (auto _ : state) backend.Step(1.0f / 30);
    state.counters["saved"] = fs::exists(data / kavrin::GameSave::kFileName) ? 1 : 0;
    engine::Engine::Get().Reset();
    fs::remove_all(data);
}
BENCHMARK(BM_GameFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One change of the game (a flag), and the write it causes at the next frame.
void BM_SaveOnChange(benchmark::State& state) {
    const fs::path data = fs::temp_directory_path() / "kavrin-save-bench-change";
    fs::remove_all(data);
    fs::create_directories(data);
    engine::HeadlessBackend backend(1080, 1920);
    kavrin::Adventure* adv = OpenTutorial(backend, data.string());
    if (!adv) {
        state.SkipWithError("the game screen did not open");
        return;
    }
    bool on = false;
    for (auto _ : state) {
        adv->SetFlag("bench", on = !on);
        engine::Time::realtimeSinceStartup += 0.3f;  // past the next look
        kavrin::GameSave::Step(*adv);
    }
    engine::Engine::Get().Reset();
    fs::remove_all(data);
}
BENCHMARK(BM_SaveOnChange)->Unit(benchmark::kMicrosecond);

// One look at a paused game in which nothing changed: what finding out
// whether there is something to write costs (done four times a second).
void BM_SaveUnchanged(benchmark::State& state) {
    const fs::path data = fs::temp_directory_path() / "kavrin-save-bench-same";
    fs::remove_all(data);
    fs::create_directories(data);
    engine::HeadlessBackend backend(1080, 1920);
    kavrin::Adventure* adv = OpenTutorial(backend, data.string());
    if (!adv) {
        state.SkipWithError("the game screen did not open");
        return;
    }
    adv->OnButtonPlay(false);
    kavrin::GameSave::Step(*adv);
    for (auto _ : state) {
        engine::Time::realtimeSinceStartup += 0.3f;  // past the next look
        kavrin::GameSave::Step(*adv);
    }
    engine::Engine::Get().Reset();
    fs::remove_all(data);
}
BENCHMARK(BM_SaveUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
