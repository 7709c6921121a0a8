// The real program on a virtual X display, driven by real X input from
// xdotool: mouse drags, keys and the focus ring, with the program's own
// trace of what was pressed ("--trace-ui") telling where each input went.
// Skipped (with the reason) when the program or the display tools are missing.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "packs/PackReader.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace apptest;

constexpr int kWidth = 450, kHeight = 800;

class XProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string why = FindProgram(program, repo, {"/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/import"}); !why.empty())
            GTEST_SKIP() << why;
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        scratch = std::make_unique<ScratchFolder>(fs::temp_directory_path() /
                                                  ("kavrin-x-" + std::to_string(getpid()) + "-" + name));
        fs::create_directories(scratch->path / "data");
        display = StartDisplay(xvfb, std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24");
        ASSERT_FALSE(display.empty()) << "the virtual display did not start";
    }

    fs::path Work() const { return scratch->path; }
    fs::path LogFile() const { return Work() / "program.log"; }

    // Starts the program with the trace on and waits for its window (a
    // sanitizer build on a busy machine takes a while).
    bool Launch(const std::vector<std::string>& extra) {
        std::vector<std::string> args = {program.string(), "--content", (repo / "assets/content").string(),
                                          "--resources", (repo / "assets/resources").string(), "--mute", "--size",
                                          std::to_string(kWidth) + "x" + std::to_string(kHeight), "--data",
                                          (Work() / "data").string(), "--trace-ui"};
        args.insert(args.end(), extra.begin(), extra.end());
        if (!app.Start(args, {"DISPLAY=" + display, "LP_NUM_THREADS=1"}, -1, LogFile().string())) {
            ADD_FAILURE() << "the program did not start";
            return false;
        }
        bool window = false;
        for (int i = 0; i < 600 && !window && app.Running(); ++i) {
            window = Xdo("search --name KAVRIN") == 0;
            if (!window) Sleep(0.1);
        }
        if (!window) {
            ADD_FAILURE() << "no window; log: " << Log();
            return false;
        }
        Xdo("mousemove " + std::to_string(kWidth / 2) + " " + std::to_string(kHeight / 2));  // keys go where the pointer is
        return true;
    }

    int Xdo(const std::string& command) {
        const std::string line = "DISPLAY=" + display + " /usr/bin/xdotool " + command + " >/dev/null 2>&1";
        return std::system(line.c_str());
    }
    void Key(const std::string& keys) {
        Xdo("key --delay 80 " + keys);
        Sleep(0.25);
    }
    // Holds a key for `seconds`.
    void Hold(const std::string& key, double seconds) {
        Xdo("keydown " + key);
        Sleep(seconds);
        Xdo("keyup " + key);
    }
    void Type(const std::string& digits) {
        for (char c : digits) Key(std::string(1, c));
    }

    std::string Log() const {
        std::ifstream in(LogFile());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    size_t Mark() const { return Log().size(); }
    std::string Since(size_t mark) const {
        std::string all = Log();
        return mark < all.size() ? all.substr(mark) : std::string();
    }
    // Waits until a line containing `needle` appears after `mark`.
    bool WaitFor(const std::string& needle, double seconds, size_t mark = 0) {
        for (double t = 0; t < seconds; t += 0.1) {
            if (Since(mark).find(needle) != std::string::npos) return true;
            Sleep(0.1);
        }
        return false;
    }
    // Waits until keys reach the panel at `path` (a key nothing uses, F12, probes it).
    bool WaitForFront(const std::string& path, double seconds) {
        for (double t = 0; t < seconds; t += 0.5) {
            const size_t mark = Mark();
            Key("F12");
            // Twice in a row: a fade that starts next does not count.
            if (WaitFor(" to " + path + "\n", 1, mark)) {
                Sleep(0.4);
                const size_t again = Mark();
                Key("F12");
                if (WaitFor(" to " + path + "\n", 1, again)) return true;
            }
        }
        return false;
    }
    // Tabs until the ring is on an element whose path ends with `end`.
    bool FocusOn(const std::string& end, int maxTabs = 40) {
        for (int i = 0; i < maxTabs; ++i) {
            const size_t mark = Mark();
            Key("Tab");
            if (!WaitFor("UI focus ", 2, mark)) continue;  // a fade in front swallowed it
            std::string since = Since(mark);
            const size_t at = since.rfind("UI focus ");
            std::string line = since.substr(at + 9, since.find('\n', at) - at - 9);
            if (line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0) return true;
        }
        return false;
    }
    // Presses the focused element with Enter and checks that it was `end`.
    bool PressFocused(const std::string& end) {
        const size_t mark = Mark();
        Key("Return");
        return WaitFor("UI press ", 4, mark) && Since(mark).find(end + "\n") != std::string::npos;
    }
    // The game screen ready and started by its play button.
    void StartGame() {
        ASSERT_TRUE(WaitForFront("GameCanvas", 60)) << Log();
        ASSERT_TRUE(FocusOn("GameCanvas/Play")) << Log();
        ASSERT_TRUE(PressFocused("GameCanvas/Play")) << Log();
    }
    // A code typed on the keyboard opens the keypad with its first digit.
    void Code(const std::string& digits) {
        const size_t mark = Mark();
        Type(digits);
        Key("Return");
        ASSERT_TRUE(WaitFor("UI press GameCanvas/NumberInput/Keypad/Ok", 4, mark)) << Since(mark);
    }
    bool Snapshot(Picture& pic) {
        const fs::path ppm = Work() / "screen.ppm";
        const std::string cmd = "/usr/bin/import -display " + display + " -window root -depth 8 ppm:" + ppm.string() +
                                " 2>/dev/null";
        return std::system(cmd.c_str()) == 0 && pic.Read(ppm);
    }

    fs::path program, repo;
    std::unique_ptr<ScratchFolder> scratch;
    Child xvfb;  // ends after the program
    std::string display;
    Child app;
};

