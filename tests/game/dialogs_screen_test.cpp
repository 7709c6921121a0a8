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

// Drives the choice dialog, the question dialog with right answers, the German sequence and the
// alert on a started game, pressing their buttons or keys as a player would. ShowDialog and both
// Show calls that ask questions hand back a coroutine, and the tests read its IsDone before and
// after each answer to prove that the caller is held exactly as long as needed. The choice dialog
// belongs to the game and is shared: the German sequence shows its pages in it, so button
// visibility carries over from one page or case to the next. The question dialog is instantiated
// anew for each case instead.
class DialogsTest : public ScreenTest {};

TEST_F(DialogsTest, ChoiceDialogWaitsForTheAnswerAndResetsItWhenShownAgain) {
    ASSERT_TRUE(StartGame());
    kavrin::ChoiceDialog* d = adv->choiceDialog();
    // This short form fills in the Yes and No labels itself; the false leaves the dialog up once
    // it is answered.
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
    // The 1 from the first question must be gone before anyone answers, or a caller reading
    // choice() would take it for the new answer. The true passed above makes this dialog close on
    // its answer.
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
    for (auto key : {engine::KeyCode::Return, engine::KeyCode::Escape}) {
        // Showing the dialog again for each key also resets the choice to -1, so the 1 expected
        // after Escape cannot be left over from Return.
        d->ShowDialog("Leave?", false);
        Step();
        input->PressKey(key);
        EXPECT_EQ(d->choice(), 1);
    }
    d->ShowDialog("Go on", "OK", "", false);
    d->choice2Text->transform()->parent()->gameObject()->SetActive(false);  // as the German sequence does
    Step();
    input->PressKey(engine::KeyCode::Return);
    EXPECT_EQ(d->choice(), 0);
}

TEST_F(DialogsTest, DialQuestionsMustAllBeAnsweredRight) {
    struct Case { std::vector<int> presses; bool success; int questionsAsked; };
    // Against the answers 0, 1, 1: the first row matches throughout and gets all three questions,
    // {0, 0} fails on the second, {1} on the first. A wrong answer ends the dialog at once.
    const Case cases[] = {{{0, 1, 1}, true, 3}, {{0, 0}, false, 2}, {{1}, false, 1}};
    ASSERT_TRUE(StartGame());
    for (const Case& c : cases) {
        engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Adventures/Bruvane/BruvaneDialog"),
                                                     adv->transform());
        ASSERT_NE(go, nullptr);
        auto* d = go->GetComponent<kavrin::BruvaneDialog>();
        // The table above is written for these answers; a template with others would make its rows
        // meaningless, so the test stops here.
        ASSERT_EQ(d->answers, (std::vector<int>{0, 1, 1}));
        engine::Coroutine wait = d->Show();
        for (int p : c.presses) {
            // Checked before every press, so a dialog that ends a question too early fails here.
            EXPECT_FALSE(wait.IsDone());
            for (auto* b : go->GetComponentsInChildren<engine::Button>())
                if (b->gameObject()->name == (p == 0 ? "Left" : "Right")) Click(b);
            Step();
        }
        EXPECT_TRUE(wait.IsDone());
        EXPECT_EQ(d->Success(), c.success);
        // index() counts from 0 and stays on the last question asked: {0, 0} stops at index 1, so
        // two were asked.
        EXPECT_EQ(d->index() + 1, c.questionsAsked);
        engine::Object::DestroyImmediate(go);
    }
}

// The German print's questions, written out as players read them: a change
// to a text or a button is a change the test sees.
TEST_F(DialogsTest, GermanEditionSequenceFollowsTheAnswers) {
    const std::string askBox = "Spielt ihr die KAVRIN!-Box „Orvanto“ oder eine andere Box?";
    const std::string askEdition =
        "Wir haben direkt das erste Rätsel für euch: Welche Auflage von „KAVRIN! Orvanto“ habt ihr? "
        "(Hinweis: Ihr findet die Angabe neben dem Barcode auf der Schachtelrückseite.)";
    const std::string newRules =
        "Neue Maschinen-Regeln für „Orvanto“!\n\nIhr bedient nun die Maschinen direkt in der App. Wenn ihr eine "
        "Maschine verwenden möchtet, drückt den Maschinen-Button in der App und gebt die Kartennummer ein.\n\n"
        "Vorsicht! Wenn ihr eine Maschine falsch bedient, könnt ihr eine Zeitstrafe erhalten. Findet also "
        "zunächst heraus, wie sie funktioniert.";
    const std::string erratum =
        "Leider gab es der bei der Produktion einen Fehler, sodass die Spielanleitung sowie Karte 67 des Tutorials "
        "die Beschreibung enthalten, als Maschinen noch mit schwarzen Zahlen funktioniert haben.\n\nIhr könnt nun "
        "direkt loslegen. Gebt einfach die Kartennummer ein, sobald ihr auf eine Maschine stoßt.\n\nViel Spaß mit KAVRIN!";
    const std::string closing = "Dann könnt ihr direkt loslegen.\nViel Spaß mit KAVRIN!";

    struct Page { std::string text, first, second; int answer; };  // second "" = its button hidden
    struct Case { bool tuto; std::vector<Page> pages; };
    // With tuto true the box question comes first, with false it is skipped. Answering 1 to either
    // question leads straight to the closing page; 0 leads on to the new rules and the erratum.
    const Case cases[] = {
        {true, {{askBox, "Orv.", "Andere", 0}, {askEdition, "RT 4093/27", "Andere", 0}, {newRules, "Weiter", "", 0},
                {erratum, "OK", "", 0}}},
        {true, {{askBox, "Orv.", "Andere", 1}, {closing, "OK", "", 0}}},
        {true, {{askBox, "Orv.", "Andere", 0}, {askEdition, "RT 4093/27", "Andere", 1}, {closing, "OK", "", 0}}},
        {false, {{askEdition, "RT 4093/27", "Andere", 0}, {newRules, "Weiter", "", 0}, {erratum, "OK", "", 0}}},
    };
    ASSERT_TRUE(StartGame());
    kavrin::ChoiceDialog* d = adv->choiceDialog();
    auto* g = d->gameObject()->AddComponent<kavrin::GermanClarification>();
    engine::GameObject* secondButton = d->choice2Text->transform()->parent()->gameObject();
    for (const Case& c : cases) {
        // Every case ends on a page with one button, which leaves the second one hidden, while the
        // next case opens with a question that needs both.
        secondButton->SetActive(true);
        engine::Coroutine run = g->Show(c.tuto);
        for (const Page& s : c.pages) {
            SCOPED_TRACE(s.text.substr(0, 30));
            // A sequence that drops a page would already be done here; one that adds a page fails
            // the IsDone check after the loop.
            EXPECT_FALSE(run.IsDone());
            EXPECT_EQ(ChoiceMessage(), s.text);
            EXPECT_EQ(d->choice1Text->text, s.first);
            EXPECT_EQ(Shown(secondButton), !s.second.empty());
            if (!s.second.empty()) {
                EXPECT_EQ(d->choice2Text->text, s.second);
            }
            Answer(s.answer);
        }
        EXPECT_TRUE(run.IsDone());
        EXPECT_TRUE(ChoiceShown());  // left up for whoever started it
    }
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
