// The real program on a virtual X display, played to the end: the tutorial's
// End code opens the victory screen with its stars and statistics, and a
// real click on Share writes the result picture to the data folder and a
// copy to the pictures folder. Skipped (with the reason) when the program is
// not built or the display tools are missing.
#include <gtest/gtest.h>

#include "app_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using namespace apptest;

TEST(AppVictory, TheEndCodeShowsTheStarsAndShareWritesThePicture) {
    fs::path program, repo;
    if (std::string why = FindProgram(program, repo, {"/usr/bin/Xvfb", "/usr/bin/import", "/usr/bin/convert"}); !why.empty())
        GTEST_SKIP() << why;
    Child xvfb;
    X x;  // closed before the display server ends
    if (!x.Load()) GTEST_SKIP() << "needs libX11 and libXtst to send keys and clicks";

    ScratchFolder scratch(fs::temp_directory_path() / ("kavrin-victory-" + std::to_string(getpid())));
    const fs::path work = scratch.path;
    fs::create_directories(work / "data");
    fs::create_directories(work / "home");
    const fs::path pictures = work / "pictures";

    // 540x960 is half the layout's 1080x1920, so the screen positions below
    // are the layout's units halved; its picture must be scaled down to the
    // 800-pixel height limit: round(540 / 960 * 800) = 450 wide.
    const int screenW = 540, screenH = 960, pictureW = 450, pictureH = 800;
    const double screenScale = screenH / 1920.0, pictureScale = pictureH / 1920.0;  // per layout unit
    const std::string display = StartDisplay(xvfb, std::to_string(screenW) + "x" + std::to_string(screenH) + "x24");
    ASSERT_FALSE(display.empty()) << "the virtual display did not start";
    for (int i = 0; i < 50 && !x.display; ++i) {
        x.display = x.OpenDisplay(display.c_str());
        if (!x.display) Sleep(0.1);
    }
    ASSERT_NE(x.display, nullptr) << "cannot open " << display;

    Child app;
    ASSERT_TRUE(app.Start({program.string(), "--content", (repo / "assets/content").string(), "--resources",
                           (repo / "assets/resources").string(), "--scene", "Adventure", "--adventure", "Tuto", "--mute",
                           "--size", std::to_string(screenW) + "x" + std::to_string(screenH), "--data",
                           (work / "data").string()},
                          // Nothing may land in the user's own folders.
                          {"DISPLAY=" + display, "LP_NUM_THREADS=1", "HOME=" + (work / "home").string(),
                           "XDG_CONFIG_HOME=" + (work / "home/.config").string(),
                           "XDG_CACHE_HOME=" + (work / "home/.cache").string(),
                           "XDG_PICTURES_DIR=" + pictures.string()}));

    auto snapshot = [&](const std::string& name, Picture& pic) {
        const fs::path ppm = work / (name + ".ppm");
        const std::string cmd = "/usr/bin/import -display " + display + " -window root -depth 8 ppm:" + ppm.string() +
                                " 2>/dev/null";
        return std::system(cmd.c_str()) == 0 && pic.Read(ppm);
    };
    // Waits (up to `seconds`) for the screen to show something; on time-out
    // the last screen is kept as NAME.png for a look.
    auto waitFor = [&](Picture& pic, const std::string& name, double seconds, const std::function<bool(const Picture&)>& ok) {
        for (double t = 0; t < seconds; t += 0.3) {
            if (snapshot(name, pic) && ok(pic)) return true;
            Sleep(0.3);
        }
        std::system(("/usr/bin/convert " + (work / (name + ".ppm")).string() + " " + (work / (name + ".png")).string() +
                     " 2>/dev/null")
                        .c_str());
        return false;
    };
    const int r = 245, g = 178, b = 82;  // the panels' amber accent (stars, title)
    // Star i of five: 120 units square, 150 apart from x = 180, top 523 (halved on screen).
    auto starLit = [&](const Picture& p, int i, double scale) {
        const int x0 = static_cast<int>((180 + 150 * i) * scale), y0 = static_cast<int>(523 * scale);
        const int side = static_cast<int>(120 * scale);
        // A lit star fills about a fifth of its square (JPEG blurs its edges);
        // the empty one behind it is a dim outline, far from the accent.
        return p.Count(x0, y0, x0 + side, y0 + side, r, g, b, 60) > side * side / 8;
    };
    auto litStars = [&](const Picture& p, double scale) {
        int n = 0;
        for (int i = 0; i < 5; ++i) n += starLit(p, i, scale) ? 1 : 0;
        return n;
    };
    // Mostly the victory screen's dark brown backdrop.
    auto victoryShown = [&](const Picture& p) {
        return p.Count(0, 0, p.width, p.height, 28, 19, 13, 12) > p.width * p.height / 3 && litStars(p, screenScale) == 5;
    };

    Picture game;
    ASSERT_TRUE(waitFor(game, "game", 30, [](const Picture& p) { return p.Count(0, 0, p.width, p.height, 0, 0, 0, 6) <
                                                                         p.width * p.height / 2; }))
        << "no game screen: " << (work / "game.png");
    ASSERT_TRUE(app.Running()) << "the program ended early";
    Sleep(1.5);  // the fade-in
    x.MoveTo(screenW / 2, screenH / 3);  // keys go to the window under the pointer
    EXPECT_FALSE(victoryShown(game));
    x.Key("space");
    Sleep(0.5);
    for (const char* k : {"4", "2", "4", "2", "Return"}) x.Key(k);
    // The End card, with its copper score button under its text.
    Picture card;
    ASSERT_TRUE(waitFor(card, "card", 10, [](const Picture& p) { return p.Count(150, 600, 390, 645, 158, 92, 36) > 240 * 45 / 2; }))
        << "no End card: " << (work / "card.png");
    EXPECT_FALSE(victoryShown(card));
    x.Key("Return");  // closes it: the victory screen instead of waiting out the card

    Picture victory;
    ASSERT_TRUE(waitFor(victory, "victory", 10, victoryShown)) << "no victory screen with five stars: " << (work / "victory.png");
    // "Score" in amber across the top (units 60..180), and the statistics'
    // values in cream on the right of their rows (units 902..1398).
    EXPECT_GT(victory.Count(50, 30, 490, 90, r, g, b), 300) << "no title";
    EXPECT_GT(victory.Count(300, 451, 540, 699, 250, 237, 214, 60), 400) << "no statistics";
    // The Share button: 170 units square, its bottom 180 units up, centred
    // 160 units left of the middle, so its centre is at (380, 1655) units.
    const int shareX = 380, shareY = 1920 - 180 - 85;
    auto buttonShown = [&](const Picture& p, double scale) {
        const int half = static_cast<int>(60 * scale);
        const int cx = static_cast<int>(shareX * scale), cy = static_cast<int>(shareY * scale);
        return p.Count(cx - half, cy - half, cx + half, cy + half, 92, 59, 33, 30) > half * half;
    };
    EXPECT_TRUE(buttonShown(victory, screenScale)) << "no Share button where the layout puts it";

    x.Click(static_cast<int>(shareX * screenScale), static_cast<int>(shareY * screenScale));
    // The share bridge's report in words under the buttons (units 1746..1816)
    // comes once the copy is made; the buttons are back by then.
    Picture after;
    ASSERT_TRUE(waitFor(after, "after", 8, [&](const Picture& p) {
        return p.Count(10, 873, 530, 908, 246, 234, 212, 60) > 150 && buttonShown(p, screenScale);
    })) << "no share report on screen: "
        << (work / "after.png");
    EXPECT_TRUE(app.Running()) << "the program ended after sharing";

    const fs::path picture = work / "data/kavrin.jpg";
    ASSERT_TRUE(fs::exists(picture)) << "no picture in the data folder";
    EXPECT_FALSE(fs::exists(work / "data/kavrin.jpg.tmp"));
    std::vector<fs::path> copies;
    if (fs::is_directory(pictures))
        for (auto& e : fs::directory_iterator(pictures)) copies.push_back(e.path());
    ASSERT_EQ(copies.size(), 1u) << "one copy in the pictures folder " << pictures;
    EXPECT_EQ(copies[0].filename().string().rfind("kavrin-", 0), 0u) << copies[0];
    EXPECT_EQ(copies[0].extension(), ".jpg") << copies[0];
    auto bytes = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(copies[0]), bytes(picture)) << "the copy differs from the picture";

    // An independent decoder reads it back at the scaled size.
    Picture shared;
    ASSERT_EQ(std::system(("/usr/bin/convert " + picture.string() + " -depth 8 ppm:" + (work / "shared.ppm").string() +
                           " 2>/dev/null")
                              .c_str()),
              0)
        << "the picture does not decode";
    ASSERT_TRUE(shared.Read(work / "shared.ppm"));
    EXPECT_EQ(shared.width, pictureW);
    EXPECT_EQ(shared.height, pictureH);
    // It shows the result, not the buttons.
    EXPECT_EQ(litStars(shared, pictureScale), 5) << "the picture lacks the stars";
    EXPECT_GT(shared.Count(0, 0, shared.width, shared.height, 28, 19, 13, 24), shared.width * shared.height / 3);
    EXPECT_FALSE(buttonShown(shared, pictureScale)) << "the Share button is in the picture";
}

}  // namespace
