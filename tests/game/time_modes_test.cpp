// The table's time on the real game screen: chosen on the sheet under the
// play button before the first play, it stretches the countdown and every
// amount of time the game deals in; without a time limit the clock counts
// up, nothing ends by time and no star depends on it.
#include <nlohmann/json.hpp>

#include "engine/core/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Adventure.h"
#include "game/CodeScreen.h"
#include "game/GameSave.h"
#include "game/TimeModeSheet.h"
#include "game/VictoryScreen.h"
#include "media/CaptionOverlay.h"
#include "game_screen_fixture.h"

namespace screentest {
namespace {

using kavrin::Adventure;
using kavrin::TimeMode;

class TimeModeTest : public ScreenTest {
protected:
    kavrin::TimeModeSheet* sheet() const { return adv->GetComponent<kavrin::TimeModeSheet>(); }

    engine::Button* Option(TimeMode m) const {
        for (const auto& o : sheet()->options)
            if (o.mode == m) return o.button.get();
        return nullptr;
    }

    // On the sheet, as the players choose: open it, press the mode, OK.
    void Choose(TimeMode m) {
        ASSERT_TRUE(Shown(sheet()->openButton.get())) << "no time button before the first play";
        Click(sheet()->openButton.get());
        Step();
        ASSERT_TRUE(sheet()->IsOpen());
        Click(Option(m));
        Step();
        for (auto* b : sheet()->sheet->GetComponentsInChildren<engine::Button>())
            if (b->gameObject()->name == "Ok") Click(b);
        Step();
        ASSERT_FALSE(sheet()->IsOpen());
    }

    std::string Mark() const {
        return adv->ui.penaltyText && Shown(adv->ui.penaltyText.get()) ? adv->ui.penaltyText->text : "";
    }