TEST_F(XProgram, MouseDragReachesTheLastPageOfHowToPlay) {
    ASSERT_TRUE(Launch({}));
    ASSERT_TRUE(WaitForFront("MenuCanvas", 60)) << Log();
    size_t mark = Mark();
    Xdo("mousemove 279 223 click 1");  // the "How to play" tab, the third of four
    ASSERT_TRUE(WaitFor("UI press MenuCanvas/Tabs/Tab_How to play", 4, mark)) << Since(mark);
    for (int page = 2; page <= 3; ++page) {
        mark = Mark();
        // Dragged most of a page to the left and held there a moment: the row
        // follows the pointer past half a page, so it turns on release.
        Xdo("mousemove 400 480 mousedown 1 sleep 0.05 mousemove 330 480 sleep 0.05 mousemove 250 480 sleep 0.05 "
            "mousemove 170 480 sleep 0.05 mousemove 80 480 sleep 0.6 mouseup 1");
        EXPECT_TRUE(WaitFor("UI page " + std::to_string(page) + " of Pages", 4, mark))
            << "page " << page << ": " << Since(mark);
        Sleep(0.8);  // the row springs onto the page
    }
    // The third dot is the lit one: six dots of 40 px centred on the 450 px
    // window, the third at 205 px.
    Picture pic;
    ASSERT_TRUE(Snapshot(pic));
    long sum = 0, n = 0;
    for (int y = 735; y < 775; ++y)
        for (int x = 100; x < 350; ++x) {
            const unsigned char* p = &pic.rgb[(static_cast<size_t>(y) * pic.width + x) * 3];
            if (p[0] > 200 && p[1] > 120 && p[1] < 200 && p[2] < 110) {
                sum += x;
                ++n;
            }
        }
    ASSERT_GT(n, 20) << "no lit dot";
    EXPECT_NEAR(sum / n, 205, 12) << "the lit dot is not the third";
}

