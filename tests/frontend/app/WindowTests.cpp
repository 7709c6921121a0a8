// The desktop window's first size and place: the rules on their own, then
// the real program on a 1366x768 virtual screen with a window manager, the
// way a laptop opens it, across runs and a change of screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "engine/backend/sdl/WindowPlacement.h"

namespace fs = std::filesystem;
using engine::FrameBorders;
using engine::WindowRect;
using engine::WindowState;

namespace {

// ---- the rules ----------------------------------------------------------

const WindowRect kLaptop{0, 0, 1366, 768};
// Top, left, bottom, right, in pixels. On the laptop they leave 1366 - 2 = 1364 by 768 - 25 = 743
// for the window itself.
const FrameBorders kFrame{20, 1, 5, 1};

// The rectangle w is the window without its frame, so the borders are added outside it. Touching
// an edge still counts as inside: {1, 20, 1364, 743} with kFrame reaches exactly 0, 0 and 1366,
// 768.
bool InsideWithFrame(const WindowRect& w, const WindowRect& screen, const FrameBorders& f) {
    return w.x - f.left >= screen.x && w.y - f.top >= screen.y && w.x + w.w + f.right <= screen.x + screen.w &&
           w.y + w.h + f.bottom <= screen.y + screen.h;
}

// One row of the table. An empty saved means nothing was left by an earlier run, an empty asked
// means no size was requested, and an expected of {} has the zero width that selects the looser
// check.
struct PlanCase {
    const char* name;
    WindowRect screen;
    std::optional<WindowState> saved;
    std::optional<WindowRect> asked;
    bool fullscreenAsked;
    WindowRect expected;  // 0 width: only "landscape and inside" is checked
    bool fullscreen;
};

// GoogleTest finds this by argument type and prints the row's name in failures instead of its raw
// bytes.
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

// The screen here is the one the window was left on, which may differ from the one it is opened
// on.
WindowState Saved(WindowRect w, WindowRect screen, bool fullscreen = false) {
    WindowState s;
    s.window = w;
    s.screen = screen;
    s.fullscreen = fullscreen;
    return s;
}

class WindowPlan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(WindowPlan, FollowsTheRule) {
    const PlanCase& c = GetParam();
    const engine::WindowPlan plan = engine::PlanWindow(c.screen, kFrame, c.saved, c.asked, c.fullscreenAsked);
    EXPECT_EQ(plan.fullscreen, c.fullscreen);
    if (c.expected.w > 0) {
        EXPECT_EQ(plan.window, c.expected) << plan.window.x << "," << plan.window.y << " " << plan.window.w << "x" << plan.window.h;
    } else {
        EXPECT_GT(plan.window.w, plan.window.h);
        EXPECT_TRUE(InsideWithFrame(plan.window, c.screen, kFrame))
            << plan.window.x << "," << plan.window.y << " " << plan.window.w << "x" << plan.window.h;
    }
}

// Positions count the frame. On the wide monitor (1080 - 825) / 2 gives 127, plus a 20 pixel title
// bar makes y 147. Off the screen, x -500 becomes 1 and y 900 becomes 768 - 5 - 500 = 263. A
// shrunk window loses width and height separately: 1600x1000 becomes 1364x743, not 16:10. A
// full-screen plan still carries the windowed rectangle to return to, and an asked size also
// overrides a saved full screen.
const PlanCase kPlans[] = {
    // 768 less the frame leaves 743: 16:10 at that height, centred.
    {"FirstOnALaptop", kLaptop, std::nullopt, std::nullopt, false, {89, 20, 1188, 743}, false},
    {"FirstOnAWideMonitor", {0, 0, 1920, 1080}, std::nullopt, std::nullopt, false, {320, 147, 1280, 800}, false},
    {"FirstBelowAPanel", {0, 32, 1280, 768}, std::nullopt, std::nullopt, false, {}, false},
    {"FirstOnASecondScreen", {1366, 0, 1024, 600}, std::nullopt, std::nullopt, false, {}, false},
    {"LeftOnThisScreen", kLaptop, Saved({41, 80, 900, 600}, kLaptop), std::nullopt, false, {41, 80, 900, 600}, false},
    {"LeftFullScreen", kLaptop, Saved({41, 80, 900, 600}, kLaptop, true), std::nullopt, false, {41, 80, 900, 600}, true},
    // Left on a large monitor, opened on the laptop: shrunk and moved onto it.
    {"ScreenGotSmaller", kLaptop, Saved({600, 200, 1600, 1000}, {0, 0, 1920, 1080}), std::nullopt, false,
     {1, 20, 1364, 743}, false},
    {"LeftOffTheScreen", kLaptop, Saved({-500, 900, 800, 500}, kLaptop), std::nullopt, false, {1, 263, 800, 500}, false},
    // The size asked for is drawn as asked, even taller than the screen.
    {"SizeWins", kLaptop, Saved({41, 80, 900, 600}, kLaptop, true), WindowRect{0, 0, 450, 800}, false,
     {458, 20, 450, 800}, false},
    {"FullScreenAsked", kLaptop, std::nullopt, std::nullopt, true, {89, 20, 1188, 743}, true},
};

// The row names become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Window, WindowPlan, ::testing::ValuesIn(kPlans), [](const auto& i) { return std::string(i.param.name); });

TEST(WindowState, ReadsWhatItWritesAndRefusesTheRest) {
    const WindowState s = Saved({41, 80, 900, 600}, kLaptop, true);
    auto back = WindowState::FromText(s.ToText());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->window, s.window);
    EXPECT_EQ(back->screen, s.screen);
    EXPECT_TRUE(back->fullscreen);
    // Being valid JSON is not enough: an array, a window without all its numbers, a 3x3 window and
    // a width given as a word must each come back empty. An exception would fail the test as well.
    for (const char* bad : {"", "not json", "{\"window\": {\"x\": 1}}", "[1, 2]",
                            "{\"window\": {\"x\": 0, \"y\": 0, \"w\": 3, \"h\": 3}, \"screen\": {\"x\": 0, \"y\": 0, \"w\": 1366, \"h\": 768}}",
                            "{\"window\": {\"x\": 0, \"y\": 0, \"w\": \"wide\", \"h\": 600}, \"screen\": {\"x\": 0, \"y\": 0, \"w\": 1366, \"h\": 768}}"})
        EXPECT_FALSE(WindowState::FromText(bad)) << bad;
}

