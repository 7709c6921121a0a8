// The table view seen from headless Chromium: the real game screen on the
// headless backend, stepped in real time, with the host on the loopback
// address and two browser screens joined by the code. What the screens
// count must stay within 100 ms of the game's own countdown across play,
// pause, a penalty, a dropped link, a host restart and time over; the cards,
// a hint put on the table and the victory must reach them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputFeed.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/Adventure.h"
#include "game/AlertDialog.h"
#include "game/CodeScreen.h"
#include "game/HintScreen.h"
#include "game/NumberInput.h"
#include "support/GameFixture.h"
#include "tableview/TableViewHost.h"

// Drives the real game frame by frame and compares it with what two browser pages report about the
// same moments. Viewers owns the node process and talks to it through two pipes, commands going
// out as lines and answers coming back as JSON lines. The fixture owns the table view host,
// installs it as the game's table feed, and advances the game only through Frame, so the countdown
// stands still whenever the test waits for an answer. Sample joins both sides by adding the game's
// own remaining time to each page's answer. The order matters: the host is installed before the
// game opens and outlives it. The environ declared here passes the test's environment on to node.
extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A text field of a screen's sample, empty when it is not there.
std::string Field(const json& j, const char* key) {
    // The object check comes first because card and hint are null while nothing is shown. Asking
    // null for a value by key with a default would throw, so the tests read nested fields through
    // this helper.
    return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

// Seconds on a clock that never jumps, used for frame lengths and deadlines. Its zero point means
// nothing to another process, which is why WallMs exists beside it.
double Steady() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
// Milliseconds on the system clock, which the pages can read too. Sample uses it to place a page's
// moment on the steady clock.
double WallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The tests depend on these numbers: a maxTime of 3600 s shows as 60:00, a penaltyTime of 1 takes
// a minute off, and code 12, code 99 and hint 5 are the ones typed later. Their texts are found in
// kTexts under code_ or hint_ and the number.
const char* kAdventure = R"({"ID":"Table","number":501,"maxTime":3600,"totalTime":3600,"penaltyTime":1,
  "wrongCodePenaltyTime":2,
  "codes":[{"number":12,"type":"Code","cardsToTake":"21,22"},{"number":99,"type":"End","extraNumber":4}],
  "hints":[{"number":5}]})";
const char* kTexts = R"({"language":"English","localizations":{"title":"The Test Table",
  "code_12":"The drawer opens.","code_99":"You are out!","hint_5":"Look under the clock."}})";

