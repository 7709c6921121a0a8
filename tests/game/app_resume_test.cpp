// The real program on a virtual X display, killed mid-game the way the
// system ends an app (SIGKILL: no chance to save anything then), and started
// again: the menu offers the game, and after "Resume" the game screen is the
// one the players left, paused, until they press play. Skipped (with the
// reason) when the program is not built or the display tools are missing.
#include <gtest/gtest.h>

#include "app_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

using namespace apptest;

// Pixels that differ by more than a little between two screens in a rectangle.
int Differing(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1 && y < a.height && y < b.height; ++y)
        for (int x = x0; x < x1 && x < a.width && x < b.width; ++x) {
            const unsigned char* p = &a.rgb[(static_cast<size_t>(y) * a.width + x) * 3];
            const unsigned char* q = &b.rgb[(static_cast<size_t>(y) * b.width + x) * 3];
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24) ++n;
        }
    return n;
}

TEST(AppResume, ResumeAfterSigkillShowsTheGameAsItWasPaused) {
    fs::path program, repo;
    if (std::string why = FindProgram(program, repo, {"/usr/bin/Xvfb", "/usr/bin/import", "/usr/bin/convert"}); !why.empty())
        GTEST_SKIP() << why;
    Child xvfb;
    X x;  // closed before the display server ends
    if (!x.Load()) GTEST_SKIP() << "needs libX11 and libXtst to send keys and clicks";

    ScratchFolder scratch(fs::temp_directory_path() / ("kavrin-resume-" + std::to_string(getpid())));
    const fs::path work = scratch.path;
    fs::create_directories(work / "data");
    fs::create_directories(work / "home");

    const int w = 540, h = 960;  // half the layout's 1080x1920
    const std::string display = StartDisplay(xvfb, std::to_string(w) + "x" + std::to_string(h) + "x24");
    ASSERT_FALSE(display.empty()) << "the virtual display did not start";
    for (int i = 0; i < 50 && !x.display; ++i) {
        x.display = x.OpenDisplay(display.c_str());
        if (!x.display) Sleep(0.1);
    }
    ASSERT_NE(x.display, nullptr) << "cannot open " << display;

    auto start = [&](Child& app, bool straightToTheGame) {
        std::vector<std::string> args = {program.string(), "--content", (repo / "assets/content").string(),
                                         "--resources", (repo / "assets/resources").string(), "--mute", "--size",
                                         std::to_string(w) + "x" + std::to_string(h), "--data", (work / "data").string()};
        if (straightToTheGame) args.insert(args.end(), {"--scene", "Adventure", "--adventure", "Tuto"});
        return app.Start(args, {"DISPLAY=" + display, "LP_NUM_THREADS=1", "HOME=" + (work / "home").string(),
                                "XDG_CONFIG_HOME=" + (work / "home/.config").string(),
                                "XDG_CACHE_HOME=" + (work / "home/.cache").string()});
    };
    auto snapshot = [&](const std::string& name, Picture& pic) {
        const fs::path ppm = work / (name + ".ppm");
        const std::string cmd = "/usr/bin/import -display " + display + " -window root -depth 8 ppm:" + ppm.string() +
                                " 2>/dev/null";
        return std::system(cmd.c_str()) == 0 && pic.Read(ppm);
    };
    // Waits (up to `seconds`) for the screen to show something; the last
    // screen is kept as NAME.png for a look.
    auto waitFor = [&](Picture& pic, const std::string& name, double seconds, const std::function<bool(const Picture&)>& ok) {
        bool shown = false;
        for (double t = 0; t < seconds && !shown; t += 0.3) {
            shown = snapshot(name, pic) && ok(pic);
            if (!shown) Sleep(0.3);
        }
        std::system(("/usr/bin/convert " + (work / (name + ".ppm")).string() + " " + (work / (name + ".png")).string() +
                     " 2>/dev/null")
                        .c_str());
        return shown;
    };
    // The countdown's cream digits across the top, and the play button's
    // copper square in the middle (shown only while paused).
    const int timerY0 = 120, timerY1 = 270;
    auto gameShown = [&](const Picture& p) { return p.Count(40, timerY0, 500, timerY1, 250, 237, 214, 60) > 3000; };
    // Paused, the countdown dims under the amber word "Paused".
    auto pausedWord = [&](const Picture& p) { return p.Count(40, timerY0, 500, timerY1, 245, 179, 82, 50) > 1500; };
    auto paused = [&](const Picture& p) {
        return (gameShown(p) || pausedWord(p)) && p.Count(200, 360, 340, 500, 160, 90, 40, 60) > 6000;
    };
    // The offer: the amber "Resume" button on the right of its box.
    auto offerShown = [&](const Picture& p) { return p.Count(290, 555, 465, 610, 241, 163, 66, 40) > 150 * 40; };

    Child first;
    ASSERT_TRUE(start(first, true));
    Picture fresh;
    ASSERT_TRUE(waitFor(fresh, "fresh", 30, paused)) << "no game screen: " << (work / "fresh.png");
    Sleep(1.5);  // the fade-in
    ASSERT_TRUE(snapshot("fresh", fresh));
    x.MoveTo(w / 2, h / 3);  // keys go to the window under the pointer
    x.Key("space");
    Sleep(0.5);
    for (const char* k : {"8", "8", "0", "0", "Return"}) x.Key(k);  // a trap: two minutes
    Sleep(0.8);
    x.Key("Return");  // closes its card
    Sleep(0.5);
    x.Click(445, 845);  // the penalty button: one more minute and an alert
    Sleep(0.5);
    x.Key("Return");  // closes the alert
    Sleep(2);
    x.MoveTo(w / 2, h / 3);
    x.Key("space");  // paused
    Picture left;
    ASSERT_TRUE(waitFor(left, "left", 5, paused)) << "not paused: " << (work / "left.png");
    Sleep(1);  // the music's fade-out
    ASSERT_TRUE(snapshot("left", left));
    EXPECT_GT(Differing(fresh, left, 40, timerY0, 500, timerY1), 500) << "three minutes and more are not on the countdown";
    ASSERT_TRUE(first.Running()) << "the program ended early";
    first.Kill();
    ASSERT_TRUE(fs::exists(work / "data/game-save.json")) << "nothing saved";

    Child second;
    ASSERT_TRUE(start(second, false));  // the way players start it: splash, menu
    Picture offer;
    ASSERT_TRUE(waitFor(offer, "offer", 30, offerShown)) << "no offer to resume: " << (work / "offer.png");
    Sleep(0.5);
    x.Click(377, 582);  // Resume
    Picture resumed;
    ASSERT_TRUE(waitFor(resumed, "resumed", 10, paused)) << "no paused game: " << (work / "resumed.png");
    Sleep(1.5);  // the fade-in
    ASSERT_TRUE(snapshot("resumed", resumed));
    // The same screen: the countdown where it stood, the same switches.
    const int differing = Differing(left, resumed, 0, 0, w, h);
    EXPECT_LT(differing, w * h / 200) << "the resumed screen differs: " << (work / "left.png") << " "
                                      << (work / "resumed.png");
    Sleep(2);
    Picture still;
    ASSERT_TRUE(snapshot("still", still));
    EXPECT_EQ(Differing(resumed, still, 40, timerY0, 500, timerY1), 0) << "the countdown runs before play";

    x.MoveTo(w / 2, h / 3);
    x.Key("space");  // the players press play
    Sleep(2.5);
    Picture playing;
    ASSERT_TRUE(waitFor(playing, "playing", 5, gameShown));
    EXPECT_GT(Differing(resumed, playing, 40, timerY0, 500, timerY1), 200) << "the countdown does not go on";
    EXPECT_TRUE(second.Running()) << "the program ended";
}

}  // namespace