// ---- the real program on a laptop's screen ----------------------------------

using namespace apptest;

// What the window system reports, as opposed to what the program planned. The client rectangle
// leaves out the frame, and ok stays false unless both sizes are positive.
struct Geometry {
    WindowRect client;
    FrameBorders frame;
    bool ok = false;
};

// Returns standard output only. The exit status is dropped, so a command that fails silently looks
// like one that found nothing, and callers test for an empty string.
std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        ::pclose(p);
    }
    return out;
}

// Reads the number behind the first occurrence of the label; atoi skips the spaces between. A
// missing label gives a value far off any screen, so a lost width or height makes Measure report
// not ok.
int After(const std::string& text, const std::string& label) {
    size_t at = text.find(label);
    return at == std::string::npos ? -100000 : std::atoi(text.c_str() + at + label.size());
}

class LaptopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("KAVRIN_BINARY_DIR");
        const char* src = std::getenv("KAVRIN_SOURCE_DIR");
        // A skip in SetUp also keeps the test body from running, so a machine without the build or
        // the tools reports a skip and not a failure.
        if (!bin || !src) GTEST_SKIP() << "KAVRIN_BINARY_DIR and KAVRIN_SOURCE_DIR are set by CTest";
        program = fs::path(bin) / "src/app/kavrin";
        repo = src;
        if (!fs::exists(program)) GTEST_SKIP() << "the program is not built: " << program;
        for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/xwininfo", "/usr/bin/xprop", "/usr/bin/openbox"})
            if (!fs::exists(tool)) GTEST_SKIP() << "needs " << tool << " (scripts/install-deps installs it)";
        // The process id keeps test programs running at the same time out of each other's folders.
        scratch = std::make_unique<ScratchFolder>(fs::temp_directory_path() / ("kavrin-window-" + std::to_string(getpid())));
        fs::create_directories(scratch->path / "data");
    }

    // Takes a size such as "1366x768" and adds the colour depth. It returns void because the
    // ASSERT macros need that, so the display's name is handed on through the member.
    void OpenScreen(const std::string& size) {
        wm = std::make_unique<Child>();
        xvfb = std::make_unique<Child>();
        display = StartDisplay(*xvfb, size + "x24");
        ASSERT_FALSE(display.empty()) << "the virtual display did not start";
        ASSERT_TRUE(wm->Start({"/usr/bin/openbox"}, {"DISPLAY=" + display}, -1, (scratch->path / "wm.log").string()));
        Sleep(0.8);  // the window manager takes the screen
    }

    // Runs an X tool against the virtual display, not the developer's own. Error text is thrown
    // away, so it cannot be mistaken for an answer.
    std::string X(const std::string& tool, const std::string& args) { return Shell("DISPLAY=" + display + " " + tool + " " + args + " 2>/dev/null"); }

    // Starts the program, waits for its window and for the frame to settle.
    bool Launch(const std::vector<std::string>& extra = {}) {
        // Each launch gets the same data folder, which is how one run's window reaches the next.
        std::vector<std::string> args = {program.string(), "--content", (repo / "assets/content").string(), "--resources",
                                          (repo / "assets/resources").string(), "--mute", "--data",
                                          (scratch->path / "data").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        app = std::make_unique<Child>();
        if (!app->Start(args, {"DISPLAY=" + display, "LP_NUM_THREADS=1"}, -1, (scratch->path / "program.log").string()))
            return false;
        // Waits about 30 seconds at most, in steps of 0.1. The loop runs only while window is
        // empty, so the id of an earlier run must be cleared first, as Quit does.
        for (int i = 0; i < 300 && window.empty(); ++i) {
            // The anchors demand the exact title. Should several windows match, the first line of
            // the answer is used.
            std::string id = X("/usr/bin/xdotool", "search --name '^KAVRIN$'");
            if (!id.empty()) window = id.substr(0, id.find('\n'));
            else Sleep(0.1);
        }
        Sleep(1.5);  // the frame comes, the window is fitted to it
        return !window.empty();
    }

    Geometry Measure() {
        Geometry g;
        const std::string info = X("/usr/bin/xwininfo", "-id " + window);
        g.client = {After(info, "Absolute upper-left X:"), After(info, "Absolute upper-left Y:"), After(info, "Width:"),
                    After(info, "Height:")};
        const std::string extents = X("/usr/bin/xprop", "-id " + window + " _NET_FRAME_EXTENTS");
        int l = 0, r = 0, t = 0, b = 0;
        const size_t eq = extents.find('=');
        // The property lists left, right, top, bottom. Without it there is no equals sign and the
        // borders stay 0.
        if (eq != std::string::npos) std::sscanf(extents.c_str() + eq + 1, " %d, %d, %d, %d", &l, &r, &t, &b);
        // Reordered for FrameBorders: an answer of "1, 1, 20, 5" becomes {20, 1, 5, 1}.
        g.frame = {t, l, b, r};
        g.ok = g.client.w > 0 && g.client.h > 0;
        return g;
    }

    // Escape on the menu leaves the app, as the players leave it.
    void Quit() {
        X("/usr/bin/xdotool", "key --window " + window + " Escape");
        // Leaves the program up to about 5 seconds to finish by itself.
        for (int i = 0; i < 50 && app->Running(); ++i) Sleep(0.1);
        EXPECT_FALSE(app->Running()) << "the program did not leave on Escape";
        app.reset();
        window.clear();
    }

    std::string Describe(const Geometry& g) {
        std::ostringstream s;
        s << g.client.w << "x" << g.client.h << " at " << g.client.x << "," << g.client.y << " (frame " << g.frame.top << " "
          << g.frame.left << " " << g.frame.bottom << " " << g.frame.right << ")";
        return s.str();
    }

    fs::path program, repo;
    std::unique_ptr<ScratchFolder> scratch;
    // Members are destroyed last to first: the program goes before the window manager, that before
    // the display both use, and the scratch folder after all three.
    std::unique_ptr<Child> xvfb, wm, app;
    std::string display, window;
};

