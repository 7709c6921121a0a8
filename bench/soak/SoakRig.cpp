/*
 * Drives real scenes without a player. The constructor prepares environment, data folder, content
 * paths and scenes, then opens a hidden window. Time moves only when Frames or Run steps the
 * backend, and Open and Tap go through these two, so a simulated second takes only as long as its
 * frames take to compute.
 */
#include "SoakRig.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/InputFeed.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Button.h"
#include "scenes/Registry.h"

namespace fs = std::filesystem;

namespace soak {

namespace {
// Without the macro the assets are looked up under the working directory, so the program must then
// start in the source root.
fs::path SourceRoot() {
#ifdef KAVRIN_SOURCE_DIR
    return KAVRIN_SOURCE_DIR;
#else
    return fs::current_path();
#endif
}
}  // namespace

Rig::Rig(int w, int h) {
    // Before the first GL call: no X server needed, one rasteriser thread
    // as on a phone-class core; a silent OpenAL device so sounds really play.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The final 0 keeps a value already set, so a caller can pick another driver or thread count
    // beforehand.
    setenv("LP_NUM_THREADS", "1", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    engine::Log::SetEcho(false);
    _data = (fs::temp_directory_path() / ("kavrin-soak-" + std::to_string(::getpid()))).string();
    fs::create_directories(_data);
    engine::Application::contentPath = (SourceRoot() / "assets/content").string();
    engine::Application::persistentDataPath = _data;
    engine::Resources::SetRoot((SourceRoot() / "assets/resources").string());
    engine::Prefs::OpenInMemory();
    engine::Prefs::SetString("locale", "English");
    kavrin::scenes::RegisterAll();
    engine::SdlOptions o;
    o.width = w;
    o.height = h;
    o.hidden = true;
    o.audio = true;
    _backend = std::make_unique<engine::SdlBackend>(o);
    if (!_backend->Init()) {
        std::fprintf(stderr, "cannot open the offscreen window\n");
        std::exit(1);
    }
}

Rig::~Rig() {
    engine::Engine::Get().Reset();
    _backend.reset();
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(_data, ec);
}

void Rig::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) _backend->Step(dt);
}

// Rounds up to whole frames: 0.5 s at 0.2 steps at 0, 0.2 and 0.4, so 0.6 s pass. A dt of zero
// would never end.
void Rig::Run(double seconds, float dt) {
    for (double t = 0; t < seconds; t += dt) _backend->Step(dt);
}

bool Rig::Tap(engine::GameObject* element) {
    if (!element || !element->activeInHierarchy()) return false;
    engine::Vector2 c = engine::VirtualInput::ScreenCenter(element);
    engine::GameObject* top = engine::VirtualInput::TopmostAt(c);
    bool reached = false;
    // The topmost hit may be a child, such as a label, so its ancestors are searched for the
    // element.
    for (auto* g = top; g && !reached; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
        reached = g == element;
    // The press is sent even when something else covers the element; only the result tells. Down
    // and up each get their own frame.
    engine::InputFeed::PointerMove(engine::kMousePointer, c);
    engine::InputFeed::PointerDown(engine::kMousePointer, c, 0);
    Frames(1);
    engine::InputFeed::PointerUp(engine::kMousePointer, c, 0);
    Frames(1);
    return reached;
}

bool Rig::Tap(engine::Button* b) { return b && Tap(b->gameObject()); }

engine::Button* Rig::FindButton(engine::GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    for (auto* b : root->GetComponentsInChildren<engine::Button>(true))
        if (b->gameObject()->name == name) return b;
    return nullptr;
}

void Rig::Open(const std::string& scene, double seconds) {
    engine::SceneManager::LoadScene(scene);
    Run(seconds, 1.0f / 60.0f);
}

double RssMb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

void Figure(const std::string& name, double value, const std::string& unit) {
    std::printf("%s: %.1f %s\n", name.c_str(), value, unit.c_str());
    std::fflush(stdout);
}

}  // namespace soak
