// The real program on a virtual X display: it opens straight on the sample
// adventure, the keyboard presses play and types a code, and the screen
// then shows that code's result card. Skipped (with the reason) when the
// program is not built or the display tools are missing.
#include <gtest/gtest.h>

#include "app_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using namespace apptest;

bool Snapshot(const std::string& display, const fs::path& ppm, const fs::path& png) {
    const std::string base = "/usr/bin/import -display " + display + " -window root -depth 8 ";
    return std::system((base + "ppm:" + ppm.string() + " 2>/dev/null").c_str()) == 0 &&
           std::system((base + png.string() + " 2>/dev/null").c_str()) == 0;
}

TEST(AppScreen, TheKeyboardPlaysAndTypesACodeThatShowsItsCard) {
    fs::path program, repo;
    if (std::string why = FindProgram(program, repo, {"/usr/bin/Xvfb", "/usr/bin/import"}); !why.empty()) GTEST_SKIP() << why;
    Child xvfb;
    X x;  // closed before the display server ends
    if (!x.Load()) GTEST_SKIP() << "needs libX11 and libXtst to send keys";

    const fs::path work = fs::temp_directory_path() / ("kavrin-app-" + std::to_string(getpid()));
    fs::create_directories(work / "data");

    const std::string display = StartDisplay(xvfb, "450x800x24");
    ASSERT_FALSE(display.empty()) << "the virtual display did not start";
    for (int i = 0; i < 100 && !x.display; ++i) {
        x.display = x.OpenDisplay(display.c_str());
        if (!x.display) Sleep(0.1);
    }
    ASSERT_NE(x.display, nullptr) << "the virtual display did not start";

    Child app;
    ASSERT_TRUE(app.Start({program.string(), "--content", (repo / "assets/content").string(), "--resources",
                           (repo / "assets/resources").string(), "--scene", "Adventure", "--adventure", "Bruvane", "--mute", "--size",
                           "450x800", "--data", (work / "data").string()},
                          {"DISPLAY=" + display, "LP_NUM_THREADS=1"}));
    // Waits (up to `seconds`) for the screen to show something; false on time-out.
    auto waitFor = [&](Picture& pic, const char* name, double seconds, const std::function<bool(const Picture&)>& ok) {
        for (double t = 0; t < seconds; t += 0.5) {
            if (Snapshot(display, work / (std::string(name) + ".ppm"), work / (std::string(name) + ".png")) &&
                pic.Read(work / (std::string(name) + ".ppm")) && ok(pic))
                return true;
            Sleep(0.5);
        }
        return false;
    };
    // The countdown's cream digits across the top: the game screen is up.
    auto countdownShown = [](const Picture& p) { return p.Count(30, 95, 420, 230, 250, 237, 214) > 1500; };
    // The card's number "4693" in the amber accent, at the top of a card as tall as its text and cards.
    auto cardShown = [](const Picture& p) { return p.Count(90, 200, 360, 290, 245, 178, 82) > 600; };

    Picture before, after;
    ASSERT_TRUE(waitFor(before, "before", 30, countdownShown)) << "no game screen: " << (work / "before.png");
    ASSERT_TRUE(app.Running()) << "the program ended early";
    Sleep(1.5);  // the fade-in
    x.MoveTo(225, 400);  // keys go to the window under the pointer
    EXPECT_FALSE(cardShown(before));
    x.Key("space");
    Sleep(0.5);
    for (const char* k : {"4", "6", "9", "3", "Return"}) x.Key(k);
    EXPECT_TRUE(waitFor(after, "after", 15, cardShown)) << "no result card: " << (work / "after.png");

    if (!HasFailure()) fs::remove_all(work);
}

}  // namespace

namespace {

// An adventure asked for on the command line that the menu would leave out
// is refused before any window opens, with the reason.
TEST(AppRefusal, ABrokenAdventureIsRefusedWithItsReason) {
    fs::path program, repo;
    if (std::string why = FindProgram(program, repo); !why.empty()) GTEST_SKIP() << why;
    const fs::path work = fs::temp_directory_path() / ("kavrin-refusal-" + std::to_string(getpid()));
    struct Case { const char* folder; const char* file; const char* reason; } cases[] = {
        {"Unparsed", R"({"ID": "Unparsed", "maxTime": )", "it does not parse"},
        {"HalfBound", R"({"ID": "HalfBound", "hiddenObjectMode": "Sometimes", "maxTime": 600})", "it does not bind"},
        {"Backwards", R"({"ID": "Backwards", "maxTime": -60})", "\"maxTime\" is -60 s"},
        {"Endless", R"({"ID": "Endless", "maxTime": 600, "totalTime": 90000})", "\"totalTime\" is 90000 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        fs::create_directories(work / "GameData" / c.folder);
        std::ofstream(work / "GameData" / c.folder / (std::string(c.folder) + ".json")) << c.file;
        const std::string command = "SDL_VIDEODRIVER=offscreen " + program.string() + " --content " + work.string() +
                                    " --resources " + (repo / "assets/resources").string() +
                                    " --mute --data " + (work / "data").string() + " --adventure " + c.folder + " 2>&1";
        FILE* out = popen(command.c_str(), "r");
        ASSERT_NE(out, nullptr);
        std::string text;
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
        const int status = pclose(out);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << text;
        EXPECT_NE(text.find(std::string("kavrin: cannot open the adventure ") + c.folder + ": " + c.reason), std::string::npos)
            << text;
    }
    fs::remove_all(work);
}

}  // namespace
