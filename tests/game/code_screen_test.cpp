// The result card on the real screen: what each kind of code does to the
// countdown, the pictures, the sounds and the cards; Dial codes with their
// question dialog; the End code; story-sound codes.
#include "game_screen_fixture.h"

#include <cmath>

#include "content/AdventureCfg.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "engine/input/KeyCode.h"
#include "game/BruvaneDialog.h"
#include "game/CodeScreen.h"
#include "game/SoundAlert.h"
#include "game/VictoryScreen.h"

namespace screentest {
namespace {

// Reads the result card the way a player sees it, by which pictures, texts and buttons are active.
// The card object can be shown while its frame is hidden, as during a quiz or a story sound, so
// the tests check Shown(card()) and Shown(card()->frame.get()) separately.
class CodeCardTest : public ScreenTest {
protected:
    std::string CardText() const { return card()->messageText->text; }
    // One letter for the card's picture: E for error, P for penalty, X for extra, '-' for none.
    // The checks run in that order, so with two pictures active only the first is reported.
    char Picture() const {
        if (Shown(card()->errorImage.get())) return 'E';
        if (Shown(card()->penaltyImage.get())) return 'P';
        if (Shown(card()->extraImage.get())) return 'X';
        return '-';
    }
    // The labels of the active buttons, in the order of the given list. Comparing the result with
    // a vector therefore checks which cards are offered, how many and in what order. This overload
    // would hide the inherited Shown, hence the using-declaration after it.
    std::vector<std::string> Shown(const std::vector<engine::Ref<engine::Button>>& buttons) const {
        std::vector<std::string> out;
        for (auto& b : buttons)
            if (ScreenTest::Shown(b->gameObject())) out.push_back(Label(b.get()));
        return out;
    }
    using ScreenTest::Shown;
    // Looked up afresh on each call and null when no quiz is open. The dialog goes away after the
    // last answer, so a pointer to it must not be kept across answers.
    kavrin::BruvaneDialog* Dial() const { return card()->GetComponentInChildren<kavrin::BruvaneDialog>(); }
    // Index 0 presses the button named Left, any other index the one named Right. A failed
    // assertion here leaves only this helper; the calling test runs on.
    void AnswerDial(int index) {
        ASSERT_NE(Dial(), nullptr);
        for (auto* b : Dial()->GetComponentsInChildren<engine::Button>())
            if (b->gameObject()->name == (index == 0 ? "Left" : "Right")) Click(b);
        // The frame lets the dialog move to its next question, or end, before the caller looks at
        // it.
        Step();
    }
};

TEST_F(CodeCardTest, EachKindOfCodeChangesTimePicturesAndSounds) {
    // beeps and chimes are counted per case; timeChange is in seconds, positive when the countdown
    // gains time.
    struct Case { const char* typed; char picture; int beeps; int chimes; float timeChange; const char* text; };
    const Case cases[] = {
        {"1000", 'E', 1, 0, 0, "Nothing happens."},
        {"0012", '-', 0, 1, 0, "The door opens."},
        {"6600", 'X', 0, 1, 300, "Five more minutes."},
        {"8800", 'P', 1, 0, -120, "A trap!"},
        {"8810", 'P', 1, 0, -180, "Another trap!"},  // -1: the wrong-code penalty
        {"9900", '-', 1, 0, 0, "Too early."},
    };
    ASSERT_TRUE(StartGame());
    // The cases share one game, so the penalties add up, while time and sounds are measured afresh
    // for each code.
    for (const Case& c : cases) {
        ClearHeard();
        const float t0 = adv->time();
        TypeCode(c.typed);
        ASSERT_TRUE(Shown(card())) << c.typed;
        // Compared as text: 0012 must keep its leading zeros on the card.
        EXPECT_EQ(card()->numberText->text, c.typed);
        EXPECT_EQ(CardText(), c.text);
        EXPECT_EQ(Picture(), c.picture) << c.typed;
        EXPECT_EQ(Heard("beep"), c.beeps) << c.typed;
        EXPECT_EQ(Heard("chime"), c.chimes) << c.typed;
        // The countdown runs on while the code is typed, so the change is only near the exact
        // figure: -120 may read as about -121.
        EXPECT_NEAR(adv->time() - t0, c.timeChange, 1.5) << c.typed;
        card()->OnQuit();
    }
    // The two are 8800 and 8810. The error code 1000 and the beeping 9900 leave the count alone.
    EXPECT_EQ(adv->codePenaltyCount(), 2);
    // A code counts as used even when its card says that nothing happens.
    EXPECT_TRUE(adv->cfg->GetCode(1000, false)->Used());
}

TEST_F(CodeCardTest, ResetAndExtraActOnceOnly) {
    ASSERT_TRUE(StartGame());
    TypeCode("5500");
    // The first 5500 sets the countdown to 45 minutes, 2700 s, whatever it was before.
    EXPECT_NEAR(adv->time(), 45 * 60, 1);
    card()->OnQuit();
    // Moves the countdown well away from 2700 s; otherwise a second reset would change almost
    // nothing and pass unnoticed.
    adv->setTime(1000);
    ClearHeard();
    TypeCode("5500");
    EXPECT_NEAR(adv->time(), 1000, 1);
    // The repeat still chimes; only its effect on the time is gone.
    EXPECT_EQ(Heard("chime"), 1);
    card()->OnQuit();

    TypeCode("6600");
    card()->OnQuit();
    TypeCode("6600");
    EXPECT_EQ(Picture(), 'X');
    // Two typings of 6600 give 300 s once: 1300 s, not 1600 s. The extra picture shows on the
    // repeat all the same.
    EXPECT_NEAR(adv->time(), 1000 + 300, 2);
}

TEST_F(CodeCardTest, PenalCodesRepeatExceptInAdventureNinety) {
    struct Case { int adventure; float lost; int penalties; };
    // The trap costs 120 s. Typed twice it takes 240 s and counts two penalties in adventure 8,
    // but 120 s and one penalty in adventure 90.
    for (Case c : {Case{8, 240, 2}, Case{90, 120, 1}}) {
        ASSERT_TRUE(StartGame());
        // The number is changed after the game has started, so the rule has to follow the
        // configuration's value at the time a code is typed.
        adv->cfg->number = c.adventure;
        const float t0 = adv->time();
        TypeCode("8800");
        card()->OnQuit();
        TypeCode("8800");
        EXPECT_EQ(Picture(), 'P');
        EXPECT_NEAR(t0 - adv->time(), c.lost, 1.5) << c.adventure;
        EXPECT_EQ(adv->codePenaltyCount(), c.penalties) << c.adventure;
    }
}

TEST_F(CodeCardTest, FlagCodesDependOnAnEarlierCodeWithExtraNumberOne) {
    // The two flag codes swap roles: until 1111 is typed 3333 has its own card and 4444 is treated
    // as a wrong code, and afterwards it is the other way round.
    ASSERT_TRUE(StartGame());
    TypeCode("3333");
    EXPECT_EQ(Picture(), 'E');
    EXPECT_EQ(Heard("chime"), 1);
    card()->OnQuit();
    TypeCode("4444");
    EXPECT_EQ(CardText(), "Wrong code.\nYou lose 3 minutes.");
    card()->OnQuit();

    TypeCode("1111");  // raises the flag for the rest of the game
    card()->OnQuit();
    const float t0 = adv->time();
    TypeCode("3333");
    EXPECT_EQ(CardText(), "Wrong code.\nYou lose 3 minutes.");
    // Even when treated as a wrong code, the card shows the number the players typed.
    EXPECT_EQ(card()->numberText->text, "3333");
    EXPECT_NEAR(t0 - adv->time(), 180, 1.5);
    card()->OnQuit();
    ClearHeard();
    TypeCode("4444");
    EXPECT_EQ(CardText(), "The other flag code.");
    EXPECT_EQ(Picture(), '-');
    EXPECT_EQ(Heard("chime"), 1);
}

TEST_F(CodeCardTest, TakeCardsCloseTheCard) {
    ASSERT_TRUE(StartGame());
    TypeCode("0012");
    // Two cards on offer get the plural wording; 0013 below gets the singular.
    EXPECT_EQ(Shown(card()->takeButtons), (std::vector<std::string>{"21", "22"}));
    EXPECT_EQ(card()->takeText->text, "Take these cards");
    EXPECT_FALSE(Shown(card()->discardText.get()));
    // Taking one of the cards closes the whole card, even with another still on offer.
    Click(card()->takeButtons[1].get());
    EXPECT_FALSE(Shown(card()));
    TypeCode("0013");
    EXPECT_EQ(card()->takeText->text, "Take this card");
}

// The card is as tall as what it holds, its parts one under the other.
TEST_F(CodeCardTest, TheCardTakesTheHeightOfWhatItShows) {
    ASSERT_TRUE(StartGame());
    auto height = [this] { return card()->frame->GetComponent<engine::RectTransform>()->worldRect().height; };
    // The rectangles of the parts that really show, listed from top to bottom. The order of the
    // names matters, because stacked() compares only neighbours in this list.
    auto shownParts = [this] {
        std::vector<engine::Rect> out;
        for (const char* name : {"Number", "Message", "EndText", "TakeText", "TakeCards", "DiscardText", "DiscardCards",
                                 "ScoreButton", "Close"}) {
            engine::Transform* t = card()->frame->transform()->Find(name);
            auto* rt = t ? dynamic_cast<engine::RectTransform*>(t) : nullptr;
            auto* text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
            if (!rt || !t->gameObject()->activeInHierarchy() || (text && (text->text.empty() || !text->enabled()))) continue;
            // A part with neither text nor graphic is just a holder for buttons. It counts only
            // when at least one child is active, so an empty row of cards is left out.
            if (!text && !t->gameObject()->GetComponent<engine::Graphic>()) {
                bool any = false;
                for (int i = 0; i < rt->childCount(); ++i) any = any || rt->GetChild(i)->gameObject()->activeSelf();
                if (!any) continue;
            }
            out.push_back(rt->worldRect());
        }
        return out;
    };
    // A part's top may lie at most half a unit above the bottom of the part before it: with that
    // bottom at 400, a top at 400.5 passes and 401 fails. Fewer than two parts is a failure too,
    // so an empty card cannot pass.
    auto stacked = [](const std::vector<engine::Rect>& parts) {
        for (size_t i = 1; i < parts.size(); ++i)
            if (parts[i].yMax() > parts[i - 1].yMin() + 0.5f) return false;  // y grows upwards
        return parts.size() >= 2;
    };
    struct Seen { std::string code; float height; size_t parts; };
    // Filled in the order the codes are typed: 0 is the penalty 8800, 1 the cards to take of 0012,
    // 2 the cards to discard of 2468, 3 the end card. The comparisons after the loop rely on these
    // positions.
    std::vector<Seen> seen;
    // 7777 has to come last: its card has no active Close button, so the loop leaves it open and
    // no further code could follow.
    for (const char* code : {"8800", "0012", "2468", "7777"}) {
        TypeCode(code);
        if (Dial()) {  // the questions first, answered so that the card with cards to discard follows
            AnswerDial(0);
            AnswerDial(1);
            AnswerDial(1);
            Step(2);
        }
        ASSERT_TRUE(Shown(card()->frame.get())) << code;
        Step();
        auto parts = shownParts();
        EXPECT_TRUE(stacked(parts)) << code << ": parts overlap";
        seen.push_back({code, height(), parts.size()});
        engine::Transform* close = card()->frame->transform()->Find("Close");
        EXPECT_EQ(close->gameObject()->activeSelf(), std::string(code) != "7777")
            << code << ": only the end card goes on through its score button alone";
        if (std::string(code) != "7777") Click(close->gameObject()->GetComponent<engine::Button>());
        Step();
    }
    // A penalty (number, words, OK) is a short card; cards to take make it taller.
    EXPECT_LT(seen[0].height, seen[1].height);
    EXPECT_LT(seen[0].height, seen[2].height);  // so do cards to discard
    EXPECT_LT(seen[0].height, 0.45f * static_cast<float>(engine::Screen::height));
}

TEST_F(CodeCardTest, DialAnsweredRightShowsTheSecondVersionWithDiscardPictures) {
    ASSERT_TRUE(StartGame());
    TypeCode("2468");
    ASSERT_NE(Dial(), nullptr);
    // While the questions are open the card is there, but its frame stays hidden.
    EXPECT_FALSE(Shown(card()->frame.get()));
    EXPECT_EQ(Dial()->messageText->text, "Who guards the gate?");
    AnswerDial(0);
    EXPECT_EQ(Dial()->messageText->text, "When?");
    AnswerDial(1);
    AnswerDial(1);
    Step(2);
    EXPECT_EQ(Dial(), nullptr);
    EXPECT_TRUE(Shown(card()->frame.get()));
    EXPECT_EQ(CardText(), "The guard lets you pass.");
    // The discard cards keep this order; they are not sorted by number.
    EXPECT_EQ(Shown(card()->discardButtons), (std::vector<std::string>{"12", "35", "7", "3", "9"}));
    // Pictures go with buttons by position in the list, not by card number.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(card()->discardButtons[i]->GetComponent<engine::Image>()->sprite, card()->discardSprites[i]) << i;

    // Typed again later: straight to the second version.
    card()->OnQuit();
    // The right answers are remembered, so the quiz is not asked again.
    TypeCode("2468");
    EXPECT_EQ(Dial(), nullptr);
    EXPECT_EQ(CardText(), "The guard lets you pass.");
}

// From the keyboard a quiz takes no default: Enter and Escape neither answer
// nor close the card behind; an arrow picks an answer and Enter gives it.
TEST_F(CodeCardTest, KeyboardAnswersTheDialOnlyByChoice) {
    ASSERT_TRUE(StartGame());
    TypeCode("2468");
    ASSERT_NE(Dial(), nullptr);
    // With no answer picked yet, both keys must leave the first question standing.
    input->PressKey(engine::KeyCode::Return);
    input->PressKey(engine::KeyCode::Escape);
    ASSERT_NE(Dial(), nullptr);
    EXPECT_TRUE(Shown(card()));
    EXPECT_EQ(Dial()->messageText->text, "Who guards the gate?");
    // Left, then Right, each confirmed with Enter, and a last Enter without a new arrow. This has
    // to end on the same card as the answers 0, 1, 1 given by mouse.
    for (auto k : {engine::KeyCode::LeftArrow, engine::KeyCode::Return, engine::KeyCode::RightArrow, engine::KeyCode::Return,
                   engine::KeyCode::Return})
        input->PressKey(k);
    Step(2);
    EXPECT_EQ(Dial(), nullptr);
    EXPECT_EQ(CardText(), "The guard lets you pass.");
    input->PressKey(engine::KeyCode::Return);  // now the card takes Enter
    EXPECT_FALSE(Shown(card()));
}

TEST_F(CodeCardTest, DialAnsweredWrongCostsNoQuestionTheSecondTime) {
    ASSERT_TRUE(StartGame());
    TypeCode("2468");
    AnswerDial(0);
    AnswerDial(0);  // wrong: ends at once
    Step(2);
    EXPECT_EQ(Dial(), nullptr);
    EXPECT_EQ(Picture(), 'P');
    EXPECT_EQ(CardText(), "Answer the guard.");
    card()->OnQuit();
    // A wrong outcome is kept as well: retyping the code offers no second try and shows the
    // penalty card straight away.
    TypeCode("2468");
    EXPECT_EQ(Dial(), nullptr);
    EXPECT_EQ(Picture(), 'P');
}

// With no second version to go on to, the right answers must end on the code's own text, without a
// picture.
TEST_F(CodeCardTest, DialWithoutSecondVersionDoesNotLoop) {
    ASSERT_TRUE(StartGame());
    TypeCode("2469");
    AnswerDial(0);
    AnswerDial(1);
    AnswerDial(1);
    Step(2);
    ASSERT_TRUE(Shown(card()));
    EXPECT_EQ(CardText(), "A lonely dial.");
    EXPECT_EQ(Picture(), '-');
}

TEST_F(CodeCardTest, EndCodeStopsTheCountdownAndLeadsToTheScore) {
    ASSERT_TRUE(StartGame());
    TypeCode("7777");
    EXPECT_TRUE(Shown(card()->endText.get()));
    EXPECT_EQ(card()->endText->text, "You made it!");
    EXPECT_FALSE(Shown(card()->numberText.get()));
    EXPECT_TRUE(Shown(card()->scoreButton.get()));
    // The end card uses its discard text as the caption for the score button.
    EXPECT_EQ(card()->discardText->text, "Score");
    const std::string shown = TimerText();
    // The card closes by itself after about 30 s: at 29 s it must still be open with the countdown
    // unchanged, and at 30.5 s the victory screen has taken its place.
    RunFor(29);
    EXPECT_EQ(TimerText(), shown);
    EXPECT_TRUE(Shown(card()));
    RunFor(1.5f);
    EXPECT_FALSE(Shown(card()));
    ASSERT_NE(adv->victoryScreen(), nullptr);
    EXPECT_TRUE(Shown(adv->victoryScreen()->gameObject()));
    EXPECT_EQ(adv->endCode()->extraNumber, 4);
}

// Every minute the countdown lost is on the score, under what took it, with
// how often: a trap of two minutes is a trap's two minutes, not one wrong code.
TEST_F(CodeCardTest, EveryMinuteLostIsInTheScoreUnderWhatTookIt) {
    ASSERT_TRUE(StartGame());
    // A penalty can leave a result card or an alert open, so this closes whichever is there before
    // the next one is caused.
    auto close = [this] {
        if (Shown(card())) card()->OnQuit();
        if (AlertShown()) CloseAlert();
        Step();
    };
    TypeCode("8800");  // a trap: two minutes
    close();
    TypeCode("8810");  // a trap at the adventure's wrong-code penalty: three
    close();
    TypeCode("8800");  // the same trap again: two more
    close();
    TypeCode("0099");  // a wrong code: three
    close();
    Click(adv->ui.buttonPenalty.get());  // two, twice
    close();
    Click(adv->ui.buttonPenalty.get());
    close();
    adv->MachineError(true, true, 1);  // a machine: one
    close();
    // What is missing from the full time once the time really played and the time left are taken
    // off. With 3600 s in all, 600 s played and 2100 s left, 900 s were lost.
    const double lost = adv->cfg->maxTime - adv->elapsedTime() - adv->time();
    // 15 minutes, 900 s. Running time cancels out of the sum above, so the tolerance can be far
    // tighter than in the other tests.
    EXPECT_NEAR(lost, (2 + 3 + 2 + 3 + 4 + 1) * 60, 0.01);

    TypeCode("7777");
    // The button opens the score at once instead of waiting for the end card to close by itself.
    Click(card()->scoreButton.get());
    Step();
    kavrin::VictoryScreen* score = adv->victoryScreen();
    ASSERT_TRUE(score && Shown(score->gameObject()));
    // Traps took 2 + 3 + 2 minutes in three goes; the bracket holds how often.
    EXPECT_EQ(score->trapText->text, "7 min (3)");
    EXPECT_EQ(score->codeText->text, "3 min (1)");
    EXPECT_EQ(score->penaltyText->text, "4 min (2)");
    EXPECT_EQ(score->machineText->text, "1 min (1)");
    // stoi stops at the first character that is not a digit, so "7 min (3)" gives 7. The four rows
    // add up to 7 + 3 + 4 + 1 = 15 minutes.
    int listed = 0;
    for (auto* t : {score->trapText.get(), score->codeText.get(), score->penaltyText.get(), score->machineText.get()})
        listed += std::stoi(t->text);
    EXPECT_EQ(listed * 60, static_cast<int>(std::lround(lost))) << "minutes lost that the score does not show";
}

TEST_F(CodeCardTest, EndCodeHandsOverToTheCreditsHook) {
    ASSERT_TRUE(StartGame());
    int credits = 0;
    // Once set, the hook takes the place of the end card: it is called as soon as the code is
    // typed.
    adv->OnCreditsDelegate = [&] { ++credits; };
    TypeCode("7777");
    EXPECT_EQ(credits, 1);
    EXPECT_FALSE(Shown(card()));
    // Longer than the end card's own wait of about 30 s, so a victory screen still opening by
    // itself would be caught.
    RunFor(31);
    EXPECT_FALSE(Shown(adv->victoryScreen()->gameObject()));
}

TEST_F(CodeCardTest, SoundCodePlaysItsStoryUntilThePlayersHaveHeardEnough) {
    ASSERT_TRUE(StartGame());
    TypeCode("2222");
    ASSERT_TRUE(Shown(card()));
    EXPECT_FALSE(Shown(card()->frame.get()));
    EXPECT_TRUE(Shown(adv->soundAlert()->gameObject()));
    // The music is held while the story plays and resumes only when the players decline another
    // round.
    EXPECT_TRUE(adv->audioSource()->isPaused());
    EXPECT_EQ(Heard("bruvane_radio"), 1);
    ASSERT_TRUE(RunUntil([&] { return ChoiceShown(); }, 8));
    EXPECT_FALSE(Shown(adv->soundAlert()->gameObject()));
    EXPECT_EQ(ChoiceMessage(), "Play it again?");
    // Answer 0 plays the sound again, and the offer comes back after it; answer 1 closes the card.
    Answer(0);
    EXPECT_EQ(Heard("bruvane_radio"), 2);
    ASSERT_TRUE(RunUntil([&] { return ChoiceShown(); }, 8));
    Answer(1);
    EXPECT_FALSE(Shown(card()));
    EXPECT_TRUE(adv->audioSource()->isPlaying());
}

TEST_F(CodeCardTest, ASoundWithItsOwnMusicHoldsThatMusic) {
    ASSERT_TRUE(StartGame());
    TypeCode("1300");
    // The code's own music is already in place but paused until the door's sound is over, a little
    // more than three seconds later.
    EXPECT_EQ(adv->audioSource()->clip->name, "bruvane_chase");
    EXPECT_TRUE(adv->audioSource()->isPaused());
    EXPECT_EQ(Heard("bruvane_door"), 1);
    // The story sound replaces the usual chime.
    EXPECT_EQ(Heard("chime"), 0);
    RunFor(3.5f);
    EXPECT_TRUE(adv->audioSource()->isPlaying());
}

}  // namespace
}  // namespace screentest
