// Hint screen levels and confirmations, answers, and the ring of asked hints.
#include "shared_panels_fixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/AlertDialog.h"
#include "game/HintList.h"
#include "game/HintScreen.h"
#include "localization/LocaleGlobals.h"

namespace panelstest {
namespace {

using kavrin::HintScreen;

class HintPanelsTest : public PanelsTest {
protected:
    // Goes to the hint screen directly, past the keypad, and runs one step so that buttons and
    // texts are settled before they are read.
    HintScreen* Open(int number) {
        HintScreen* hs = adv->hintScreen();
        hs->Show(adv->cfg->GetHint(number));
        Step();
        return hs;
    }
    // The level buttons sit in one grid, so the gap found from the first button holds for the
    // others too.
    static float Spacing(HintScreen* hs) {
        return hs->hintButtons[0]->GetComponentInParent<engine::GridLayoutGroup>()->spacing.x;
    }
};

// With a text the answer's heading comes right under the words, not at its
// place for the longest text far below.
void ExpectRightUnderTheWords(HintScreen* hs, engine::Text* heading, engine::Vector2 lowest) {
    // Positions and text heights are only up to date after a layout pass; without it the values of
    // the previous hint could be read.
    engine::Canvas::ForceUpdateCanvases();
    const float y = heading->rectTransform()->anchoredPosition.y;
    // Heights run upwards, so the words end at their top minus their height. With a top at -100
    // and a height of 80 they end at -180, and the heading must then lie between -300 and -180.
    const float wordsEnd = hs->messageText->rectTransform()->anchoredPosition.y - hs->messageText->preferredHeight();
    EXPECT_LT(y, wordsEnd) << "under the words";
    EXPECT_GT(y, wordsEnd - 120) << "and close under them";
    // The place kept for the longest text is the lower limit: the heading may move up from it,
    // never below it.
    EXPECT_GE(y, lowest.y);
    EXPECT_EQ(heading->rectTransform()->anchoredPosition.x, lowest.x);
}

TEST_F(HintPanelsTest, LevelButtonsFollowTheHintsShape) {
    ASSERT_TRUE(StartGame());
    // The answer button's label counts the buttons shown: 3 for hint 21, which has a second level,
    // but 2 for hint 22, which has none. Three buttons stand 60 apart, two stand 250 apart. Hint
    // 11 has no levels, so the loop leaves it after the caption and its remaining columns are not
    // read.
    struct Case {
        int number;
        bool caption;           // level buttons shown at all
        bool second, answer;    // buttons 1 and 2 shown
        const char* label1;     // labels when shown
        const char* label2;
        float spacing;
        bool solutionCaption;
    } cases[] = {
        {11, false, false, false, "", "", 0, false},
        {21, true, true, true, "2", "3", 60, true},
        {24, true, true, false, "2", "", 250, false},
        {22, true, false, true, "", "2", 250, true},
    };
    for (auto& c : cases) {
        // Adds the hint's number to a failure message, as the checks are the same for each case.
        SCOPED_TRACE(c.number);
        HintScreen* hs = Open(c.number);
        EXPECT_EQ(hs->numberText->text, "Hint for card " + std::to_string(c.number));
        EXPECT_EQ(Shown(hs->hintText.get()), c.caption);
        if (!c.caption) continue;
        EXPECT_EQ(Label(hs->hintButtons[0]), "1") << "the first button keeps the scene's label";
        // The button of the level on display cannot be pressed, and a hint opens at its first
        // level.
        EXPECT_FALSE(hs->hintButtons[0]->interactable);
        EXPECT_EQ(Shown(hs->hintButtons[1].get()), c.second);
        EXPECT_EQ(Shown(hs->hintButtons[2].get()), c.answer);
        if (c.second) { EXPECT_EQ(Label(hs->hintButtons[1]), c.label1); }
        if (c.answer) { EXPECT_EQ(Label(hs->hintButtons[2]), c.label2); }
        EXPECT_EQ(Shown(hs->solutionText.get()), c.solutionCaption);
        EXPECT_FLOAT_EQ(Spacing(hs), c.spacing);
    }
}

TEST_F(HintPanelsTest, DeeperLevelsAreConfirmedAndDecliningKeepsTheLevel) {
    ASSERT_TRUE(StartGame());
    HintScreen* hs = Open(21);
    EXPECT_EQ(hs->messageText->text, "The clock matters.");

    Click(hs->hintButtons[1]);
    Step();
    ASSERT_TRUE(ChoiceShown());
    EXPECT_EQ(ChoiceMessage(), "Show the second hint?");
    // The second answer declines: the question closes, the text stays, and the same button can be
    // pressed again.
    Answer(1);
    EXPECT_FALSE(ChoiceShown());
    EXPECT_EQ(hs->messageText->text, "The clock matters.");

    Click(hs->hintButtons[1]);
    Step();
    Answer(0);
    EXPECT_EQ(hs->messageText->text, "Count the chimes.");
    // The disabled button moves along with the level, so the way back to level 1 and the way on to
    // the answer are both open.
    EXPECT_TRUE(hs->hintButtons[0]->interactable);
    EXPECT_FALSE(hs->hintButtons[1]->interactable);
    EXPECT_TRUE(hs->hintButtons[2]->interactable);

    Click(hs->hintButtons[2]);
    Step();
    EXPECT_EQ(ChoiceMessage(), "Show the answer?");
    Answer(0);
    EXPECT_EQ(hs->messageText->text, "Open the clock.");
    EXPECT_TRUE(Shown(hs->takeText.get()));
    EXPECT_EQ(hs->takeText->text, "Take these cards");
    EXPECT_EQ(Label(hs->takeButtons[0]), "22");
    EXPECT_EQ(Label(hs->takeButtons[1]), "23");
    EXPECT_FALSE(Shown(hs->takeButtons[2].get()));
    // Index 1 is the place used when the answer has a text, index 0 the one without, as the test
    // of answer shapes shows.
    ExpectRightUnderTheWords(hs, hs->takeText.get(), hs->takePositions[1]);
    // The text box shrinks to leave room for the cards below it and gets its full height back when
    // a level without cards is shown.
    EXPECT_FLOAT_EQ(hs->messageText->rectTransform()->sizeDelta.y, hs->messageTextShortHeight);
    EXPECT_FALSE(hs->hintButtons[2]->interactable);

    // Going back to a level already seen asks nothing: the text changes without an answer being
    // given.
    Click(hs->hintButtons[0]);
    Step();
    EXPECT_EQ(hs->messageText->text, "The clock matters.");
    EXPECT_FALSE(Shown(hs->takeText.get()));
    EXPECT_FLOAT_EQ(hs->messageText->rectTransform()->sizeDelta.y, hs->messageTextLongHeight);
}

TEST_F(HintPanelsTest, AnswerShapes) {
    ASSERT_TRUE(StartGame());
    // A code wins over cards; the heading sits lower when there is a text.
    HintScreen* hs = Open(23);
    // Index 2 is the answer's button even when button 1 is hidden and the label on it reads "2".
    Click(hs->hintButtons[2]);
    Step();
    Answer(0);
    EXPECT_TRUE(Shown(hs->codeTitle.get()));
    EXPECT_FALSE(Shown(hs->takeText.get()));
    EXPECT_EQ(hs->codeText->text, "2468");
    ExpectRightUnderTheWords(hs, hs->codeTitle.get(), hs->codePositions[1]);

    // No answer text, one card: the text is switched off and the heading goes up.
    hs = Open(22);
    Click(hs->hintButtons[2]);
    Step();
    Answer(0);
    // Only the text component is switched off, not its object, so this asks for enabled() and not
    // whether the object is shown.
    EXPECT_FALSE(hs->messageText->enabled());
    EXPECT_FALSE(Shown(hs->codeTitle.get()));
    EXPECT_EQ(hs->takeText->text, "Take this card");
    EXPECT_EQ(Label(hs->takeButtons[0]), "6");
    EXPECT_EQ(hs->takeText->rectTransform()->anchoredPosition, hs->takePositions[0]);
}

TEST_F(HintPanelsTest, EditionRulesOfAdventuresThreeAndSeven) {
    ASSERT_TRUE(StartGame());
    // Russian edition of adventure 3: the answer's card 6 is card 3.
    adv->cfg->number = 3;
    Nolvarine::LocaleGlobals::SetLocale("Russian");
    HintScreen* hs = Open(22);
    hs->OnButtonHint(2);
    Step();
    Answer(0);
    // The same hint 22 offers card 6 in the test above; only the edition makes it card 3.
    EXPECT_EQ(Label(hs->takeButtons[0]), "3");

    // Dutch edition of adventure 7: card 111 has one hint level, then the answer.
    adv->cfg->number = 7;
    Nolvarine::LocaleGlobals::SetLocale("Dutch");
    hs = Open(111);
    // The rule reaches the hint's own data and not just the buttons. With the second level gone,
    // the answer becomes step 2.
    EXPECT_FALSE(adv->cfg->GetHint(111)->hasMoreHint);
    EXPECT_FALSE(Shown(hs->hintButtons[1].get()));
    EXPECT_TRUE(Shown(hs->hintButtons[2].get()));
    EXPECT_EQ(Label(hs->hintButtons[2]), "2");
}

TEST_F(HintPanelsTest, ListIsARingAndReopensEntries) {
    ASSERT_TRUE(StartGame());
    kavrin::HintList* list = adv->hintList();
    // The numbers below rely on six slots: six hints fill slots 0 to 5, and the seventh lands on
    // slot 0 again.
    ASSERT_EQ(list->buttons.size(), 6u);
    EXPECT_FALSE(list->HasHint());
    for (int n : {11, 21, 22, 23, 24, 30}) list->AddHint(n);
    EXPECT_TRUE(list->HasHint(11));
    list->AddHint(31);  // the seventh entry overwrites the oldest
    EXPECT_FALSE(list->HasHint(11));
    EXPECT_EQ(list->Label(0), "31");
    EXPECT_EQ(list->Label(1), "21");
    // Seven entries in six slots leave slot 1 as the next to be overwritten; it holds 21, now the
    // oldest.
    EXPECT_EQ(list->nextHintIndex(), 1);
    EXPECT_TRUE(list->HasHint());

    list->gameObject()->SetActive(true);
    Step();
    // Slot 1 holds hint 21. Pressing it closes the list and opens that hint at its first level.
    Click(list->buttons[1].button);
    Step();
    EXPECT_FALSE(Shown(list));
    EXPECT_TRUE(Shown(adv->hintScreen()));
    EXPECT_EQ(adv->hintScreen()->messageText->text, "The clock matters.");
}

TEST_F(HintPanelsTest, EmptySlotsDoNothingAndRemindersReopenWithoutSettling) {
    ASSERT_TRUE(StartGame());
    kavrin::HintList* list = adv->hintList();
    // Taken before the list is used, to prove later that reading an old reminder again leaves the
    // chain alone.
    int armed = adv->hiddenObjectNumber();
    float due = adv->hiddenObjectTime();
    list->AddHiddenObject(adv->cfg->GetHiddenObject(1));
    list->gameObject()->SetActive(true);
    Step();

    // An unused slot still takes the click, but the list stays open and nothing is shown.
    Click(list->buttons[1].button);  // still "?"
    Step();
    EXPECT_TRUE(Shown(list));
    EXPECT_FALSE(AlertShown());

    Click(list->buttons[0].button);
    Step();
    EXPECT_FALSE(Shown(list));
    ASSERT_TRUE(AlertShown());
    EXPECT_EQ(AlertMessage(), "Something is hidden!\n\nLook closely at card 12.");
    EXPECT_EQ(adv->hiddenObjectNumber(), armed);
    // Compared exactly and without tolerance, since the due time must be untouched and not merely
    // set to a similar value.
    EXPECT_EQ(adv->hiddenObjectTime(), due);
}

}  // namespace
}  // namespace panelstest
