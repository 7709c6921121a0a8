// Hidden-object reminders and timed events on the real game screen: due
// times on playing time, the event screen for every event type, the sound
// alert's pulse, and the time-over rule after a final countdown.
#include "shared_panels_fixture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/Settings.h"
#include "engine/core/Prefs.h"
#include "game/Adventure.h"
#include "game/CodeScreen.h"
#include "game/EventList.h"
#include "game/EventScreen.h"
#include "game/HintList.h"
#include "game/HintScreen.h"
#include "game/SoundAlert.h"

namespace panelstest {
namespace {

using kavrin::EventCfg;

// Works on the adventure of the shared panels fixture. Tests either set the next event and let
// playing time reach it, or call Fire to have it at once.
class EventPanelsTest : public PanelsTest {
protected:
    kavrin::EventScreen* events() { return adv->eventScreen(); }
    // Shows the event directly, whatever its due time, and runs one step so that the screen is up
    // before the test looks at it. An event already used can be fired again.
    void Fire(int number) {
        events()->ShowEvent(adv->cfg->GetEvent(number), true);
        Step();
    }
};

TEST_F(EventPanelsTest, ReminderShowsAfterTwoMinutesOfPlayingAndPausesDoNotCount) {
    ASSERT_TRUE(StartGame());
    ASSERT_EQ(adv->hiddenObjectNumber(), 1);
    // Playing time before the first check is 60 + 59 = 119 seconds, just short of the two minutes;
    // the next 2 seconds pass them. The 300 paused seconds would have brought the reminder long
    // before if they counted.
    RunFor(60);
    Click(adv->ui.buttonPause.get());
    RunFor(300);  // paused: the reminder waits
    EXPECT_FALSE(AlertShown());
    Click(adv->ui.buttonPlay.get());
    RunFor(59);
    EXPECT_FALSE(AlertShown());
    RunFor(2);
    ASSERT_TRUE(AlertShown());
    // A reminder that comes by itself has a heading and an empty line before its text. One asked
    // for with the button, as in the next test, shows the text alone.
    EXPECT_EQ(AlertMessage(), "Something is hidden!\n\nLook closely at card 12.");
    EXPECT_EQ(adv->hintList()->Label(0), "o1");
    // The chain goes on to reminder 2, which has no due time of its own.
    EXPECT_EQ(adv->hiddenObjectNumber(), 2);
    EXPECT_EQ(adv->hiddenObjectTime(), 0);
}

TEST_F(EventPanelsTest, WithTheSwitchOffRemindersWaitForTheButtonAndTheChainEnds) {
    // With this setting at 0, five minutes of playing pass without an alert, although reminder 1
    // is due after two.
    engine::Prefs::SetInt(kavrin::Settings::kHiddenAuto, 0);
    ASSERT_TRUE(StartGame());
    RunFor(300);
    EXPECT_FALSE(AlertShown());
    ASSERT_TRUE(adv->ui.buttonHidden->interactable);
    Click(adv->ui.buttonHidden.get());
    Step();
    ASSERT_TRUE(AlertShown());
    EXPECT_EQ(AlertMessage(), "Look closely at card 12.");
    CloseAlert();
    EXPECT_EQ(adv->hiddenObjectNumber(), 2);

    // Reminder 2 has no due time, but the button shows whichever reminder is current, so it can be
    // asked for right away.
    Click(adv->ui.buttonHidden.get());
    Step();
    EXPECT_EQ(AlertMessage(), "Card 40 hides a number.");
    CloseAlert();
    // -1 means that no reminder is left. The button goes dead with it, while both reminders stay
    // in the hint list, labelled "o" and their number.
    EXPECT_EQ(adv->hiddenObjectNumber(), -1);
    EXPECT_FALSE(adv->ui.buttonHidden->interactable);
    EXPECT_EQ(adv->hintList()->Label(1), "o2");
}

TEST_F(EventPanelsTest, HintsSettleOnlyTheCurrentReminderSilently) {
    ASSERT_TRUE(StartGame());
    adv->hintScreen()->Show(adv->cfg->GetHint(31));  // names reminder 2, not the current one
    Step();
    EXPECT_EQ(adv->hiddenObjectNumber(), 1);
    // This hint names the current reminder, so the chain moves from 1 to 2 just as if the reminder
    // had been shown, only without an alert.
    adv->hintScreen()->Show(adv->cfg->GetHint(30));
    Step();
    EXPECT_FALSE(AlertShown());
    EXPECT_EQ(adv->hiddenObjectNumber(), 2) << "settling reminder 1 arms the next one";
}

TEST_F(EventPanelsTest, EventsWithoutATimeNeverFireByThemselves) {
    ASSERT_TRUE(StartGame());
    adv->SetNextEvent(1);
    // Ten minutes of playing with event 1 set as next: a missing time means "not due", and not
    // "due at zero".
    RunFor(600);
    EXPECT_FALSE(Shown(events()));
}

TEST_F(EventPanelsTest, NormalEventShowsItsCardAndClosingItSchedulesTheNext) {
    ASSERT_TRUE(StartGame());
    Fire(1);
    ASSERT_TRUE(Shown(events()));
    // The event counts as used from the moment it is shown, before the players close it.
    EXPECT_TRUE(adv->cfg->GetEvent(1)->Used());
    // This card is a child of the event screen and separate from the adventure's own code screen.
    // The argument true lets the search find it even if it is inactive.
    kavrin::CodeScreen* card = events()->GetComponentInChildren<kavrin::CodeScreen>(true);
    ASSERT_TRUE(Shown(card));
    EXPECT_EQ(card->messageText->text, "The bell rings.");
    ASSERT_TRUE(Shown(card->takeButtons[0].get()));
    Click(card->takeButtons[0].get());
    Step(2);
    EXPECT_FALSE(Shown(events()));
    EXPECT_EQ(adv->eventNumber(), 2);
    // Event times lie on the playing clock, so the new one must be ahead of the time already
    // played, or event 2 would be due immediately.
    EXPECT_GT(adv->eventTime(), adv->elapsedTime());
}

TEST_F(EventPanelsTest, SoundEventPlaysItsSoundWithThePulseThenClosesItself) {
    ASSERT_TRUE(StartGame());
    adv->SetNextEvent(2);
    // The event is due one minute after it was set as next: not yet at 59 seconds, on screen by
    // 61.
    RunFor(59);
    EXPECT_FALSE(Shown(events()));
    RunFor(2);
    ASSERT_TRUE(Shown(events()));
    kavrin::SoundAlert* alert = adv->soundAlert();
    ASSERT_TRUE(Shown(alert));
    // The overlay pulses: up within half a second, down again within the next.
    float a0 = alert->overlayCanvas->alpha;
    // The samples lie 0.25 and 0.75 seconds after the first one, so the second falls on the way up
    // and the third on the way down. The limits 0.3 and 0.7 are loose because the first sample is
    // taken shortly after the pulse began.
    RunFor(0.25f);
    float a1 = alert->overlayCanvas->alpha;
    RunFor(0.5f);
    float a2 = alert->overlayCanvas->alpha;
    EXPECT_LT(a0, a1);
    EXPECT_GT(a1, 0.3f);
    EXPECT_LT(a2, 0.7f);

    // Nobody presses anything here: the event has to close by itself within 15 seconds, take the
    // alert with it and move on to event 3.
    EXPECT_TRUE(RunUntil([&] { return !Shown(events()); }, 15));
    EXPECT_FALSE(Shown(alert));
    EXPECT_EQ(adv->eventNumber(), 3);

    // Closed early by its close button: the alert goes with it.
    Fire(2);
    ASSERT_TRUE(Shown(alert));
    Click(events()->transform()->Find("Close")->gameObject()->GetComponent<engine::Button>());
    Step();
    EXPECT_FALSE(Shown(events()));
    EXPECT_FALSE(Shown(alert));
}

TEST_F(EventPanelsTest, ResourceEventsPlaceTheirScreenOrReportTheMissingOne) {
    ASSERT_TRUE(StartGame());
    Fire(4);
    ASSERT_NE(events()->eventObject(), nullptr);
    EXPECT_EQ(events()->eventObject()->transform()->parent(), events()->transform());
    EXPECT_FALSE(Shown(events()->buttonClose.get())) << "the screen brings its own way out";
    auto* close = events()->eventObject()->transform()->Find("Close")->gameObject()->GetComponent<engine::Button>();
    Click(close);
    Step(2);
    EXPECT_FALSE(Shown(events()));
    EXPECT_EQ(adv->eventNumber(), -1);

    engine::LogCapture log;
    Fire(3);  // its default name, Event_Panels_3, exists nowhere
    EXPECT_TRUE(log.Contains("Cannot load event [Event_Panels_3]"));
    EXPECT_TRUE(Shown(events()));
    EXPECT_EQ(events()->eventObject(), nullptr);
    // Nothing to close it by but the event screen's own back button.
    ASSERT_TRUE(Shown(events()->buttonClose.get()));
    Click(events()->buttonClose.get());
    Step(2);
    EXPECT_FALSE(Shown(events()));
}

TEST_F(EventPanelsTest, EndEventStartsTheFinalCountdownAndTimeOverShowsItsCode) {
    ASSERT_TRUE(StartGame());
    adv->SetNextEvent(9);
    RunFor(29);
    EXPECT_FALSE(Shown(events()));
    ASSERT_TRUE(RunUntil([&] { return Shown(events()); }, 2));
    EXPECT_EQ(adv->timerMode(), kavrin::TimerMode::ForceEnd);
    EXPECT_NEAR(adv->time(), 180, 0.2);
    RunFor(0.35f);  // it opened by itself: it takes presses after a moment

    kavrin::CodeScreen* card = events()->GetComponentInChildren<kavrin::CodeScreen>(true);
    Click(card->takeButtons[0].get());
    Step(2);
    EXPECT_FALSE(Shown(events()));
    EXPECT_EQ(adv->lastEvent(), adv->cfg->GetEvent(9));

    RunFor(185);
    // The reminder that fell due meanwhile is still up: the time over waits
    // for it rather than opening over it.
    kavrin::CodeScreen* codes = adv->codeScreen();
    ASSERT_TRUE(AlertShown());
    EXPECT_FALSE(Shown(codes));
    CloseAlert();
    Step(2);
    // Time over: the code numbered like the closed End event.
    ASSERT_TRUE(Shown(codes));
    auto* shown = codes->endText ? codes->endText.get() : codes->messageText.get();
    EXPECT_EQ(shown->text, "Too late.");
}

// Every event card seen can be read again, from the list of asked hints:
// its text and cards, none of its sound or countdown. Story sounds and
// special screens are not cards, and are not listed.
TEST_F(EventPanelsTest, EventCardsSeenCanBeReadAgainFromTheHintList) {
    ASSERT_TRUE(StartGame());
    EXPECT_FALSE(adv->ui.buttonHintList->interactable) << "an empty list opens";
    Fire(1);
    kavrin::CodeScreen* card = events()->GetComponentInChildren<kavrin::CodeScreen>(true);
    Click(card->takeButtons[0].get());
    Step(2);
    Fire(4);  // a special screen
    events()->Close();
    Step();
    ASSERT_FALSE(Shown(events()));
    EXPECT_TRUE(adv->ui.buttonHintList->interactable) << "the event card is not to be found";

    Click(adv->ui.buttonHintList.get());
    Step();
    auto* list = adv->GetComponentInChildren<kavrin::EventList>(true);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->openButton && Shown(list->openButton.get())) << "no way from the hint list to the events";
    Click(list->openButton->GetComponent<engine::Button>());
    Step();
    ASSERT_TRUE(Shown(list));
    std::vector<std::string> titles;
    for (auto& e : list->entries)
        if (Shown(e.button.get())) titles.push_back(e.text->text);
    EXPECT_EQ(titles, std::vector<std::string>{"The bell rings."});