TEST_F(XProgram, KeyboardEnterClosesComingSoonAndEscapeGoesBackOneLevel) {
    ASSERT_TRUE(Launch({}));
    ASSERT_TRUE(WaitForFront("MenuCanvas", 60)) << Log();
    ASSERT_TRUE(FocusOn("Tabs/Tab_Boxes"));
    ASSERT_TRUE(PressFocused("Tabs/Tab_Boxes"));
    ASSERT_TRUE(FocusOn("Box_BOX_SOON/Card"));
    ASSERT_TRUE(PressFocused("Box_BOX_SOON/Card"));
    Sleep(0.6);  // the box opens
    ASSERT_TRUE(FocusOn("Adventure_Talmor/Play"));
    ASSERT_TRUE(PressFocused("Adventure_Talmor/Play"));
    ASSERT_TRUE(WaitForFront("MenuCanvas/Dialogs/AlertDialog", 6)) << "no coming-soon alert";
    size_t mark = Mark();
    Key("Return");
    EXPECT_TRUE(WaitFor("UI press MenuCanvas/Dialogs/AlertDialog/Dialog/Ok", 4, mark)) << Since(mark);
    EXPECT_TRUE(WaitForFront("MenuCanvas", 6));
    for (const char* level : {"the open box", "the boxes tab"}) {
        Key("Escape");  // closes one level, the app stays
        Sleep(1.0);
        EXPECT_TRUE(app.Running()) << level;
    }
    Key("Escape");  // from the adventures: the platform's back key leaves
    for (int i = 0; i < 30 && app.Running(); ++i) Sleep(0.1);
    EXPECT_FALSE(app.Running());
}

TEST_F(XProgram, FocusTabReachesAndPressesThePlayButtonWithAVisibleRing) {
    ASSERT_TRUE(Launch({"--scene", "Adventure", "--adventure", "Tuto"}));
    ASSERT_TRUE(WaitForFront("GameCanvas", 60)) << Log();
    ASSERT_TRUE(FocusOn("GameCanvas/Play")) << Log();
    Sleep(0.3);
    Picture pic;
    ASSERT_TRUE(Snapshot(pic));
    // The play button sits in the middle of the screen, its ring around it.
    EXPECT_GT(pic.Count(140, 230, 310, 410, 255, 209, 64, 60), 200) << "no focus ring around the play button";
    ASSERT_TRUE(PressFocused("GameCanvas/Play"));
}

TEST_F(XProgram, KeyboardEscapeClosesTheHintScreenWithoutAskingToLeave) {
    ASSERT_TRUE(Launch({"--scene", "Adventure", "--adventure", "Tuto"}));
    StartGame();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(FocusOn("GameCanvas/Hint"));
    ASSERT_TRUE(PressFocused("GameCanvas/Hint"));
    Type("12");
    size_t mark = Mark();
    Key("Return");
    ASSERT_TRUE(WaitFor("UI press GameCanvas/NumberInput/Keypad/Ok", 4, mark));
    ASSERT_TRUE(WaitForFront("GameCanvas/HintScreen", 6)) << "no hint screen: " << Since(mark);
    mark = Mark();
    Key("Escape");
    EXPECT_TRUE(WaitFor("UI press GameCanvas/HintScreen/Close", 4, mark)) << Since(mark);
    EXPECT_TRUE(WaitForFront("GameCanvas", 6));
    EXPECT_EQ(Since(mark).find("ChoiceDialog"), std::string::npos);
}

TEST_F(XProgram, KeyboardSolvesTheAntennaWithTheArrowKeys) {
    ASSERT_TRUE(Launch({"--scene", "Adventure", "--adventure", "Vosk"}));
    StartGame();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(FocusOn("GameCanvas/Machine"));
    ASSERT_TRUE(PressFocused("GameCanvas/Machine"));
    Type("48");
    size_t mark = Mark();
    Key("Return");
    ASSERT_TRUE(WaitFor("UI antenna view", 5, mark)) << "the antenna does not turn: " << Since(mark);
    // Steer as a player would, by the view: long presses from afar, taps near.
    auto view = [this] {
        const std::string log = Log();
        const size_t at = log.rfind("UI antenna view ");
        return std::atoi(log.c_str() + at + 16);
    };
    // The relay mast stands at 120 degrees: on target, the view's left edge
    // is at 0.21 of a turn (half a quarter-turn view before the mast).
    constexpr int kTarget = 21;
    bool solved = false;
    for (int round = 0; round < 80 && !solved; ++round) {
        int d = kTarget - view();
        if (d > 50) d -= 100;
        if (d < -50) d += 100;
        const std::string key = d > 0 ? "Right" : "Left";
        if (std::abs(d) >= 12) Hold(key, 0.5);
        else if (std::abs(d) > 1) Hold(key, 0.12);
        Sleep(0.4);
        if (std::abs(kTarget - view()) <= 2) {
            Sleep(2.4);  // two seconds on target
            mark = Mark();
            Key("F12");
            solved = WaitFor(" to GameCanvas/MachineScreen/SolutionScreen\n", 2, mark);
        }
    }
    ASSERT_TRUE(solved) << "view " << view();
    mark = Mark();
    Key("Return");
    EXPECT_TRUE(WaitFor("UI press GameCanvas/MachineScreen/SolutionScreen/Card/SolutionOk", 4, mark)) << Since(mark);
}