// The browser side: a node program driving Chromium, one JSON line per command.
class Viewers {
public:
    // Starts node with its standard input and output on two pipes and returns true only once it
    // has answered with ready set. The caller passes the address the pages open and how many pages
    // there are. On a failed start or join, why says what happened.
    bool Launch(const std::string& script, const std::string& url, int count, std::string& why) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return false;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        // The child drops the test's ends of both pipes. If it kept the writing end of its own
        // input, it could never see that input end.
        posix_spawn_file_actions_addclose(&fa, in[1]);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        const std::string n = std::to_string(count);
        const char* argv[] = {"node", script.c_str(), url.c_str(), n.c_str(), nullptr};
        const int rc = posix_spawnp(&_pid, "node", &fa, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&fa);
        // The test's copies of the child's ends must go too. While out[1] stayed open here, read
        // would never report the end of the output, and a node that died would look like a slow
        // one.
        close(in[0]);
        close(out[1]);
        _to = in[1];
        _from = out[0];
        if (rc != 0) {
            why = "node did not start";
            return false;
        }
        // Starting the browser and joining can be slow, hence 40 s. A timeout or an early exit
        // comes back as an object with error and without ready, so it lands in the same branch as
        // a refusal.
        json ready = Read(40);
        if (!ready.value("ready", false)) {
            why = "the screens did not join: " + ready.dump();
            return false;
        }
        return true;
    }
    // Asks node to quit and gives it 50 tries of 100 ms, about 5 s, to go by itself so that it can
    // close its browser. After that it is killed, and the blocking wait collects it so no zombie
    // stays behind. A process that was never started leaves _pid at -1, and there is nothing to
    // do.
    ~Viewers() {
        if (_pid <= 0) return;
        Send("quit");
        for (int i = 0; i < 50; ++i) {
            int status = 0;
            if (waitpid(_pid, &status, WNOHANG) == _pid) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
    }
    void Send(const std::string& line) {
        const std::string l = line + "\n";
        if (write(_to, l.data(), l.size()) < 0) return;
    }
    // The next answer that has `key` (or says what went wrong).
    json ReadFor(const char* key, double seconds) {
        // One deadline covers all the lines read, so a stream of unrelated answers cannot stretch
        // the wait. Each Read gets only the time left. Read reports a timeout as an error, which
        // also ends the loop.
        const double until = Steady() + seconds;
        json j;
        do j = Read(until - Steady());
        while (!j.contains(key) && !j.contains("error"));
        return j;
    }
    json Read(double seconds) {
        // Returns one line as JSON, and an object with error for a timeout, an ended program or a
        // line that does not parse. It does not throw on bad JSON. Bytes beyond the first line
        // stay in _buffer for the next call, since one read may bring half a line or several.
        const double until = Steady() + seconds;
        while (true) {
            // The buffer is searched before the clock is checked, so a line that has already
            // arrived is returned even with no time left.
            const size_t nl = _buffer.find('\n');
            if (nl != std::string::npos) {
                std::string line = _buffer.substr(0, nl);
                _buffer.erase(0, nl + 1);
                json j = json::parse(line, nullptr, false);
                return j.is_discarded() ? json{{"error", line}} : j;
            }
            const double left = until - Steady();
            if (left <= 0) return json{{"error", "no answer from the screens"}};
            pollfd p{_from, POLLIN, 0};
            // The extra millisecond keeps a rest such as 0.4 ms from becoming a poll of 0, which
            // would spin. A timeout or an interrupted poll goes round again, and the deadline
            // check above ends the loop.
            if (poll(&p, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
            char buf[65536];
            const ssize_t got = read(_from, buf, sizeof buf);
            if (got <= 0) return json{{"error", "the screens' program ended"}};
            _buffer.append(buf, static_cast<size_t>(got));
        }
    }

private:
    pid_t _pid = -1;
    int _to = -1, _from = -1;
    std::string _buffer;
};

// SetUp creates the host without starting it; the test starts it, opens the game and then launches
// the viewers. Everything runs on the test's thread, so a wait that should let the game go on has
// to use Pump.
class TableViewScreens : public gametest::GameTest {
protected:
    TableViewScreens() : GameTest("tableview") {}

    void SetUp() override {
        GameTest::SetUp();
        const fs::path root = gametest::SourceRoot();
        const fs::path node = root / "tests/web/node_modules/puppeteer-core";
        // A skip here leaves out the test body, but TearDown still runs. It copes because
        // resetting an empty host or viewers does nothing.
        if (!fs::exists("/usr/bin/chromium") || !fs::exists(node) || std::system("node --version >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "needs node, /usr/bin/chromium and puppeteer-core in tests/web (scripts/install-deps sets them up)";
        // The target folder is created inside the argument list: the comma operator makes it first
        // and then yields the file's path, so it exists before the copy begins.
        fs::copy_file(root / "assets/content/GameData/Locale/English/locale.json",
                      (fs::create_directories(content / "GameData/Locale/English"), content / "GameData/Locale/English/locale.json"));
        gametest::WriteFile(content / "GameData/Table/Table.json", kAdventure);
        gametest::WriteFile(content / "GameData/Table/Locale/English/locale.json", kTexts);

        kavrin::tableview::HostOptions o;
        o.bindAddress = "127.0.0.1";
        o.port = 0;
        host = std::make_unique<kavrin::tableview::TableViewHost>(o);
        // The feed gets a plain pointer while the fixture keeps ownership. TearDown therefore has
        // to take the pointer out before it destroys the host.
        kavrin::TableFeed::Install(host.get());
        script = (root / "tests/web/tableview-viewers.mjs").string();
    }
    void TearDown() override {
        // The browsers go first, while the host they are connected to still exists.
        viewers.reset();
        GameTest::TearDown();  // the game screen closes before the host goes
        kavrin::TableFeed::Install(nullptr);
        host.reset();
    }

    // Frames as long as the real time between them, so that the game's
    // countdown and the browsers' clocks run side by side.
    void Frame() {
        const double now = Steady();
        // The floor of 0.1 ms keeps the step above zero when two frames follow each other at once.
        const double dt = std::max(1e-4, now - _lastFrame);
        engine::Engine::Get().Frame(static_cast<float>(dt), dt);
        // Stores the moment the frame began, not when it ended, so the time spent inside the frame
        // counts in the next step and no real time is lost from the countdown.
        _lastFrame = now;
    }
    // The 15 ms sleep gives the browsers room to run and makes roughly 60 frames a second. The
    // sleep is not lost to the game, as the next Frame measures it.
    void Pump(double seconds) {
        const double until = Steady() + seconds;
        while (Steady() < until) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    }
    // Goes through pointer input, so whatever covers the button on the screen matters as it would
    // for a player. The layout is brought up to date first, or the centre could be that of an old
    // position. Press and release fall in separate frames. A failed ASSERT leaves only this
    // helper; the test goes on.
    void RealClick(engine::Selectable* s) {
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->gameObject()->activeInHierarchy()) << s->gameObject()->name;
        engine::Canvas::ForceUpdateCanvases();
        const engine::Vector2 c = engine::VirtualInput::ScreenCenter(s->gameObject());
        engine::InputFeed::PointerMove(engine::kMousePointer, c);
        engine::InputFeed::PointerDown(engine::kMousePointer, c, 0);
        Frame();
        engine::InputFeed::PointerUp(engine::kMousePointer, c, 0);
        Frame();
    }
    // Presses the mode button, then one key per digit, then Ok. For 0012 that is Key0, Key0, Key1,
    // Key2. The extra frames let the number input open before the first key and take the number
    // after the last.
    void RealType(engine::Button* mode, const std::string& digits) {
        RealClick(mode);
        Frame();
        for (char d : digits) RealClick(Key(std::string("Key") + d));
        RealClick(Key("Ok"));
        Frame();
    }

    // The game's own countdown at a moment of the steady clock.
    double GameRemainingAt(double steady) const {
        // The game's time is that of the last frame, while a page answers a little later, so the
        // time since is taken off. With 3598.00 s left, a factor of 1 and an answer 0.02 s after
        // the frame, the result is 3597.98. Before play, in a pause or after the End code, nothing
        // is taken off.
        const bool running = adv->playing() && !adv->endCode();
        return adv->time() - (running ? adv->timeFactor() * (steady - _lastFrame) : 0);
    }

    json Sample() {
        viewers->Send("sample");
        json s = viewers->ReadFor("pages", 30);
        if (!s.contains("pages") || !s["pages"].is_array() || s["pages"].empty()) {
            ADD_FAILURE() << "the screens did not answer: " << s.dump();
            // Puts one empty page in place of the missing answer, so callers can still index the
            // first page. The missing countdown then fails in ExpectInStep instead of breaking the
            // test.
            s["pages"] = json::array({json::object()});
        }
        // The page's moment on the wall clock, read as the steady clock.
        const double offset = Steady() - WallMs() / 1000;
        for (auto& p : s["pages"]) p["game"] = GameRemainingAt(p.value("wall", 0.0) / 1000 + offset);
        return s;
    }

    // Every screen is connected and counts within 100 ms of the game, and
    // shows that count as the game's text does.
    json ExpectInStep(const std::string& when) {
        json s = Sample();
        EXPECT_TRUE(s.contains("pages")) << when << ": " << s.dump();
        for (auto& p : s["pages"]) {
            // The default is false so that a page which leaves the field out fails too.
            EXPECT_TRUE(p.value("connected", false)) << when << ": " << p.dump();
            if (!p["remaining"].is_number()) {
                ADD_FAILURE() << when << ": no countdown on the screen: " << p.dump();
                continue;
            }
            const double page = p["remaining"].get<double>(), game = p["game"].get<double>();
            EXPECT_NEAR(page, game, 0.1) << when;
            const std::string shown = p.value("shown", "");
            using kavrin::Adventure;
            // Both sides may be within tolerance and still show different seconds when one has
            // just passed a change of second. The text is therefore accepted for the game's time
            // and for 0.1 s to either side.
            EXPECT_TRUE(shown == Adventure::TimeToString(game) || shown == Adventure::TimeToString(game - 0.1) ||
                        shown == Adventure::TimeToString(game + 0.1))
                << when << ": the screen shows " << shown << ", the game " << Adventure::TimeToString(game);
        }
        return s;
    }

    bool UntilAll(const std::function<bool(const json&)>& pred, double seconds, json& last) {
        // Lets the game run 0.1 s before each sample and succeeds when one sample satisfies the
        // condition on every page together. The time is checked only between rounds, so a slow
        // sample may end after it. The latest sample stays in last, both for the failure text and
        // for the checks that follow.
        const double until = Steady() + seconds;
        while (Steady() < until) {
            Pump(0.1);
            last = Sample();
            bool all = last.contains("pages") && !last["pages"].empty();
            for (auto& p : last["pages"]) all = all && pred(p);
            if (all) return true;
        }
        return false;
    }

    void Shots(const std::string& name) {
        // Pictures are taken only when this variable names a folder. Each page size is requested
        // and answered before the next, and no frame runs meanwhile, so the game does not move on
        // between the two sizes.
        const char* dir = std::getenv("KAVRIN_TABLEVIEW_SHOTS");
        if (!dir) return;
        for (auto [w, h] : {std::pair{1920, 1080}, std::pair{390, 844}}) {
            viewers->Send("shot " + std::string(dir) + "/" + name + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png " +
                          std::to_string(w) + " " + std::to_string(h));
            viewers->ReadFor("ok", 60);
        }
    }

    std::unique_ptr<kavrin::tableview::TableViewHost> host;
    std::unique_ptr<Viewers> viewers;
    std::string script;
    double _lastFrame = Steady();
};

TEST_F(TableViewScreens, CountTheGamesCountdownAndShowWhatTheTableMaySee) {
    ASSERT_TRUE(host->Start()) << host->Status().problem;
    OpenGame("Table", false);
    ASSERT_NE(adv, nullptr);
    // Opening the game takes real time. Without this, the first frame would be given all of it as
    // one long step.
    _lastFrame = Steady();
    Frame();

    // Taken once, after the start: qrText is the address both pages open.
    const kavrin::TableStatus st = host->Status();
    viewers = std::make_unique<Viewers>();
    std::string why;
    ASSERT_TRUE(viewers->Launch(script, st.qrText, 2, why)) << why;
    Pump(0.3);
    json s = ExpectInStep("before play");
    EXPECT_EQ(s["pages"][0].value("shown", ""), "60:00");
    Shots("paused");

    RealClick(adv->ui.buttonPlay.get());
    Pump(1.5);
    s = ExpectInStep("playing");
    EXPECT_EQ(s["pages"][0].value("pill", ""), "Playing");

    RealClick(adv->ui.buttonPause.get());
    Pump(1.0);
    s = ExpectInStep("paused");
    EXPECT_EQ(s["pages"][0].value("pill", ""), "Paused");
    RealClick(adv->ui.buttonPlay.get());

    // The penalty is one minute, so 3598.4 should become about 3538.4. The tolerance of 1 s covers
    // the real time that passes in the click's two frames, as the countdown is running.
    const double before = adv->time();
    RealClick(adv->ui.buttonPenalty.get());
    EXPECT_NEAR(adv->time(), before - 60, 1);
    Pump(0.5);
    s = ExpectInStep("after a penalty");
    EXPECT_TRUE(s["pages"][0].value("alert", false)) << "the penalty colours the table's countdown too";
    // A shown dialog is answered by its own buttons before the test goes on to the controls behind
    // it.
    if (adv->alertDialog()->isShown())
        for (auto* b : adv->alertDialog()->GetComponentsInChildren<engine::Button>()) RealClick(b);

    // A hint reaches the table only when the players send it.
    RealType(adv->ui.buttonHint.get(), "5");
    kavrin::HintScreen* hints = adv->hintScreen();
    ASSERT_TRUE(hints->gameObject()->activeInHierarchy());
    Pump(0.3);
    s = Sample();
    EXPECT_TRUE(s["pages"][0]["hint"].is_null()) << "a hint asked is not a hint shown";
    RealClick(hints->tableButton.get());
    ASSERT_TRUE(UntilAll([](const json& p) { return p["hint"].is_object(); }, 3, s)) << s.dump();
    EXPECT_EQ(Field(s["pages"][0]["hint"], "text"), "Look under the clock.");
    Shots("hint");
    RealClick(hints->GetComponentsInChildren<engine::Button>().back());  // back to the game
    for (auto* b : hints->GetComponentsInChildren<engine::Button>())
        if (b->gameObject()->name == "Close") RealClick(b);

    RealType(adv->ui.buttonCode.get(), "0012");
    ASSERT_TRUE(UntilAll([](const json& p) { return p["card"].is_object(); }, 3, s)) << s.dump();
    EXPECT_EQ(Field(s["pages"][0]["card"], "number"), "0012");
    EXPECT_EQ(Field(s["pages"][0]["card"], "text"), "The drawer opens.");
    // The two cards of "21,22" are expected next to each other in the page's text, with no comma
    // between them.
    EXPECT_NE(Field(s["pages"][0]["card"], "take").find("2122"), std::string::npos) << s["pages"][0]["card"].dump();
    EXPECT_TRUE(s["pages"][0]["hint"].is_null()) << "a new card takes the hint's place";
    Shots("card");
    RealClick(adv->codeScreen()->takeButtons[0].get());  // the players take the card: the phone's card closes

    // A dropped link: the screens come back by themselves and count on.
    host->server()->DropViewers();
    ASSERT_TRUE(UntilAll([](const json& p) { return p.value("connected", false); }, 8, s)) << s.dump();
    ExpectInStep("after a dropped link");

    // The host stops and starts again: the screens say so, then rejoin.
    host->Stop();
    Pump(0.5);
    s = Sample();
    // Here the default is true, so a page that does not report its connection fails the check.
    for (auto& p : s["pages"]) {
        EXPECT_FALSE(p.value("connected", true));
        EXPECT_EQ(p.value("status", ""), "The game stopped showing the table. Waiting for it\u2026");
    }
    Shots("stopped");
    std::system(("ss -tanp | grep " + std::to_string(host->Status().running ? 0 : 1) + " >/dev/null; ss -tan | grep -c :" + std::to_string(std::stoi(st.address.substr(st.address.rfind(':') + 1))) + "; ss -tanp | grep :" + std::to_string(std::stoi(st.address.substr(st.address.rfind(':') + 1))) + " | head -5").c_str());
    // The pages are given no new address. They can rejoin only if the restarted host answers where
    // they first found it.
    ASSERT_TRUE(host->Start()) << host->Status().problem;
    ASSERT_TRUE(UntilAll([](const json& p) { return p.value("connected", false); }, 12, s)) << s.dump();
    ExpectInStep("after the host's restart");

    // Time over: the screens count on into overtime, in step.
    adv->setTime(1.2);  // as a Reset code to a second and a bit would
    Pump(2.0);
    s = ExpectInStep("in overtime");
    EXPECT_LT(s["pages"][0]["remaining"].get<double>(), 0);
    EXPECT_NE(s["pages"][0].value("banner", "").find("Time is up!"), std::string::npos) << s.dump();
    Shots("timeover");
    if (adv->alertDialog()->isShown())
        for (auto* b : adv->alertDialog()->GetComponentsInChildren<engine::Button>()) RealClick(b);

    // The End code stops the countdown; closing its card opens the victory.
    RealType(adv->ui.buttonCode.get(), "0099");
    Pump(0.5);
    // With the End code entered, GameRemainingAt stops taking time off, so this also checks that
    // the pages have stopped counting.
    s = ExpectInStep("after the end code");
    EXPECT_EQ(Field(s["pages"][0]["card"], "text"), "You are out!");
    RealClick(adv->codeScreen()->scoreButton.get());
    ASSERT_TRUE(UntilAll([](const json& p) { return p.value("banner", "").find("Victory!") != std::string::npos; }, 3, s))
        << s.dump();
    // The same 4 that the End code carries as extraNumber in kAdventure.
    EXPECT_EQ(s["pages"][0].value("stars", 0), 4);
    Shots("victory");
}

}  // namespace