    const double time = adv->time();
    const int next = adv->eventNumber();
    const std::string music = adv->currentMusicName();
    Click(list->entries[0].button.get());
    Step();
    EXPECT_FALSE(Shown(list));
    kavrin::CodeScreen* again = adv->codeScreen();
    ASSERT_TRUE(Shown(again));
    EXPECT_EQ(again->messageText->text, "The bell rings.");
    EXPECT_EQ(Label(again->takeButtons[0].get()), "30");
    EXPECT_EQ(adv->eventNumber(), next) << "reading it again scheduled its next event anew";
    EXPECT_NEAR(adv->time(), time, 0.1);
    EXPECT_EQ(adv->currentMusicName(), music);
    Click(again->takeButtons[0].get());
    Step();
    EXPECT_FALSE(Shown(again));

    // Ten words too many for a row: the start of it, cut at a word.
    EXPECT_EQ(kavrin::EventList::Title("The harbour master looks up from his ledger and says that the tide turns at midnight."),
              "The harbour master looks up from his ledger and says that\u2026");
    EXPECT_EQ(kavrin::EventList::Title("First line\nsecond line"), "First line");
}

// The phone locked, the page hidden or the process stopped for a while: the
// countdown counts every second of it, and what fell due meanwhile comes
// once each, in the order it fell due, when the screen is back.
TEST_F(EventPanelsTest, AGapCountsInFullAndWhatFellDueInItComesOnceInOrder) {
    ASSERT_TRUE(StartGame());
    RunFor(10);
    adv->SetNextEvent(2);  // the story sound, due 60 s from now; reminder 1 is due at 120 s
    const double time0 = adv->time(), elapsed0 = adv->elapsedTime();
    const double frames0 = engine::Time::realtimeSinceStartupAsDouble;
    backend.Stall(200);
    EXPECT_NEAR(adv->time(), time0 - 200, 0.05) << "the countdown skipped part of the gap";
    EXPECT_NEAR(adv->elapsedTime(), elapsed0 + 200, 0.05);
    EXPECT_EQ(adv->ui.timerText->text, kavrin::Adventure::TimeToString(adv->time()));
    EXPECT_LT(engine::Time::realtimeSinceStartupAsDouble - frames0, 0.3) << "animations replayed the gap";

    // The event fell due first: it comes alone; the reminder waits for it.
    EXPECT_TRUE(Shown(events()));
    EXPECT_EQ(events()->Event(), adv->cfg->GetEvent(2));
    EXPECT_FALSE(AlertShown());
    ASSERT_TRUE(RunUntil([&] { return !Shown(events()); }, 30)) << "the story sound never ended";
    Step(2);
    ASSERT_TRUE(AlertShown());
    EXPECT_EQ(AlertMessage(), "Something is hidden!\n\nLook closely at card 12.");
    CloseAlert();
    RunFor(5);
    EXPECT_FALSE(AlertShown()) << "the reminder came twice";
    EXPECT_FALSE(Shown(events())) << "the event came twice";
    EXPECT_EQ(adv->hintList()->Label(0), "o1");
    EXPECT_EQ(adv->hintList()->Label(1), "?");
}

TEST_F(EventPanelsTest, SoundAlertReturnsToItsPlaceAndMovesOnRequest) {
    ASSERT_TRUE(StartGame());
    kavrin::SoundAlert* alert = adv->soundAlert();
    auto* rt = dynamic_cast<engine::RectTransform*>(alert->transform());
    // Read before the first Show, so it is the place given by the scene and not one set by a call.
    engine::Vector2 home = rt->anchoredPosition;
    alert->Show(engine::Vector2{10, -300});
    Step();
    EXPECT_EQ(rt->anchoredPosition, (engine::Vector2{10, -300}));
    alert->Hide();
    // Without a position the alert goes back to its scene place and does not keep the 10, -300
    // from the call before.
    alert->Show();
    Step();
    EXPECT_EQ(rt->anchoredPosition, home);
    EXPECT_TRUE(Shown(alert));
    alert->Hide();
    EXPECT_FALSE(Shown(alert));
}

}  // namespace
}  // namespace panelstest
