// The dialogs: the choice dialog's waits, the Dial question dialog and the
// fixed German edition sequence.
#include "game_screen_fixture.h"

#include "engine/core/Resources.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/AlertDialog.h"
#include "game/BruvaneDialog.h"
#include "game/ChoiceDialog.h"
#include "game/GermanClarification.h"

namespace screentest {
namespace {

// Adds nothing to ScreenTest; it gives these tests a suite name of their own on the shared
// fixture.
class DialogsTest : public ScreenTest {};

TEST_F(DialogsTest, ChoiceDialogWaitsForTheAnswerAndResetsItWhenShownAgain) {
    ASSERT_TRUE(StartGame());
    kavrin::ChoiceDialog* d = adv->choiceDialog();
    // The last argument decides what happens after an answer: with false the dialog stays up and
    // the caller has to close it, with true it closes itself, as the second round below shows.
    engine::Coroutine wait = d->ShowDialog("Stay?", false);
    EXPECT_EQ(d->choice1Text->text, "Yes");
    EXPECT_EQ(d->choice2Text->text, "No");
    Step(3);
    EXPECT_FALSE(wait.IsDone());
    Answer(1);
    EXPECT_TRUE(wait.IsDone());
    EXPECT_EQ(d->choice(), 1);
    EXPECT_TRUE(ChoiceShown());  // not closing itself: the caller decides

    wait = d->ShowDialog("Again?", "A", "B", true);
    // -1 stands for "no answer yet". The 1 from the first round is gone as soon as the dialog is
    // shown again, before any step runs.
    EXPECT_EQ(d->choice(), -1);
    Answer(0);
    EXPECT_TRUE(wait.IsDone());
    EXPECT_FALSE(ChoiceShown());
}

// Enter and Escape give the second answer (the one that loses nothing); a
// question with only its first button shown takes that one.
TEST_F(DialogsTest, KeyboardEnterAndEscapeGiveTheAnswerThatLosesNothing) {
    ASSERT_TRUE(StartGame());
    kavrin::ChoiceDialog* d = adv->choiceDialog();
    // The dialog is shown afresh for each key, which resets the choice to -1, so the 1 read after
    // Escape cannot be left over from Return.
    for (auto key : {engine::KeyCode::Return, engine::KeyCode::Escape}) {
        d->ShowDialog("Leave?", false);
        Step();
        input->PressKey(key);
        EXPECT_EQ(d->choice(), 1);
    }
    d->ShowDialog("Go on", "OK", "", false);
    // The text's parent is the button object, so this hides the whole second button. Return then
    // yields 0, where it yielded 1 in the loop above.
    d->choice2Text->transform()->parent()->gameObject()->SetActive(false);  // as the German sequence does
    Step();
    input->PressKey(engine::KeyCode::Return);
    EXPECT_EQ(d->choice(), 0);
}

TEST_F(DialogsTest, DialQuestionsMustAllBeAnsweredRight) {
    struct Case { std::vector<int> presses; bool success; int questionsAsked; };
    // Against the answers 0, 1, 1 checked below: {0, 1, 1} matches throughout, {0, 0} goes wrong
    // at the second question and {1} at the first. A wrong answer ends the dialog at once, so
    // later questions are never asked.
    const Case cases[] = {{{0, 1, 1}, true, 3}, {{0, 0}, false, 2}, {{1}, false, 1}};
    ASSERT_TRUE(StartGame());
    for (const Case& c : cases) {
        engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Adventures/Bruvane/BruvaneDialog"),
                                                     adv->transform());
        ASSERT_NE(go, nullptr);
        auto* d = go->GetComponent<kavrin::BruvaneDialog>();
        ASSERT_EQ(d->answers, (std::vector<int>{0, 1, 1}));
        engine::Coroutine wait = d->Show();
        for (int p : c.presses) {
            // Checked before each press, so the dialog may not finish before its last listed
            // answer is given.
            EXPECT_FALSE(wait.IsDone());
            for (auto* b : go->GetComponentsInChildren<engine::Button>())
                if (b->gameObject()->name == (p == 0 ? "Left" : "Right")) Click(b);
            Step();
        }
        EXPECT_TRUE(wait.IsDone());
        EXPECT_EQ(d->Success(), c.success);
        // The index counts from 0 and stays on the last question asked: after {0, 0} it is 1,
        // which makes two questions.
        EXPECT_EQ(d->index() + 1, c.questionsAsked);
        // Removed at once, so the next case starts from a newly loaded dialog with its index and
        // result unset.
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(DialogsTest, GermanEditionSequenceFollowsTheAnswers) {
    ASSERT_TRUE(StartGame());
    kavrin::ChoiceDialog* d = adv->choiceDialog();
    // The sequence is put on the choice dialog's own object and asks its questions through that
    // same dialog, which is why the checks read the dialog's texts and not the component's.
    auto* g = d->gameObject()->AddComponent<kavrin::GermanClarification>();
    using G = kavrin::GermanClarification;

    engine::Coroutine run = g->Show(true);
    EXPECT_EQ(ChoiceMessage(), G::kAskBox);
    EXPECT_EQ(d->choice1Text->text, "Orv.");
    Answer(0);
    EXPECT_EQ(ChoiceMessage(), G::kAskEdition);
    EXPECT_EQ(d->choice1Text->text, "RT 4093/27");
    Answer(0);
    EXPECT_EQ(ChoiceMessage(), G::kNewRules);
    // From here the messages only need confirming, so the second button is hidden and the first
    // one serves to go on.
    EXPECT_FALSE(Shown(d->choice2Text->transform()->parent()->gameObject()));
    EXPECT_EQ(d->choice1Text->text, "Weiter");
    Answer(0);
    EXPECT_EQ(ChoiceMessage(), G::kErratum);
    Answer(0);
    EXPECT_TRUE(run.IsDone());
    EXPECT_TRUE(ChoiceShown());  // left up for whoever started it

    // The first run hid the second button. It has to be visible again, because the second run
    // answers its first question with it.
    d->choice2Text->transform()->parent()->gameObject()->SetActive(true);
    run = g->Show(true);
    // The second answer to the first question skips the edition question, the new rules and the
    // erratum and leads straight to the closing message.
    Answer(1);
    EXPECT_EQ(ChoiceMessage(), G::kClosing);
    Answer(0);
    EXPECT_TRUE(run.IsDone());
}

TEST_F(DialogsTest, AlertShowsSeveralLines) {
    ASSERT_TRUE(StartGame());
    adv->alertDialog()->Show("one\ntwo");
    EXPECT_TRUE(AlertShown());
    EXPECT_EQ(AlertMessage(), "one\ntwo");
    CloseAlert();
    EXPECT_FALSE(AlertShown());
}

}  // namespace
}  // namespace screentest
