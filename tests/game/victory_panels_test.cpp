// The victory screen: score rules, statistics in both countdown modes, the
// game-over report, sharing the picture and quitting.
#include "shared_panels_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/VictoryScreen.h"
#include "platform/NativeMessages.h"
#include "platform/Platform.h"
#include "platform/ShareBridge.h"
#include "platform/UrlOpener.h"

namespace panelstest {
namespace {

using kavrin::VictoryScreen;
namespace fs = std::filesystem;

// Keeps the parameters of each finished game for the test to read, and lets the test switch
// analytics off between two reports.
struct RecordingAnalytics : kavrin::platform::Analytics {
    bool enabled = true;
    std::vector<kavrin::platform::AnalyticsParams> over;
    bool IsEnabled() const override { return enabled; }
    void GameStart(const kavrin::platform::AnalyticsParams&) override {}
    void GameOver(const kavrin::platform::AnalyticsParams& p) override { over.push_back(p); }
};

// Only notes the call and never reports back, so the screen stays in its sharing state until the
// test posts the report itself.
struct RecordingShare : kavrin::platform::ShareBridge {
    std::vector<std::vector<std::string>> calls;
    void SharePicture(const std::string& path, const std::string& a, const std::string& b,
                      const std::string& name) override {
        calls.push_back({path, a, b, name});
    }
};

class VictoryPanelsTest : public PanelsTest {
protected:
    VictoryScreen* victory() { return adv->victoryScreen(); }
    // Plays `seconds` of game, asking `hints` distinct first hints.
    void Play(float seconds, int hints) {
        RunFor(seconds);
        adv->setRequestedHintCount(hints);
    }
    // Counts the star images that are lit, to compare what the players see with the computed
    // score.
    int Stars() {
        int n = 0;
        for (auto& s : victory()->starImages) n += s->enabled() ? 1 : 0;
        return n;
    }
};

// Each case plays a new game up to the given time, sets the hints and shows the screen. In the
// last case a base of 3 loses stars both for time and for hints, which would fall below two, and
// two is what remains.
TEST_F(VictoryPanelsTest, ScoreRules) {
    struct Case {
        const char* what;
        int base;
        float elapsed;
        int hints;
        bool extraFound;
        int stars;
    } cases[] = {
        {"base 0 counts as five", 0, 100, 0, false, 5},
        {"a base above five shows five", 7, 100, 0, false, 5},
        {"unfound extra time shrinks the budget: 3100 s > 3000 s", 0, 3100, 0, false, 4},
        {"found extra time keeps the budget", 0, 3100, 0, true, 5},
        {"two hint thresholds reached", 5, 100, 6, false, 3},
        {"below the first threshold", 5, 100, 2, false, 5},
        {"never below two stars", 3, 3700, 7, false, 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(StartGame());
        // Code 6600 is the one that carries the extra time; marking it used stands for the players
        // having found it.
        adv->cfg->GetCode(6600)->SetUsed(c.extraFound);
        // At a hundred times the speed even the longest case, 3700 s, takes about 37 s of
        // stepping, within the 60 given.
        adv->setTimeFactor(100);
        RunUntil([&] { return adv->elapsedTime() >= c.elapsed; }, 60);
        adv->setRequestedHintCount(c.hints);
        victory()->Show(c.base);
        Step();
        // The value and the images are checked separately, since a right score could still light
        // the wrong number of stars.
        EXPECT_EQ(victory()->eval(), c.stars);
        EXPECT_EQ(Stars(), c.stars);
        // A fresh game for the next case, so no time, hints or used code carry over. The last
        // SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

// Feeds known penalties straight into the game and reads the texts twice, first as minutes with
// the count in brackets, then as the count alone.
TEST_F(VictoryPanelsTest, StatisticsInBothCountdownModes) {
    ASSERT_TRUE(StartGame());
    adv->OnButtonPenalty();  // the adventure's two minutes
    for (int i = 0; i < 4; ++i) adv->MachineError(false, true, 1);
    // The second argument is the minutes that get added up: two calls with 3 give "6 min (2)", and
    // the trap call with 3 and 2 gives "2 min (1)". The trap is kept out of the code total.
    adv->CodePenalty(3, 3);
    adv->CodePenalty(3, 3);
    adv->CodePenalty(3, 2, true);  // a trap code
    victory()->Show(5);
    Step();
    EXPECT_EQ(victory()->codeText->text, "6 min (2)");
    EXPECT_EQ(victory()->trapText->text, "2 min (1)");
    EXPECT_EQ(victory()->penaltyText->text, "2 min (1)");
    EXPECT_EQ(victory()->machineText->text, "4 min (4)");
    EXPECT_EQ(victory()->hintText->text, "0");

    // With the countdown hidden the texts drop the minutes. No step follows the second Show, so
    // Show itself must have set them.
    adv->setTimerMode(kavrin::TimerMode::Hidden);
    victory()->Show(5);
    EXPECT_EQ(victory()->codeText->text, "2");
    EXPECT_EQ(victory()->trapText->text, "1");
    EXPECT_EQ(victory()->penaltyText->text, "1");
    EXPECT_EQ(victory()->machineText->text, "4");
}

TEST_F(VictoryPanelsTest, TimeTextAndPictureSize) {
    // Seconds are cut, not rounded: 3725.9 s is 62 minutes and 5.9 seconds and reads "62:05".
    // Minutes run past 60 instead of turning into hours.
    EXPECT_EQ(VictoryScreen::TimeText(62 * 60 + 5.9f), "62:05");
    EXPECT_EQ(VictoryScreen::TimeText(59.99f), "00:59");
    EXPECT_EQ(VictoryScreen::TimeText(0), "00:00");
    // The longer side is brought down to max and the other follows: 1080 x 1920 with 800 gives
    // 1080 * 800 / 1920 = 450 wide. A picture that already fits is left alone, and a max of 0
    // means no limit.
    struct Case { int w, h, max, ew, eh; } cases[] = {
        {1080, 2160, 800, 400, 800},
        {1080, 1920, 800, 450, 800},
        {720, 600, 800, 720, 600},
        {1080, 1920, 0, 1080, 1920},
    };
    for (auto& c : cases) {
        int w = 0, h = 0;
        VictoryScreen::PictureSize(c.w, c.h, c.max, w, h);
        EXPECT_EQ(w, c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.eh) << c.w << "x" << c.h;
    }
}

TEST(VictoryPicture, ScaleDownAveragesBlocksAndKeepsOrientation) {
    // 4 x 2 screen: left half white, right half black, bottom row half alpha.
    std::vector<uint8_t> src;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t v = x < 2 ? 255 : 0;
            // Row 0 gets the half alpha and is the bottom one, so a mix-up of rows or columns
            // would show in the result.
            src.insert(src.end(), {v, v, v, static_cast<uint8_t>(y == 0 ? 128 : 255)});
        }
    // Each output pixel averages a 2 x 2 block. Its alpha is (128 + 128 + 255 + 255) / 4 = 191.5,
    // cut to 191; white must stay on the left.
    EXPECT_EQ(VictoryScreen::ScaleDown(src, 4, 2, 2, 1), (std::vector<uint8_t>{255, 255, 255, 191, 0, 0, 0, 191}));
    // At the same size each block is a single pixel, so the picture comes back unchanged.
    EXPECT_EQ(VictoryScreen::ScaleDown(src, 4, 2, 4, 2), src);
}

TEST_F(VictoryPanelsTest, ShowPlaysTheVictoryMusicAndReportsTheGame) {
    auto analytics = std::make_unique<RecordingAnalytics>();
    // Taken before the ownership moves to the platform, so the test can still read and switch the
    // recorder.
    RecordingAnalytics* a = analytics.get();
    kavrin::platform::Platform::SetAnalytics(std::move(analytics));
    ASSERT_TRUE(StartGame());
    RunFor(10);
    victory()->Show(4);
    Step();
    EXPECT_TRUE(Shown(victory()));
    EXPECT_EQ(adv->currentMusicName(), "ad0_victory.mp3");
    ASSERT_EQ(a->over.size(), 1u);
    const auto& p = a->over[0];
    // An assertion, since the checks below index into the list. The order of the keys counts as
    // well as their names.
    ASSERT_EQ(p.size(), 9u);
    const char* keys[] = {"Adventure", "Language", "Time", "Pauses", "Score", "Code Penalties", "Penalties",
                          "Machine Errors", "Hints"};
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(p[i].first, keys[i]);
    // std::get throws on another type, so these checks also fix how each value is sent: text, a
    // float for the time, an int for the score.
    EXPECT_EQ(std::get<std::string>(p[0].second), "Panels");
    EXPECT_EQ(std::get<std::string>(p[1].second), "English");
    EXPECT_NEAR(std::get<float>(p[2].second), 10, 0.2);
    EXPECT_EQ(std::get<int>(p[4].second), 4);

    a->enabled = false;
    victory()->Show(4);
    EXPECT_EQ(a->over.size(), 1u) << "nothing is sent while analytics is off";
}

// Follows one share through its stages: the buttons hide, the next frame is captured and written,
// the bridge is called about a second later, and the sharing state lasts until the report comes
// in.
TEST_F(VictoryPanelsTest, ShareWritesTheJpegWithoutTheButtonsAndWaitsForTheBridge) {
    auto share = std::make_unique<RecordingShare>();
    RecordingShare* s = share.get();
    kavrin::platform::Platform::SetShare(std::move(share));
    // A size above the picture's limit, so the JPEG read back must be scaled: 1080 x 2160 becomes
    // 400 x 800.
    engine::Screen::width = 1080;
    engine::Screen::height = 2160;
    ASSERT_TRUE(StartGame());
    victory()->Show(5);
    Step();
    // In place before the button is pressed, because the path is logged during that call.
    engine::LogCapture log;
    victory()->OnButtonShare();
    fs::path jpg = data / "kavrin.jpg";
    EXPECT_TRUE(log.Contains(jpg.string()));
    EXPECT_FALSE(Shown(victory()->notSharedRoot.get())) << "the buttons stay out of the picture";
    // The capture belongs to this frame; the buttons must be hidden before it and back after it.
    Step();
    EXPECT_TRUE(Shown(victory()->notSharedRoot.get())) << "the buttons come back after the capture";
    ASSERT_TRUE(fs::exists(jpg));
    std::ifstream in(jpg, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::DecodedImage img;
    ASSERT_TRUE(engine::ImageCodec::current().Decode(bytes, img));
    EXPECT_EQ(img.width, 400);
    EXPECT_EQ(img.height, 800);

    // Together with the step above this stays just under a second; the next 0.2 s crosses it.
    RunFor(0.9f);
    EXPECT_TRUE(s->calls.empty()) << "the bridge is called a second later";
    RunFor(0.2f);
    ASSERT_EQ(s->calls.size(), 1u);
    // The last argument names the object that the answer is to be sent to, the same name the test
    // posts to below.
    EXPECT_EQ(s->calls[0], (std::vector<std::string>{jpg.string(), "", "", victory()->gameObject()->name}));
    EXPECT_TRUE(victory()->sharing());
    RunFor(2);
    EXPECT_TRUE(victory()->sharing()) << "it waits for the report";

    // The report is addressed by object name and method name and is delivered in the steps that
    // follow, not inside Post.
    kavrin::platform::NativeMessages::Post(victory()->gameObject()->name, "AndroidSharingDone", "shared");
    Step(2);
    EXPECT_TRUE(log.Contains("SharingDone:shared"));
    EXPECT_FALSE(victory()->sharing());
}

TEST_F(VictoryPanelsTest, DesktopShareCopiesThePictureAndTellsThePlayers) {
    auto share = std::make_unique<kavrin::platform::DesktopShareBridge>();
    // Sends the copy to a folder inside the test's own data instead of the user's pictures.
    share->destinationOverride = (data / "Pictures").string();
    kavrin::platform::Platform::SetShare(std::move(share));
    ASSERT_TRUE(StartGame());
    victory()->Show(5);
    Click(victory()->notSharedRoot->transform()->Find("Share")->gameObject()->GetComponent<engine::Button>());
    // The desktop bridge reports by itself once the copy is made, so no message is posted here.
    EXPECT_TRUE(RunUntil([&] { return victory()->sharingDone(); }, 3));
    // Said in words, with the folder's name; the folder itself opens from a button.
    EXPECT_EQ(victory()->shareInfoText->text, "The picture is in your Pictures folder.");
    EXPECT_EQ(victory()->savedFolder(), (data / "Pictures").string());
    ASSERT_TRUE(Shown(victory()->openFolderButton.get()));
    std::vector<std::string> launched;
    // Stands in for starting a program: it keeps the arguments and answers that the launch worked.
    kavrin::platform::UrlOpener::SetLauncher([&](const std::vector<std::string>& argv) {
        launched = argv;
        return true;
    });
    Click(victory()->openFolderButton->GetComponent<engine::Button>());
    // Put back before the local list that the launcher writes to goes out of scope.
    kavrin::platform::UrlOpener::SetLauncher(nullptr);
    // The folder is an argument of its own, not part of a command line, so spaces or signs in its
    // name need no quoting.
    EXPECT_EQ(launched, (std::vector<std::string>{"xdg-open", (data / "Pictures").string()}));
}

// The folder button opens only a folder that exists, named by an absolute
// path, as one argument: a report naming anything else opens nothing.
TEST_F(VictoryPanelsTest, TheFolderButtonOpensOnlyARealFolder) {
    int launches = 0;
    kavrin::platform::UrlOpener::SetLauncher([&](const std::vector<std::string>&) { return ++launches > 0; });
    // A relative path, one that looks like an option, a folder that does not exist and an empty
    // one. Each must be refused before the launcher is reached, which the count of zero confirms.
    for (const char* path : {"relative/dir", "-rf", "/no/such/folder/anywhere", ""})
        EXPECT_FALSE(kavrin::platform::UrlOpener::OpenFolder(path)) << path;
    EXPECT_EQ(launches, 0);
    EXPECT_TRUE(kavrin::platform::UrlOpener::OpenFolder(data.string()));
    EXPECT_EQ(launches, 1);
    kavrin::platform::UrlOpener::SetLauncher(nullptr);

    ASSERT_TRUE(StartGame());
    victory()->Show(5);
    Step();
    // Only the start of the report decides the message; the reason after it is not shown to the
    // players.
    victory()->AndroidSharingDone("not saved: disk full");  // the desktop bridge's report
    EXPECT_EQ(victory()->shareInfoText->text, "The picture could not be saved.");
    EXPECT_FALSE(Shown(victory()->openFolderButton.get()));
}

// The browser's share sheet or its download leaves no folder behind: the
// players hear what happened, and no folder button shows.
TEST_F(VictoryPanelsTest, TheBrowsersReportsAreSaidWithoutAFolder) {
    ASSERT_TRUE(StartGame());
    victory()->Show(5);
    Step();
    // The file name after "downloaded: " is repeated in the sentence. A cancelled share says
    // nothing, and as it follows the download it also shows that the earlier text is cleared.
    const std::pair<const char*, const char*> reports[] = {
        {"shared", "The picture was shared."},
        {"downloaded: kavrin-2027-01-03_10-00-00.jpg", "The picture was downloaded as kavrin-2027-01-03_10-00-00.jpg."},
        {"cancelled", ""},
        {"not saved: this page cannot share", "The picture could not be saved."},
    };
    for (const auto& [report, said] : reports) {
        victory()->AndroidSharingDone(report);
        EXPECT_EQ(victory()->shareInfoText->text, said) << report;
        EXPECT_FALSE(Shown(victory()->openFolderButton.get())) << report;
    }
}

TEST_F(VictoryPanelsTest, QuitAsksFirstAndNoStaysOnTheScreen) {
    ASSERT_TRUE(StartGame());
    victory()->Show(5);
    Step();
    Click(victory()->notSharedRoot->transform()->Find("Quit")->gameObject()->GetComponent<engine::Button>());
    Step();
    ASSERT_TRUE(ChoiceShown());
    EXPECT_EQ(ChoiceMessage(), "Leave the game?");
    // The second choice, No: the question closes and the victory screen is still there.
    Answer(1);
    EXPECT_FALSE(ChoiceShown());
    EXPECT_TRUE(Shown(victory()));

    // Asked again through the handler itself, this time to answer yes.
    victory()->OnQuit();
    Step();
    Answer(0);
    // The change of scene takes some frames, so the test waits up to 3 s for the menu.
    EXPECT_TRUE(RunUntil([] { return engine::SceneManager::GetActiveScene()->name() == "Menu"; }, 3));
}

}  // namespace
}  // namespace panelstest
