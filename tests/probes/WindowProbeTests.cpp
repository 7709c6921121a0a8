// The real program's window on a virtual X display, with a window manager
// and without one: resized while it shows a screen (to a size far beyond the
// screen and back too), and full screen on and off. Every change must leave
// the window showing what a fresh start at that size shows, and none may end
// the program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app_fixture.h"

namespace fs = std::filesystem;
using namespace apptest;

namespace {

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        ::pclose(p);
    }
    return out;
}

// Mean difference per channel of two pictures of the same size; 255 otherwise.
double Difference(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height || a.rgb.empty()) return 255;
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
    return sum / static_cast<double>(a.rgb.size());
}

// The share of pixels that differ clearly between two pictures of the same size; 1 otherwise.
double Differing(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height || a.rgb.empty()) return 1;
    size_t n = 0;
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d += std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c]));
        n += d > 60 ? 1 : 0;
    }
    return static_cast<double>(n) / static_cast<double>(a.rgb.size() / 3);
}

class WindowProbe : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string why = FindProgram(program, repo, {"/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/import", "/usr/bin/openbox"});
            !why.empty())
            GTEST_SKIP() << why << " (scripts/install-deps installs it)";
        scratch = std::make_unique<ScratchFolder>(fs::temp_directory_path() / ("kavrin-window-probe-" + std::to_string(getpid())));
    }
    void TearDown() override {
        app.reset();
        wm.reset();
        xvfb.reset();
    }

    void OpenScreen(bool windowManager) {
        app.reset();
        wm.reset();
        xvfb = std::make_unique<Child>();
        display = StartDisplay(*xvfb, "1280x800x24");
        ASSERT_FALSE(display.empty()) << "the virtual display did not start";
        if (windowManager) {
            wm = std::make_unique<Child>();
            ASSERT_TRUE(wm->Start({"/usr/bin/openbox"}, {"DISPLAY=" + display}, -1, (scratch->path / "wm.log").string()));
            Sleep(0.8);  // the window manager takes the screen
        }
    }

    std::string X(const std::string& tool, const std::string& args) {
        return Shell("DISPLAY=" + display + " " + tool + " " + args + " 2>/dev/null");
    }

    // Starts the program with a data folder of its own (the tutorial's
    // first-start blink done, so nothing moves by itself) and waits for its window.
    bool Launch(const std::vector<std::string>& extra) {
        const fs::path data = scratch->path / ("data" + std::to_string(++launches));
        fs::create_directories(data);
        std::ofstream(data / "prefs.json") << R"({"tuto_highlighted": 1})";
        std::vector<std::string> args = {program.string(), "--content", (repo / "assets/content").string(), "--resources",
                                          (repo / "assets/resources").string(), "--mute", "--data", data.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        app = std::make_unique<Child>();
        log = scratch->path / ("program" + std::to_string(launches) + ".log");
        if (!app->Start(args, {"DISPLAY=" + display, "LP_NUM_THREADS=1"}, -1, log.string())) return false;
        window.clear();
        for (int i = 0; i < 300 && window.empty(); ++i) {
            std::string id = X("/usr/bin/xdotool", "search --name '^KAVRIN$'");
            if (!id.empty()) window = id.substr(0, id.find('\n'));
            else Sleep(0.1);
        }
        Sleep(1.5);  // the frame comes, the window is fitted to it, the menu settles
        X("/usr/bin/xdotool", "windowfocus " + window);
        return !window.empty();
    }

    // The pointer over the menu's controls and away again: each change of
    // hover is presented as a small rectangle, not the whole window.
    void Hover() {
        for (const char* at : {"300 300", "700 400", "640 200", "5 795"}) {
            X("/usr/bin/xdotool", std::string("mousemove ") + at);
            Sleep(0.3);
        }
    }

    void Key(const std::string& key) {
        X("/usr/bin/xdotool", "key " + key);
        Sleep(1.5);
    }

    // What the window shows, the pointer off it, once it has settled (a slow
    // build may still be drawing): two pictures half a second apart that
    // differ in the countdown's digits at most.
    Picture Shot(const std::string& name) {
        X("/usr/bin/xdotool", "mousemove 1279 799");
        Sleep(0.6);
        Picture last = Grab(name);
        for (int i = 0; i < 10; ++i) {
            Sleep(0.5);
            Picture now = Grab(name);
            if (Differing(now, last) < 0.02) return now;
            last = now;
        }
        return last;
    }
    Picture Grab(const std::string& name) {
        const fs::path ppm = scratch->path / (name + ".ppm");
        Shell("/usr/bin/import -display " + display + " -window " + window + " -depth 8 ppm:" + ppm.string() + " 2>/dev/null");
        Shell("/usr/bin/import -display " + display + " -window " + window + " -depth 8 " + (scratch->path / (name + ".png")).string() +
              " 2>/dev/null");
        Picture p;
        p.Read(ppm);
        return p;
    }

    std::string Output() const {
        std::ifstream in(log);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path program, repo, log;
    std::unique_ptr<ScratchFolder> scratch;
    std::unique_ptr<Child> xvfb, wm, app;
    std::string display, window;
    int launches = 0;
};

// Resized by the window manager while a game is playing (the countdown
// repainted alone every second): the window is repainted whole and shows
// what a fresh start at the new size shows, also after a size far beyond
// the screen and back. The two differ only in the countdown's last digits
// (a few per cent of the pixels); a window still showing an old frame
// differs over a large part of it.
TEST_F(WindowProbe, AWindowResizedWhilePlayingShowsWhatAFreshStartAtThatSizeShows) {
    OpenScreen(true);
    const struct {
        const char* what;
        std::vector<std::string> steps;  // sizes the window goes through
    } cases[] = {
        {"to 700x500", {"700 500"}},
        {"to 8000x8000 and back to 900x600", {"8000 8000", "900 600"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Launch({"--adventure", "Tuto"}));
        Key("space");  // play
        for (const std::string& size : c.steps) {
            X("/usr/bin/xdotool", "windowsize " + window + " " + size);
            Sleep(1.5);
        }
        const Picture resized = Shot("resized" + std::to_string(n));
        EXPECT_TRUE(app->Running());
        ASSERT_TRUE(Launch({"--adventure", "Tuto", "--size", std::to_string(resized.width) + "x" + std::to_string(resized.height)}));
        Key("space");
        const Picture fresh = Shot("fresh" + std::to_string(n++));
        ASSERT_GT(fresh.width, 0);
        EXPECT_EQ(resized.width, fresh.width);
        EXPECT_EQ(resized.height, fresh.height);
        EXPECT_LT(Differing(resized, fresh), 0.05) << "the resized window shows a mix of old and new frames";
    }
}

// F11 twice, with a window manager and without one: the program goes on,
// logs no X error, and the window ends as it began.
TEST_F(WindowProbe, FullScreenOnAndOffNeverEndsTheProgram) {
    for (bool manager : {true, false}) {
        SCOPED_TRACE(manager ? "with a window manager" : "without a window manager");
        OpenScreen(manager);
        ASSERT_TRUE(Launch({}));
        const Picture before = Shot(std::string("before-") + (manager ? "wm" : "bare"));
        Hover();
        Key("F11");
        EXPECT_TRUE(app->Running()) << "full screen on ended the program";
        Hover();
        Key("F11");
        EXPECT_TRUE(app->Running()) << "full screen off ended the program";
        Hover();
        const Picture after = Shot(std::string("after-") + (manager ? "wm" : "bare"));
        EXPECT_LT(Difference(before, after), 1.0) << "the window does not show what it showed before";
        EXPECT_EQ(Output().find("X error"), std::string::npos) << Output();
    }
}

}  // namespace