// From the menu to the End code without the mouse: the tutorial card, play,
// a code card, the training machine, the End code and its card, then the
// victory screen, whose quit asks first and Enter answers "no".
TEST_F(XProgram, KeyboardPlaysTheTutorialFromTheMenuToItsEndCode) {
    ASSERT_TRUE(Launch({}));
    ASSERT_TRUE(WaitForFront("MenuCanvas", 60)) << Log();
    ASSERT_TRUE(FocusOn("Adventure_Tuto"));
    ASSERT_TRUE(PressFocused("Adventure_Tuto"));
    StartGame();
    if (HasFatalFailure()) return;

    Code("0012");
    ASSERT_TRUE(WaitForFront("GameCanvas/CodeScreen", 6));
    Key("Return");
    ASSERT_TRUE(WaitForFront("GameCanvas", 6));

    ASSERT_TRUE(FocusOn("GameCanvas/Machine"));
    ASSERT_TRUE(PressFocused("GameCanvas/Machine"));
    Type("1");
    Key("Return");
    ASSERT_TRUE(WaitForFront("GameCanvas/AlertDialog", 6)) << "the training machine's help";
    Key("Return");
    ASSERT_TRUE(WaitForFront("GameCanvas/MachineScreen", 6));
    for (const char* s : {"SwitchA", "SwitchC"}) {
        ASSERT_TRUE(FocusOn(s));
        const size_t mark = Mark();
        Key("space");
        ASSERT_TRUE(WaitFor(std::string(s) + "\n", 4, mark));
    }
    ASSERT_TRUE(FocusOn("Body/Step0"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(PressFocused("Body/Step0"));
    ASSERT_TRUE(FocusOn("Body/Step1"));
    ASSERT_TRUE(PressFocused("Body/Step1"));
    ASSERT_TRUE(FocusOn("Body/Ok"));
    ASSERT_TRUE(PressFocused("Body/Ok"));
    ASSERT_TRUE(WaitForFront("GameCanvas/MachineScreen/SolutionScreen", 6)) << Log();
    Key("Return");
    ASSERT_TRUE(WaitForFront("GameCanvas", 6));

    Code("4242");
    ASSERT_TRUE(WaitForFront("GameCanvas/CodeScreen", 6));
    Key("Return");
    ASSERT_TRUE(WaitForFront("GameCanvas/VictoryScreen", 8)) << "no victory screen";
    size_t mark = Mark();
    Key("Escape");
    ASSERT_TRUE(WaitFor("UI press GameCanvas/VictoryScreen/NotShared/Quit", 4, mark));
    ASSERT_TRUE(WaitForFront("GameCanvas/ChoiceDialog", 6));
    mark = Mark();
    Key("Return");
    EXPECT_TRUE(WaitFor("UI press GameCanvas/ChoiceDialog/Dialog/Choice2", 4, mark)) << "Enter never quits";
    EXPECT_TRUE(WaitForFront("GameCanvas/VictoryScreen", 6));
    EXPECT_TRUE(app.Running());
}

// Leaving with the keyboard and the mouse, as players do: Enter on the quit
// question stays in the game; "Yes" leaves it kept, and the menu offers it;
// "New game" there asks first, Enter answers "No" (the main button) and goes
// back to the offer, and Enter again resumes the game, paused; only "Yes"
// to the question throws it away.
TEST_F(XProgram, LeavingKeepsTheGameAndANewGameIsAskedFirst) {
    ASSERT_TRUE(Launch({"--scene", "Adventure", "--adventure", "Tuto"}));
    StartGame();
    const fs::path save = Work() / "data/game-save.json";
    for (int i = 0; i < 20 && !fs::exists(save); ++i) Sleep(0.1);
    ASSERT_TRUE(fs::exists(save)) << "no save once the game runs";

    Key("Escape");
    ASSERT_TRUE(WaitForFront("GameCanvas/ChoiceDialog", 6)) << Log();
    size_t mark = Mark();
    Key("Return");
    ASSERT_TRUE(WaitFor("UI press GameCanvas/ChoiceDialog/Dialog/Choice2", 4, mark)) << "Enter did not answer No: " << Since(mark);
    ASSERT_TRUE(WaitForFront("GameCanvas", 6)) << "still asked";

    Key("Escape");
    ASSERT_TRUE(WaitForFront("GameCanvas/ChoiceDialog", 6));
    ASSERT_TRUE(FocusOn("ChoiceDialog/Dialog/Choice1")) << Log();
    ASSERT_TRUE(PressFocused("ChoiceDialog/Dialog/Choice1")) << Log();
    ASSERT_TRUE(WaitForFront("MenuCanvas/ResumeOffer/Panel", 10)) << "no offer after leaving: " << Log();
    EXPECT_TRUE(fs::exists(save)) << "leaving threw the game away";

    ASSERT_TRUE(FocusOn("ResumeOffer/Panel/Box/NewGame")) << Log();
    ASSERT_TRUE(PressFocused("ResumeOffer/Panel/Box/NewGame")) << Log();
    EXPECT_TRUE(fs::exists(save)) << "lost before the answer";
    mark = Mark();
    Key("Return");  // the question's main button: No
    ASSERT_TRUE(WaitFor("UI press MenuCanvas/ResumeOffer/Panel/Box/Resume", 4, mark)) << Since(mark);
    EXPECT_TRUE(fs::exists(save)) << "Enter threw the game away";
    mark = Mark();
    Key("Return");  // back at the offer: Resume
    ASSERT_TRUE(WaitFor("Resumed the saved game of Tuto", 10, mark)) << Since(mark);
    ASSERT_TRUE(WaitForFront("GameCanvas", 10));

    // Leave again and start afresh: "New game", then "Yes".
    Key("Escape");
    ASSERT_TRUE(WaitForFront("GameCanvas/ChoiceDialog", 6));
    ASSERT_TRUE(FocusOn("ChoiceDialog/Dialog/Choice1"));
    ASSERT_TRUE(PressFocused("ChoiceDialog/Dialog/Choice1"));
    ASSERT_TRUE(WaitForFront("MenuCanvas/ResumeOffer/Panel", 10)) << Log();
    ASSERT_TRUE(FocusOn("ResumeOffer/Panel/Box/NewGame"));
    ASSERT_TRUE(PressFocused("ResumeOffer/Panel/Box/NewGame"));
    ASSERT_TRUE(FocusOn("ResumeOffer/Panel/Box/NewGame"));
    ASSERT_TRUE(PressFocused("ResumeOffer/Panel/Box/NewGame"));  // "Yes"
    for (int i = 0; i < 20 && fs::exists(save); ++i) Sleep(0.1);
    EXPECT_FALSE(fs::exists(save)) << "the game is still kept after Yes";
    ASSERT_TRUE(WaitForFront("MenuCanvas", 6)) << "the offer is still up";
}

}  // namespace

// ---- adventure packs on the real program ----------------------------------
//
// Each sample, packed by the authors' tool, goes to a program whose content
// does not have it built in and whose resources lack its own sounds and
// cover: given on the command line, or dropped on the window through the X
// drag-and-drop protocol as a file manager drops it. It is installed, its
// play script plays it from the data folder to its End (its sounds found in
// its own folder), and the menu's Remove takes it away again.
#ifndef KAVRIN_XDND_DROP
#define KAVRIN_XDND_DROP ""  // built where the X library is
#endif

struct PackRun {
    const char* sample;
    bool dropped;  // else given on the command line
};

void PrintTo(const PackRun& r, std::ostream* os) { *os << r.sample << (r.dropped ? ", dropped" : ", on the command line"); }

class XPackProgram : public XProgram, public ::testing::WithParamInterface<PackRun> {
protected:
    fs::path Tool() const { return program.parent_path().parent_path().parent_path() / "tools/kavrin-tools/kavrin-tools"; }

    int Run(const std::string& command) {
        const std::string line = command + " >>" + (Work() / "tools.log").string() + " 2>&1";
        return std::system(line.c_str());
    }
    std::string ToolLog() const {
        std::ifstream in(Work() / "tools.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_P(XPackProgram, InstallsPlaysToItsEndAndIsRemoved) {
    const std::string id = GetParam().sample;
    const fs::path content = Work() / "content", resources = Work() / "resources", pack = Work() / (id + ".kavrin");
    if (!fs::exists(Tool())) GTEST_SKIP() << "needs " << Tool();
    if (GetParam().dropped && !fs::exists(KAVRIN_XDND_DROP)) GTEST_SKIP() << "needs the drop helper (xdnd_drop)";
    ASSERT_EQ(Run("'" + Tool().string() + "' pack " + id + " --author 'The KAVRIN team' --out '" + pack.string() +
                  "' --content '" + (repo / "assets/content").string() + "' --resources '" + (repo / "assets/resources").string() + "'"),
              0)
        << ToolLog();
    // The program's own copy of the content and resources, without the sample.
    fs::copy(repo / "assets/content", content, fs::copy_options::recursive);
    fs::copy(repo / "assets/resources", resources, fs::copy_options::recursive);
    fs::remove_all(content / "GameData" / id);
    fs::remove(content / "Covers" / (id + ".jpg"));
    kavrin::packs::NullSink sink;
    auto read = kavrin::packs::ReadPackFile(pack.string(), sink);
    ASSERT_TRUE(read.ok());
    for (const auto& f : read.manifest->files)
        if (f.path.rfind("resources/", 0) == 0) fs::remove(resources / f.path.substr(10));
    const std::vector<std::string> folders = {"--content", content.string(), "--resources", resources.string()};

    std::vector<std::string> args = folders;
    if (!GetParam().dropped) args.push_back(pack.string());
    ASSERT_TRUE(Launch(args));
    if (GetParam().dropped) {
        ASSERT_TRUE(WaitForFront("MenuCanvas", 60)) << Log();
        std::string window;
        {
            const std::string cmd = "DISPLAY=" + display + " /usr/bin/xdotool search --name '^KAVRIN$' 2>/dev/null";
            std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
            char line[64] = {0};
            if (pipe && fgets(line, sizeof line, pipe.get())) window = line;
        }
        ASSERT_FALSE(window.empty());
        ASSERT_EQ(Run("DISPLAY=" + display + " '" KAVRIN_XDND_DROP "' " + window.substr(0, window.find('\n')) + " '" +
                      pack.string() + "'"),
                  0)
            << ToolLog();
    }
    ASSERT_TRUE(WaitFor("Installed the adventure " + id + " 1.0", 30)) << Log();
    ASSERT_TRUE(WaitForFront("MenuCanvas/Dialogs/AlertDialog", 10)) << "no word of the installing";
    Key("Return");
    ASSERT_TRUE(WaitForFront("MenuCanvas", 6));
    const fs::path installed = Work() / "data" / "adventures" / id;
    ASSERT_TRUE(fs::is_regular_file(installed / "content" / "GameData" / id / (id + ".json")));

    // Its play script, on the installed copy.
    ASSERT_EQ(Run("'" + Tool().string() + "' play --adventure " + id + " --script '" +
                  (repo / "tools/scripts" / (id + ".play")).string() + "' --content '" + content.string() +
                  "' --resources '" + resources.string() + "' --data '" + (Work() / "data").string() + "'"),
              0)
        << ToolLog();
    EXPECT_NE(ToolLog().find("passed"), std::string::npos);

    // Removed from the menu: Remove, then Yes.
    ASSERT_TRUE(FocusOn("Adventure_" + id + "/Remove", 60)) << Log();
    ASSERT_TRUE(PressFocused("Adventure_" + id + "/Remove"));
    ASSERT_TRUE(WaitForFront("MenuCanvas/Dialogs/ChoiceDialog", 6));
    ASSERT_TRUE(FocusOn("ChoiceDialog/Dialog/Choice1"));
    ASSERT_TRUE(PressFocused("ChoiceDialog/Dialog/Choice1"));
    EXPECT_TRUE(WaitFor("Removed the adventure " + id, 10)) << Log();
    EXPECT_FALSE(fs::exists(installed));
}

INSTANTIATE_TEST_SUITE_P(Samples, XPackProgram,
                         ::testing::Values(PackRun{"Tuto", true}, PackRun{"Ostravel", false}, PackRun{"Vosk", true},
                                           PackRun{"Talmor", false}, PackRun{"Bruvane", true}),
                         [](const ::testing::TestParamInfo<PackRun>& info) {
                             return std::string(info.param.sample) + (info.param.dropped ? "_Dropped" : "_CommandLine");
                         });