    // Ends the game with code 7777 (four stars before deductions) and opens the score.
    kavrin::VictoryScreen* Finish() {
        TypeCode("7777");
        if (card()) card()->OnQuit();
        Step(3);
        return adv->victoryScreen();
    }
};

TEST_F(TimeModeTest, RelaxedStretchesTheCountdownAndEveryPenaltyByHalf) {
    ASSERT_TRUE(StartGame(false));
    EXPECT_EQ(TimerText(), "60:00");
    Choose(TimeMode::Relaxed);
    EXPECT_EQ(TimerText(), "90:00");
    EXPECT_EQ(sheet()->openLabel->text, "Time: Relaxed");
    EXPECT_TRUE(adv->timeCues()) << "cues come by themselves in a relaxed game";

    Click(adv->ui.buttonPlay.get());
    EXPECT_FALSE(Shown(sheet()->openButton.get())) << "the time is fixed once the game runs";
    RunFor(10);
    EXPECT_NEAR(adv->time(), 5390, 0.3);

    // The penalty button (2 minutes as written) takes 3, and says so.
    double before = adv->time();
    Click(adv->ui.buttonPenalty.get());
    EXPECT_NEAR(before - adv->time(), 180, 0.1);
    EXPECT_EQ(AlertMessage(), "You lose 3 minutes.");
    EXPECT_EQ(Mark(), "\u22123:00");
    EXPECT_FALSE(Shown(adv->ui.autoText.get())) << "the mark takes the note's place";
    CloseAlert();
    RunFor(3.5f);
    EXPECT_EQ(Mark(), "") << "the mark goes with the alert colour";

    // A wrong code (3 minutes as written) takes four and a half.
    struct Case { const char* code; double change; };
    for (Case c : {Case{"0001", -270}, Case{"6600", 450}}) {
        before = adv->time();
        TypeCode(c.code);
        EXPECT_NEAR(adv->time() - before, c.change, 0.5) << c.code;  // the typing takes a few frames
        card()->OnQuit();
        Step();
    }
    // A restart at 45 minutes restarts at 67 and a half.
    TypeCode("5500");
    EXPECT_NEAR(adv->time(), 4050, 0.1);
    card()->OnQuit();

    // The score's budget stretches too: 3000 s as written, over 50 minutes
    // of play still within it.
    backend.Stall(3100);
    Step();
    kavrin::VictoryScreen* victory = Finish();
    ASSERT_TRUE(victory && Shown(victory));
    EXPECT_GT(adv->elapsedTime(), 3000);
    EXPECT_EQ(victory->eval(), 4);
    EXPECT_NE(victory->gameText->text.find(" \u00b7 Relaxed \u00b7 "), std::string::npos) << victory->gameText->text;
    EXPECT_EQ(victory->penaltyText->text, "3 min (1)");
    EXPECT_EQ(victory->codeText->text, "4.5 min (1)");
}

TEST_F(TimeModeTest, UntimedCountsUpEndsNothingByTimeAndRatesWithoutTheTime) {
    ASSERT_TRUE(StartGame(false));
    Choose(TimeMode::Untimed);
    EXPECT_EQ(TimerText(), "00:00");
    EXPECT_FALSE(Shown(sheet()->cuesRow.get())) << "nothing to cue without a countdown";
    EXPECT_FALSE(adv->timeCues());
    Click(adv->ui.buttonPlay.get());
    RunFor(65);
    EXPECT_EQ(TimerText(), "01:05");
    // A penalty adds its minutes to the time used, as written.
    Click(adv->ui.buttonPenalty.get());
    CloseAlert();
    EXPECT_EQ(TimerText(), "03:05");
    EXPECT_EQ(Mark(), "+2:00");
    // Far past the adventure's hour: no time over, no alert colour, no boom.
    ClearHeard();
    backend.Stall(4000);
    Step(2);
    EXPECT_FALSE(adv->timeOver());
    EXPECT_FALSE(AlertShown());
    EXPECT_EQ(Heard("boom"), 0);
    EXPECT_EQ(TimerText(), Adventure::TimeToString(adv->elapsedTime() + 120));
    EXPECT_EQ(adv->ui.timerText->color, adv->ui.timerColor);

    kavrin::VictoryScreen* victory = Finish();
    ASSERT_TRUE(victory && Shown(victory));
    EXPECT_EQ(victory->eval(), 4) << "no star is lost for the time";
    EXPECT_NE(victory->gameText->text.find(" \u00b7 Untimed \u00b7 "), std::string::npos) << victory->gameText->text;
}

TEST_F(TimeModeTest, StandardLosesTheStarForTheTimeUntimedKeeps) {
    // The same long game in both modes.
    for (TimeMode m : {TimeMode::Standard, TimeMode::Untimed}) {
        SCOPED_TRACE(kavrin::time_mode::Name(m));
        ASSERT_TRUE(StartGame(false));
        Choose(m);
        Click(adv->ui.buttonPlay.get());
        backend.Stall(3100);
        Step();
        if (AlertShown()) CloseAlert();
        kavrin::VictoryScreen* victory = Finish();
        ASSERT_TRUE(victory);
        EXPECT_EQ(victory->eval(), m == TimeMode::Untimed ? 4 : 3);
    }
}

// The cues come by themselves in a relaxed game: a sound, its words and the
// countdown flashing as it passes 10, 5 and 1 minutes left; none in a
// standard game unless asked for, none with the countdown hidden.
TEST_F(TimeModeTest, CuesAtTenFiveAndOneMinutesLeft) {
    ASSERT_TRUE(StartGame(false));
    Choose(TimeMode::Relaxed);
    Click(adv->ui.buttonPlay.get());
    backend.Stall(5400 - 610);  // 10:10 left
    Step();
    ClearHeard();
    RunFor(9);
    EXPECT_EQ(Heard("milestone"), 0) << "before the mark";
    RunFor(2);
    EXPECT_EQ(Heard("milestone"), 1);
    kavrin::CaptionOverlay* captions = kavrin::CaptionOverlay::instance();
    ASSERT_NE(captions, nullptr);
    EXPECT_EQ(captions->shownText(), "Ten minutes left");
    EXPECT_TRUE(adv->flashing());
    bool dimmed = false;
    for (int i = 0; i < 20; ++i, Step()) dimmed = dimmed || adv->ui.timerText->color.a < 0.5f;
    EXPECT_TRUE(dimmed) << "the countdown flashes";
    RunFor(2.5f);
    EXPECT_FALSE(adv->flashing());
    EXPECT_FLOAT_EQ(adv->ui.timerText->color.a, 1);

    // A penalty that jumps past the five minutes' mark tells it too.
    backend.Stall(adv->time() - 320);
    Step();
    ClearHeard();
    Click(adv->ui.buttonPenalty.get());  // three minutes in a relaxed game
    EXPECT_EQ(Heard("milestone"), 1);
    EXPECT_NE(captions->shownText().find("Five minutes left"), std::string::npos) << captions->shownText();

    // Standard: no cue by itself; hidden countdown: none even when asked for.
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden" : "standard");
        ASSERT_TRUE(StartGame(false));
        Choose(TimeMode::Standard);
        if (hidden) {
            sheet()->Open();
            Click(sheet()->cues.get());
            sheet()->Close();
            ASSERT_TRUE(adv->timeCues());
            adv->EnableTimer(false);
        }
        Click(adv->ui.buttonPlay.get());
        backend.Stall(3600 - 605);
        Step();
        ClearHeard();
        RunFor(10);
        EXPECT_EQ(Heard("milestone"), 0);
    }
}

TEST_F(TimeModeTest, TheChoiceIsRememberedPerAdventureAndKeptBySaves) {
    ASSERT_TRUE(StartGame(false));
    Choose(TimeMode::Family);
    // The cues switch follows the mode and the players.
    EXPECT_TRUE(sheet()->cues->isOn());
    Click(sheet()->openButton.get());
    Step();
    Click(sheet()->cues.get());
    Step();
    EXPECT_FALSE(adv->timeCues());
    sheet()->Close();

    // A new game of the same adventure starts in the same time.
    ASSERT_TRUE(StartGame(false));
    EXPECT_EQ(adv->timeMode(), TimeMode::Family);
    EXPECT_FALSE(adv->timeCues());
    EXPECT_EQ(TimerText(), "120:00");
    EXPECT_EQ(engine::Prefs::GetString("time_mode_Other"), "") << "another adventure keeps its own";

    // The save keeps the mode; one written before modes existed reads as Standard.
    Click(adv->ui.buttonPlay.get());
    RunFor(5);
    kavrin::GameSave::Flush(*adv);
    kavrin::SavedGame saved;
    ASSERT_EQ(kavrin::GameSave::Inspect(saved), kavrin::GameSave::Found::Usable);
    EXPECT_EQ(saved.mode, TimeMode::Family);
    const double left = adv->time();
    kavrin::GameSave::Resume(saved);
    ASSERT_TRUE(StartGame(false));
    EXPECT_EQ(adv->timeMode(), TimeMode::Family);
    EXPECT_NEAR(adv->time(), left, 0.01);
    EXPECT_FALSE(Shown(sheet()->openButton.get())) << "a resumed game keeps the time it had";

    nlohmann::json doc = nlohmann::json::parse(saved.text);
    EXPECT_EQ(doc["state"]["timeMode"], "Family");
    doc["state"].erase("timeMode");
    doc["state"].erase("timeCues");
    doc["clock"]["time"] = 1000;
    saved.text = doc.dump();
    kavrin::GameSave::Resume(saved);
    ASSERT_TRUE(StartGame(false));
    EXPECT_EQ(adv->timeMode(), TimeMode::Standard);
    EXPECT_EQ(TimerText(), "16:40");
}

}  // namespace
}  // namespace screentest
