// The game controller on the real screen: countdown, colours, penalties,
// time over, machine errors, quitting, the no-code layout, the frame rate.
#include "game_screen_fixture.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/CodeScreen.h"
#include "localization/LocalizationManager.h"

namespace screentest {
namespace {

using kavrin::Adventure;

// Runs the game controller through simulated frames and compares its countdown, counters, dialogs
// and buttons with what the players should see. The class adds nothing to its fixture and only
// groups the tests. Tests that need another configuration change adventureJson before StartGame
// reads it; the others act on the running controller, and use setTime to bring a distant moment
// close. Time checks carry a margin, because a moment can fall on either side of a frame.
class CountdownTest : public ScreenTest {};

// Compares channel by channel with a small margin, since colours are floats; one channel out of
// range is enough to make them differ.
bool SameColor(engine::Color a, engine::Color b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

TEST_F(CountdownTest, RunsOnlyWhilePlayingFromTheFirstPress) {
    // The false leaves the first press of play to the test.
    ASSERT_TRUE(StartGame(false));
    EXPECT_EQ(TimerText(), "60:00");
    EXPECT_TRUE(Shown(adv->ui.buttonPlay.get()));
    EXPECT_FALSE(adv->ui.buttonCode->interactable);
    RunFor(5);  // the countdown does not run before the first press of play
    EXPECT_EQ(TimerText(), "60:00");

    Click(adv->ui.buttonPlay.get());
    EXPECT_TRUE(Shown(adv->ui.buttonPause.get()));
    EXPECT_FALSE(Shown(adv->ui.buttonPlay.get()));
    EXPECT_TRUE(adv->ui.buttonCode->interactable);
    RunFor(10);
    EXPECT_NEAR(adv->time(), 3590, 0.2);
    // Compared with the formatted time and not a fixed text, because within the margin the display
    // may stand at either of two seconds.
    EXPECT_EQ(TimerText(), Adventure::TimeToString(adv->time()));

    Click(adv->ui.buttonPause.get());
    EXPECT_EQ(adv->pauseCount(), 1);
    EXPECT_FALSE(adv->ui.buttonPenalty->interactable);
    RunFor(60);  // a minute of pause costs nothing
    Click(adv->ui.buttonPlay.get());
    RunFor(5);
    EXPECT_NEAR(adv->time(), 3585, 0.3);
    EXPECT_EQ(TimerText(), Adventure::TimeToString(adv->time()));
    // The playing time is the 10 seconds before the pause and the 5 after it; the minute between
    // them is in neither clock.
    EXPECT_NEAR(adv->elapsedTime(), 15, 0.3);
}

TEST_F(CountdownTest, TimeFactorScalesCountdownAndPlayingTime) {
    ASSERT_TRUE(StartGame());
    const float t0 = adv->time(), e0 = adv->elapsedTime();
    // The factor applies to both clocks: one second of frames takes four from the countdown and
    // adds four to the playing time.
    adv->setTimeFactor(4);
    RunFor(1);
    EXPECT_NEAR(t0 - adv->time(), 4, 0.25);
    EXPECT_NEAR(adv->elapsedTime() - e0, 4, 0.25);
}

TEST(TimeToString, MinutesAndSecondsOfTheAbsoluteValue) {
    struct Case { float t; const char* text; };
    // Fractions are cut off, not rounded: 359.5 becomes 359, which is 05:59, and 59.99 stays
    // 00:59. The sign is dropped, so overtime counts upwards, and minutes do not roll over into
    // hours: 6000 gives 100:00.
    for (Case c : {Case{359.5f, "05:59"}, Case{-65, "01:05"}, Case{6000, "100:00"}, Case{0, "00:00"},
                   Case{-0.5f, "00:00"}, Case{59.99f, "00:59"}})
        EXPECT_EQ(Adventure::TimeToString(c.t), c.text) << c.t;
}

TEST_F(CountdownTest, AlertColourUnderSixMinutesAndForThreeSecondsAfterAPenalty) {
    ASSERT_TRUE(StartGame());
    Step();
    EXPECT_TRUE(SameColor(adv->ui.timerText->color, adv->ui.timerColor));
    Click(adv->ui.buttonPenalty.get());
    CloseAlert();
    // Two seconds after the penalty the alert colour still holds; the further 1.5 below make 3.5
    // and bring the normal one back.
    RunFor(2);
    EXPECT_TRUE(SameColor(adv->ui.timerText->color, adv->ui.timerAlertColor));
    RunFor(1.5f);
    EXPECT_TRUE(SameColor(adv->ui.timerText->color, adv->ui.timerColor));

    // The extra kDt is used up by the Step that follows, which leaves 359.5 seconds, just under
    // the limit of 360.
    adv->setTime(359.5f + kDt);
    Step();
    EXPECT_EQ(TimerText(), "05:59");
    EXPECT_TRUE(SameColor(adv->ui.timerText->color, adv->ui.timerAlertColor));
}

TEST_F(CountdownTest, PenaltyButtonTellsTheLossOnceAndNotWhenHidden) {
    ASSERT_TRUE(StartGame());
    const float t0 = adv->time();
    Click(adv->ui.buttonPenalty.get());
    ASSERT_TRUE(AlertShown());
    EXPECT_EQ(AlertMessage(), "You lose 2 minutes.");
    EXPECT_EQ(Heard("beep"), 1);
    CloseAlert();
    // The second press in the same game skips the alert but still takes its two minutes, so the
    // total below is 240 seconds.
    Click(adv->ui.buttonPenalty.get());
    EXPECT_FALSE(AlertShown());
    EXPECT_NEAR(t0 - adv->time(), 240, 1);
    EXPECT_EQ(adv->penaltyCount(), 2);

    // A fresh game with the countdown hidden: the minutes go, silently.
    ASSERT_TRUE(StartGame());
    Click(adv->ui.buttonTimerOff.get());
    EXPECT_EQ(adv->timerMode(), kavrin::TimerMode::Hidden);
    EXPECT_TRUE(Shown(adv->ui.timerOffImage.get()));
    EXPECT_FALSE(Shown(adv->ui.timerText.get()));
    Click(adv->ui.buttonPenalty.get());
    EXPECT_FALSE(AlertShown());
    // One and not three: starting the game again has reset the count.
    EXPECT_EQ(adv->penaltyCount(), 1);
}

TEST_F(CountdownTest, ReachingZeroBoomsOnceAndKeepsCounting) {
    ASSERT_TRUE(StartGame());
    // After 1.5 seconds the countdown stands near -0.5, and after 3 more near -3.5, which shows as
    // 00:03 once the sign and the fraction are dropped.
    adv->setTime(1);
    RunFor(1.5f);
    ASSERT_TRUE(AlertShown());
    EXPECT_EQ(AlertMessage(), "Time is up!");
    EXPECT_EQ(Heard("boom"), 1);
    CloseAlert();
    RunFor(3);
    EXPECT_FALSE(AlertShown());
    EXPECT_EQ(Heard("boom"), 1);
    EXPECT_LT(adv->time(), -2);
    EXPECT_EQ(TimerText(), "00:03");
}

// An hour of frames at 30 a second, then hours of overtime in longer frames:
// time over comes on its frame, and the countdown and the playing time still
// match the clock to within one frame at the end of a ten-hour game.
TEST_F(CountdownTest, KeepsTimeToOneFrameOverTenHours) {
    ASSERT_TRUE(StartGame());
    const double t0 = adv->time(), e0 = adv->elapsedTime();
    const double c0 = engine::Time::realtimeSinceStartupAsDouble;
    auto played = [&] { return engine::Time::realtimeSinceStartupAsDouble - c0; };
    const float dt = 1.0f / 30;
    while (!adv->timeOver() && played() < t0 + 10) backend.RunFrames(1, dt);
    EXPECT_NEAR(played(), t0, dt) << "time over came at " << played() << " s of play";
    backend.RunFor(0.35f, dt);  // an alert that opened by itself takes presses after a moment
    if (AlertShown()) CloseAlert();
    while (played() < 36000) backend.RunFrames(1, 0.7f);
    EXPECT_NEAR(adv->elapsedTime() - e0, played(), 0.7);
    EXPECT_NEAR(adv->time(), t0 - played(), 0.7);
}

TEST_F(CountdownTest, ReachingZeroAfterAnEndEventShowsItsCodeWhateverTheTimerMode) {
    ASSERT_TRUE(StartGame());
    // With the countdown hidden, to show that the end code comes up in this mode too.
    Click(adv->ui.buttonTimerOff.get());
    adv->SetNextEvent(9);
    adv->SetNextEvent(0);  // event 9, an End event, is now the previous one
    adv->setTime(0.5f);
    RunFor(1);
    ASSERT_TRUE(Shown(card()));
    // The event number is padded to four digits, like a typed code. Its card takes the place of
    // both the boom and the time over alert.
    EXPECT_EQ(card()->numberText->text, "0009");
    EXPECT_EQ(Heard("boom"), 0);
    EXPECT_FALSE(AlertShown());
}

TEST_F(CountdownTest, MachineErrorWaitsForTheAlertOnlyWhenTheCountdownShows) {
    ASSERT_TRUE(StartGame());
    float t0 = adv->time();
    // The last argument is the loss in minutes. The coroutine that comes back lets the caller wait
    // until the players have closed the alert.
    engine::Coroutine wait = adv->MachineError(true, true, 1);
    ASSERT_TRUE(wait.valid());
    EXPECT_EQ(AlertMessage(), "You lose one minute.");
    Step(3);
    EXPECT_FALSE(wait.IsDone());
    CloseAlert();
    // Closing the alert is not enough by itself: the coroutine notices it on the next frame.
    Step();
    EXPECT_TRUE(wait.IsDone());
    EXPECT_NEAR(t0 - adv->time(), 60, 1);

    Click(adv->ui.buttonTimerOff.get());
    ClearHeard();
    t0 = adv->time();
    wait = adv->MachineError(true, true, 1);
    // With the countdown hidden no alert opens, so there is nothing to wait for and the handle is
    // empty. A caller has to check valid() before waiting on it. The minute, the beep and the
    // error count apply all the same.
    EXPECT_FALSE(wait.valid());
    EXPECT_FALSE(AlertShown());
    EXPECT_EQ(Heard("beep"), 1);
    EXPECT_NEAR(t0 - adv->time(), 60, 1);
    EXPECT_EQ(adv->machineErrorCount(), 2);
}

TEST_F(CountdownTest, WithoutCodesTheCodeButtonGoesAndTheOthersMove) {
    // 15 is the length of the text searched for, quotes included. The two must change together,
    // and the text must stand in the JSON exactly like this, or replace throws on the position
    // that find returns.
    adventureJson.replace(adventureJson.find("\"useCode\": true"), 15, "\"useCode\": false");
    ASSERT_TRUE(StartGame());
    EXPECT_FALSE(Shown(adv->ui.buttonCode.get()));
    auto pos = [](engine::Button* b) { return static_cast<engine::RectTransform*>(b->transform())->anchoredPosition; };
    EXPECT_EQ(pos(adv->ui.buttonHint.get()), adv->ui.noCodeHintPos);
    EXPECT_EQ(pos(adv->ui.buttonMachine.get()), adv->ui.noCodeMachinePos);
    EXPECT_EQ(pos(adv->ui.buttonHidden.get()), adv->ui.noCodeHiddenPos);
    EXPECT_EQ(pos(adv->ui.buttonHintList.get()), adv->ui.noCodeHintListPos);
    Click(adv->ui.buttonHint.get());  // still reachable where it moved
}

TEST_F(CountdownTest, QuitAsksFirstAndLeavingRemovesTheAdventureTexts) {
    ASSERT_TRUE(StartGame());
    Click(adv->ui.buttonQuit.get());
    Step();
    ASSERT_TRUE(ChoiceShown());
    EXPECT_EQ(ChoiceMessage(), "Leave the game?");
    // Answer 1 is no: the scene stays and the game is still being played. Answer 0 further down
    // really leaves.
    Answer(1);
    EXPECT_FALSE(ChoiceShown());
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Adventure");
    EXPECT_TRUE(adv->playing());

    // Shows that the adventure's own text is loaded now; otherwise its absence after leaving would
    // prove nothing.
    EXPECT_EQ(Nolvarine::LocalizationManager::instance()["code_12"].value_or(""), "The door opens.");
    Click(adv->ui.buttonQuit.get());
    Step();
    Answer(0);
    // Gives the change of scene time to finish before the active scene is asked for its name.
    RunFor(2);
    EXPECT_NE(engine::SceneManager::GetActiveScene()->name(), "Adventure");
    EXPECT_FALSE(Nolvarine::LocalizationManager::instance()["code_12"].has_value());
    // Only the adventure's texts are removed; the general ones must survive for the screens that
    // follow.
    EXPECT_EQ(Nolvarine::LocalizationManager::instance()["yes"].value_or(""), "Yes");
}

TEST_F(CountdownTest, FrameRateDropsWhenNobodyTouchesTheScreen) {
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(engine::Application::targetFrameRate, adv->highFps);
    // Half a second past the delay, so that the switch has surely happened.
    RunFor(adv->lowFpsDelay + 0.5f);
    EXPECT_EQ(engine::Application::targetFrameRate, adv->lowFps);
    Click(adv->ui.buttonPenalty.get());
    Step();
    EXPECT_EQ(engine::Application::targetFrameRate, adv->highFps);
    // Asks for the high rate to be held, so the same idle time as before no longer lowers it.
    adv->HighFps(true);
    RunFor(adv->lowFpsDelay + 0.5f);
    EXPECT_EQ(engine::Application::targetFrameRate, adv->highFps);
}

// The game screen tells the loop when it next changes: with the countdown
// running, at its next number (the keypad or a card open too: only the
// countdown moves there), four times as soon at four times the speed;
// paused, not before an input.
TEST_F(CountdownTest, TheGameScreenSaysWhenItNextChanges) {
    const struct { double time, seconds; } cases[] = {{59.3, 0.3}, {59.0, 0.0}, {0.25, 0.25}, {-0.4, 0.6}, {-2.0, 1.0}};
    for (const auto& c : cases) EXPECT_NEAR(Adventure::SecondsToNextSecond(c.time), c.seconds, 1e-9) << c.time;

    ASSERT_TRUE(StartGame());
    auto said = [this] {
        RunFor(0.5f);
        engine::Engine::Get().TakeNextChange();
        Step();
        return engine::Engine::Get().TakeNextChange();
    };
    auto toNext = [this](int factor) { return (adv->time() - std::floor(adv->time())) / factor; };
    engine::Engine::NextChange n = said();
    ASSERT_TRUE(n.said);
    ASSERT_LE(n.seconds, 1.0);
    EXPECT_NEAR(n.seconds, toNext(1), 1e-6);
    adv->setTimeFactor(4);
    n = said();
    EXPECT_NEAR(n.seconds, toNext(4), 1e-6) << "four times as fast";
    adv->setTimeFactor(1);
    Click(adv->ui.buttonCode.get());
    n = said();
    EXPECT_TRUE(n.said) << "the keypad is open";
    EXPECT_NEAR(n.seconds, toNext(1), 1e-6) << "the keypad is open";
    Click(Key("Close"));
    Click(adv->ui.buttonPause.get());
    n = said();
    EXPECT_TRUE(n.said && std::isinf(n.seconds)) << "paused: " << n.seconds;
}

// The game screen reads its adventure by the menu's own rules: a file the
// menu would leave out (it does not bind, or its countdown is refused)
// opens as the empty adventure, and the log says why.
TEST_F(CountdownTest, UnreadableConfigurationLeavesAnEmptyAdventure) {
    const struct { const char* json; const char* why; } cases[] = {
        {R"({"ID": "Bruv", "maxTime": 1200, "hiddenObjectMode": "Sometimes"})", "it does not bind"},
        {R"({"ID": "Bruv", "maxTime": 2147483648, "codes": [{"number": 1, "type": "End"}]})", "\"maxTime\" is 2147483648 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TearDown();
        SetUp();
        adventureJson = c.json;
        engine::LogCapture log;
        ASSERT_TRUE(StartGame());
        EXPECT_EQ(TimerText(), "01:00");
        EXPECT_FALSE(adv->cfg->codes.has_value());
        EXPECT_TRUE(log.Contains(std::string("Bruv.json: ") + c.why));
    }
}

}  // namespace
}  // namespace screentest