// The stages depend on each other: each start reads what the previous run left in the data folder,
// so their order matters.
TEST_F(LaptopWindow, FitsTheScreenIsRememberedAndRefittedWhenTheScreenChanges) {
    OpenScreen("1366x768");
    // A first start: landscape, title bar and frame on the screen.
    ASSERT_TRUE(Launch());
    Geometry first = Measure();
    ASSERT_TRUE(first.ok);
    EXPECT_GT(first.client.w, first.client.h) << Describe(first);
    EXPECT_GT(first.frame.top, 0) << "the window manager drew no title bar";
    EXPECT_TRUE(InsideWithFrame(first.client, kLaptop, first.frame)) << Describe(first);
    // The exact height depends on the real frame. This bound allows 68 pixels for it out of 768.
    EXPECT_GE(first.client.h, 700) << "as large as fits: " << Describe(first);

    // Moved and resized by the players, then left: it comes back so.
    X("/usr/bin/xdotool", "windowsize " + window + " 900 560");
    X("/usr/bin/xdotool", "windowmove " + window + " 200 120");
    Sleep(0.8);
    // The place is measured, not taken as 200, 120, since a window manager may count the frame
    // when it moves a window.
    const Geometry moved = Measure();
    Quit();
    ASSERT_TRUE(Launch());
    const Geometry again = Measure();
    EXPECT_EQ(again.client, moved.client) << Describe(again) << " after " << Describe(moved);

    // Full screen (F11) is remembered too.
    X("/usr/bin/xdotool", "key --window " + window + " F11");
    Sleep(1);
    Quit();
    ASSERT_TRUE(Launch());
    const Geometry full = Measure();
    // In full screen the client area itself must cover the whole display.
    EXPECT_EQ(full.client, kLaptop) << Describe(full);
    X("/usr/bin/xdotool", "key --window " + window + " F11");
    Sleep(1);
    // This run began in full screen, so the windowed rectangle must have survived the restart
    // beside the full-screen flag.
    EXPECT_EQ(Measure().client, moved.client) << "back to the window it was";

    // --size wins over what was left, and does not replace it.
    Quit();
    // Reads the saved state as raw text, so the later comparison notices any rewrite that changes
    // even one character.
    const auto Left = [this] {
        std::ifstream in(scratch->path / "data" / "window.json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    const std::string left = Left();
    // 800 is taller than the 768 pixel screen, so this also shows that an asked size is not cut
    // down.
    ASSERT_TRUE(Launch({"--size", "450x800"}));
    const Geometry asked = Measure();
    EXPECT_EQ(asked.client.w, 450);
    EXPECT_EQ(asked.client.h, 800);
    Quit();
    EXPECT_EQ(Left(), left);

    // The same data on a smaller screen: fitted to it, frame and all.
    std::ofstream(scratch->path / "data" / "window.json")
        << "{\"window\": {\"x\": 100, \"y\": 60, \"w\": 1188, \"h\": 743}, \"fullscreen\": false, "
           "\"screen\": {\"x\": 0, \"y\": 0, \"w\": 1366, \"h\": 768}}\n";
    // Whatever uses the display goes before the display itself. The new one then starts with
    // nothing left from the old screen.
    app.reset();
    wm.reset();
    xvfb.reset();
    OpenScreen("1024x600");
    ASSERT_TRUE(Launch());
    const Geometry small = Measure();
    EXPECT_TRUE(InsideWithFrame(small.client, {0, 0, 1024, 600}, small.frame)) << Describe(small);
    // A window 1188 wide cannot fit in 1024, but it should lose little more than it must.
    EXPECT_GE(small.client.w, 900) << Describe(small);
    Quit();
}

}  // namespace
