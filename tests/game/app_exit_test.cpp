// The real program on a virtual X display ended mid-game the ways a desktop
// ends a program that is allowed to tidy up: the system's SIGTERM, Ctrl+C
// (SIGINT), a closed terminal (SIGHUP) and the window's close button (Alt+F4
// under a window manager). Each time the game is written as it was at that
// moment before the program ends, so nothing of the last seconds is lost.
// Skipped (with the reason) when the program or the display tools are missing.
#include <gtest/gtest.h>

#include "app_fixture.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace apptest;

std::string ReadAll(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The countdown kept in a save, or a huge value when it cannot be read.
double SavedTime(const fs::path& f) {
    const nlohmann::json doc = nlohmann::json::parse(ReadAll(f), nullptr, false);
    if (doc.is_discarded() || !doc.contains("clock")) return 1e9;
    return doc["clock"].value("time", 1e9);
}

struct Way {
    const char* what;
    int signal;  // 0: the window's close button
    const char* logged;
};

void PrintTo(const Way& w, std::ostream* os) { *os << w.what; }

class AppExit : public ::testing::TestWithParam<Way> {};

TEST_P(AppExit, TheGameIsWrittenAsItWasBeforeTheProgramEnds) {
    const Way& way = GetParam();
    fs::path program, repo;
    if (std::string why = FindProgram(program, repo, {"/usr/bin/Xvfb", "/usr/bin/xdotool"}); !why.empty()) GTEST_SKIP() << why;
    if (way.signal == 0 && !fs::exists("/usr/bin/openbox")) GTEST_SKIP() << "needs a window manager (openbox) to close the window";

    ScratchFolder scratch(fs::temp_directory_path() /
                          ("kavrin-exit-" + std::to_string(getpid()) + "-" + std::to_string(way.signal)));
    const fs::path work = scratch.path;
    fs::create_directories(work / "data");
    fs::create_directories(work / "home");
    Child xvfb, wm, app;
    const std::string display = StartDisplay(xvfb, "540x960x24");
    ASSERT_FALSE(display.empty()) << "the virtual display did not start";
    const std::vector<std::string> env = {"DISPLAY=" + display, "LP_NUM_THREADS=1", "HOME=" + (work / "home").string(),
                                          "XDG_CONFIG_HOME=" + (work / "home/.config").string()};
    if (way.signal == 0) {
        ASSERT_TRUE(wm.Start({"/usr/bin/openbox", "--sm-disable"}, env, -1, (work / "wm.log").string()));
        Sleep(1);
    }
    auto xdo = [&](const std::string& command) {
        return std::system(("DISPLAY=" + display + " /usr/bin/xdotool " + command + " >/dev/null 2>&1").c_str());
    };

    const fs::path log = work / "program.log";
    ASSERT_TRUE(app.Start({program.string(), "--content", (repo / "assets/content").string(), "--resources",
                           (repo / "assets/resources").string(), "--mute", "--size", "540x960", "--data",
                           (work / "data").string(), "--scene", "Adventure", "--adventure", "Tuto"},
                          env, -1, log.string()));
    bool window = false;
    for (int i = 0; i < 600 && !window && app.Running(); ++i) {
        window = xdo("search --name KAVRIN") == 0;
        if (!window) Sleep(0.1);
    }
    ASSERT_TRUE(window) << "no window; log: " << ReadAll(log);
    Sleep(2);  // the fade-in
    xdo("search --name KAVRIN windowactivate --sync");
    xdo("mousemove 270 320");
    const fs::path save = work / "data/game-save.json";
    for (int i = 0; i < 10 && !fs::exists(save); ++i) {
        xdo("key space");  // play
        Sleep(0.5);
    }
    ASSERT_TRUE(fs::exists(save)) << "the game did not start; log: " << ReadAll(log);

    // Just after one of the regular writes, a second and a half of play that
    // only the last write can keep.
    const double before = SavedTime(save);
    double written = before;
    for (double t = 0; t < 8 && written == before; t += 0.05) {
        Sleep(0.05);
        written = SavedTime(save);
    }
    ASSERT_LT(written, before) << "no regular write while playing";
    Sleep(1.5);
    const auto asked = std::chrono::system_clock::now();
    int status = -1;
    if (way.signal != 0) {
        status = app.SignalAndWait(way.signal, 15);
    } else {
        xdo("search --name KAVRIN windowactivate --sync");
        xdo("key alt+F4");
        status = app.Wait(15);
    }
    ASSERT_EQ(status, 0) << "the program did not end by itself; log: " << ReadAll(log);
    const std::string said = ReadAll(log);
    if (way.logged) {
        EXPECT_NE(said.find(way.logged), std::string::npos) << said;
    }

    ASSERT_TRUE(fs::exists(save)) << "the game was thrown away";
    const auto mtime = fs::last_write_time(save);
    const auto mtimeSys = std::chrono::file_clock::to_sys(mtime);
    EXPECT_GE(mtimeSys, asked) << "no write as the program ended";
    const double last = SavedTime(save);
    EXPECT_LT(last, written - 1.0) << "the last second and a half of play is not in the save";
    EXPECT_GT(last, written - 4.0);
    EXPECT_FALSE(fs::exists(save.string() + ".tmp"));
}

INSTANTIATE_TEST_SUITE_P(Ways, AppExit,
                         ::testing::Values(Way{"SIGTERM", SIGTERM, "Ending on SIGTERM"},
                                           Way{"SIGINT", SIGINT, "Ending on SIGINT"},
                                           Way{"SIGHUP", SIGHUP, "Ending on SIGHUP"},
                                           Way{"window_closed", 0, nullptr}),
                         [](const ::testing::TestParamInfo<Way>& info) { return std::string(info.param.what); });

}  // namespace
