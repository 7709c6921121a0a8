// The desktop program: options, folders, preferences, the first scene, the loop.
#include <unistd.h>
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#ifdef KAVRIN_WITH_GAME
#include "content/AdventureFile.h"
#include "content/AdventureFolders.h"
#include "game/PackInstaller.h"
#include "scenes/frontend/MenuStartPictures.h"
#endif
#ifdef KAVRIN_WITH_PACK_CHECK
#include "PackCheck.h"
#include "packs/PackStore.h"
#endif
#include "engine/backend/sdl/SdlBackend.h"
#ifdef KAVRIN_WITH_GAME
#include "frontend/Settings.h"
#endif
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/core/BundledData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/render/DecodeAhead.h"
#include "engine/ui/EventSystem.h"
#include "scenes/Registry.h"
#ifdef KAVRIN_WITH_PLATFORM
#include "platform/Platform.h"
#endif
#ifdef KAVRIN_WITH_TABLE_VIEW
#include "tableview/TableViewHost.h"
#endif

namespace fs = std::filesystem;

#if KAVRIN_WEB
void InstallWebFilePicker();  // WebHooks.cpp
#endif

namespace {

std::string StartScene(const kavrin::AppOptions& o) {
    using engine::SceneManager;
    if (!o.scene.empty()) {
        if (SceneManager::HasScene(o.scene)) return o.scene;
        engine::Log::Error("No scene named '" + o.scene + "'; opening the default one");
    }
    // Asking for an adventure on the command line skips the menu.
    if (!o.adventure.empty() && SceneManager::HasScene("Adventure")) return "Adventure";
    // A pack to install is offered on the menu.
    // The splash only asks for the microphone, which phones want asked at
    // start; the desktop has nothing to ask and opens straight on the menu,
    // saving the splash's frame.
#if defined(__ANDROID__) || (defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    if (SceneManager::HasScene("Splash")) return "Splash";
#endif
    if (SceneManager::HasScene("Menu")) return "Menu";
    return "Showcase";
}

#ifdef KAVRIN_WITH_GAME
// A file manager may hand over a file:// URL: the path it names.
std::string FileArgument(const std::string& a) {
    if (a.rfind("file://", 0) != 0) return a;
    std::string path;
    for (size_t i = 7; i < a.size(); ++i) {
        if (a[i] == '%' && i + 2 < a.size() && std::isxdigit(static_cast<unsigned char>(a[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(a[i + 2]))) {
            path += static_cast<char>(std::stoi(a.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += a[i];
        }
    }
    return path;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = kavrin::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        std::fprintf(stderr, "kavrin: %s\n%s", error.c_str(), kavrin::UsageText().c_str());
        return 2;
    }
    const kavrin::AppOptions& o = *parsed;
    if (o.help) {
        std::printf("%s", kavrin::UsageText().c_str());
        return 0;
    }
    if (o.version) {
        std::printf("%s", kavrin::VersionText().c_str());
        return 0;
    }
    engine::Log::SetEcho(true);
    engine::EventSystem::traceUi = o.traceUi;

    std::string content = o.content.empty() ? engine::FindBundledData("content") : o.content;
    std::string resources = o.resources.empty() ? engine::FindBundledData("resources") : o.resources;
    for (auto* dir : {&content, &resources}) {
        std::error_code ec;
        fs::path c = fs::weakly_canonical(*dir, ec);
        if (!ec) *dir = c.string();
        if (!fs::is_directory(*dir)) engine::Log::Warning("Folder not found: " + *dir);
    }
    engine::Application::contentPath = content;
    engine::Resources::SetRoot(resources);
    std::string why;
    std::string data = o.dataDir.empty() ? engine::UserDataFolder(&why) : o.dataDir;
    if (!data.empty()) {
        std::error_code ec;
        fs::create_directories(data, ec);
        if (ec || !fs::is_directory(data, ec)) {
            why = "the folder " + data + " cannot be made" + (ec ? " (" + ec.message() + ")" : std::string());
            data.clear();
        }
    }
    // Without a data folder the app still runs: nothing is kept, and the
    // menu tells the players so.
    engine::Application::persistentDataPath = data;
    engine::Application::noDataFolder = data.empty();
    if (data.empty()) {
        engine::Log::Warning("No data folder: " + why + "; settings and games will not be saved this time");
        engine::Prefs::OpenInMemory();
    } else {
        engine::Prefs::Open((fs::path(data) / "prefs.json").string());
    }

#ifdef KAVRIN_WITH_PLATFORM
    kavrin::platform::Platform::InstallDesktop();  // links open in the desktop's browser
#endif
#ifdef KAVRIN_WITH_GAME
    // The installed adventures; a pack is checked with the authors' rules
    // for one adventure before it is put in place.
    kavrin::PackInstaller::SetUp();
#ifdef KAVRIN_WITH_PACK_CHECK
    kavrin::packs::PackStore::contentCheck = [content, resources](const std::string& c, const std::string& r, const std::string& id) {
        return kavrin::tools::PackContentErrors(c, r, id, content, resources);
    };
#endif
    for (const std::string& pack : o.packs) kavrin::PackInstaller::Offer(FileArgument(pack));
#if KAVRIN_WEB
    InstallWebFilePicker();
#endif
    // An adventure asked for by name is refused as the menu leaves it out:
    // a broken one would open as an empty one-minute game.
    if (!o.adventure.empty()) {
        std::string problem;
        const std::string file = kavrin::AdventureFolders::Folder(o.adventure) + o.adventure + ".json";
        if (!kavrin::ReadAdventureFile(file, problem)) {
            std::fprintf(stderr, "kavrin: cannot open the adventure %s: %s\n", o.adventure.c_str(), problem.c_str());
            return 2;
        }
    }
#endif
#ifdef KAVRIN_WITH_TABLE_VIEW
    // The second screen for the table: always at hand for the game's
    // settings; asked for on the command line, on from the start and for
    // as long as the program runs (a TV set up before the game).
    kavrin::tableview::HostOptions tableOptions;
    if (o.tableViewPort) {
        tableOptions.port = static_cast<unsigned short>(o.tableViewPort);
        tableOptions.exactPort = true;
        tableOptions.pinned = true;
        if (!o.tableViewAddress.empty()) tableOptions.bindAddress = o.tableViewAddress;
    }
    kavrin::tableview::TableViewHost tableView(tableOptions);
    kavrin::TableFeed::Install(&tableView);
    struct Uninstall {
        ~Uninstall() { kavrin::TableFeed::Install(nullptr); }
    } uninstallTableView;
    if (o.tableViewPort && !tableView.Start())
        std::fprintf(stderr, "kavrin: the table view could not start on port %d\n", o.tableViewPort);
#endif
    kavrin::scenes::Launch().scene = o.scene;
    kavrin::scenes::Launch().adventure = o.adventure;
    kavrin::scenes::Launch().watch = o.watch;
    kavrin::scenes::RegisterAll();

    engine::SdlOptions so;
    so.width = o.width;
    so.height = o.height;
    so.sizeAsked = o.sizeGiven;
    so.windowFile = "window.json";
    so.fullscreen = o.fullscreen;
    so.alwaysRedraw = o.alwaysRedraw;
    so.screenshot = o.screenshot;
    so.audio = !o.mute;
    so.preloadGlDriver = true;
    std::string first = StartScene(o);
#ifdef KAVRIN_WITH_GAME
    // The menu's pictures decode on a worker while the first frame is
    // prepared (not while the window opens: both would only run slower).
    if (first == "Menu")
        so.windowOpened = [] { engine::DecodeAhead::Start(kavrin::scenes::MenuStartPictures(), std::make_unique<engine::SdlImageCodec>()); };
#endif
    engine::SdlBackend backend(so);
    // Declared after the backend: the worker is done before SDL closes.
    struct StopDecodingAhead {
        ~StopDecodingAhead() { engine::DecodeAhead::Stop(); }
    } stopDecodingAhead;
    if (!backend.Init()) return 1;
#ifdef KAVRIN_WITH_GAME
    // The first run reads as large as the desktop's own text.
    kavrin::Settings::FollowDesktopTextScale(backend.DesktopTextScale());
#endif

    // The splash writes where the content is read from; say it here when the
    // splash is not shown.
    if (first != "Splash") engine::Log::Info("StreamingAssetsPath = " + engine::Application::contentPath);
    engine::Log::Info("Opening scene " + first);
    engine::SceneManager::LoadScene(first);
    int code = backend.Run();
    // A window closed or a quit signal: the game in progress is written
    // before anything is torn down.
    engine::Engine::Get().Quitting();
    engine::Prefs::Save();
    engine::Engine::Get().Reset();
    return code;
}
