// The keypad on the real screen: its three modes, leading zeros, the four
// digit rule, the special numbers of some adventures, the keyboard, the
// Talmor validator and Event codes.
#include "game_screen_fixture.h"

#include "content/AdventureCfg.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/CodeScreen.h"
#include "game/HintList.h"
#include "game/HintScreen.h"
#include "game/MachineHost.h"
#include "game/NumberInput.h"
#include "game/Talmor.h"
#include "localization/LocaleGlobals.h"

namespace screentest {
namespace {

using kavrin::NumberInput;

// Reads the keypad and the card as the players see them. The readers follow their pointers
// unchecked, so a test must have started a game before it calls them.
class KeypadTest : public ScreenTest {
protected:
    // today is static and outlives the test, so the real clock is put back after each one;
    // otherwise the fixed day of the date code test would reach the tests that run later.
    void TearDown() override {
        NumberInput::today = [] {
            std::time_t now = std::time(nullptr);
            std::tm t{};
            localtime_r(&now, &t);
            return t;
        };
        ScreenTest::TearDown();
    }
    std::string Typed() const { return keypad()->text->text; }
    std::string CardNumber() const { return card()->numberText->text; }
    std::string CardText() const { return card()->messageText->text; }
    // std::tm counts months from 0 and years from 1900, so Day(5, 3) is 5 March 2026. The
    // remaining fields stay zero.
    static std::tm Day(int day, int month) {
        std::tm t{};
        t.tm_mday = day;
        t.tm_mon = month - 1;
        t.tm_year = 126;
        return t;
    }
};

// A hint typed as 0, 7 reads "7". A code keeps its zeros: "0012" finds code 12, and the card still
// shows all four digits.
TEST_F(KeypadTest, LeadingZerosStayInCodesOnly) {
    ASSERT_TRUE(StartGame());
    Click(adv->ui.buttonHint.get());
    Click(Key("Key0"));
    Click(Key("Key7"));
    EXPECT_EQ(Typed(), "7");
    Click(Key("Close"));

    TypeCode("0012");
    ASSERT_TRUE(Shown(card()));
    EXPECT_EQ(CardNumber(), "0012");
    EXPECT_EQ(CardText(), "The door opens.");
    EXPECT_FALSE(Shown(keypad()));
}

TEST_F(KeypadTest, FourDigitsAtMostInEveryModeAndExactlyFourForCodes) {
    ASSERT_TRUE(StartGame());
    for (engine::Button* mode : {adv->ui.buttonCode.get(), adv->ui.buttonHint.get(), adv->ui.buttonMachine.get()}) {
        Click(mode);
        for (const char* k : {"Key1", "Key2", "Key3", "Key4", "Key5"}) Click(Key(k));
        EXPECT_EQ(Typed(), "1234");
        EXPECT_EQ(AlertMessage(), "Type four digits.");
        // Closed in each round, so that the next mode's message can only come from its own fifth
        // key.
        CloseAlert();
        Click(Key("Close"));
    }
    Click(adv->ui.buttonCode.get());
    EXPECT_EQ(Typed(), "");  // showing the keypad again starts empty
    // Three digits and Ok are refused for a code, and the keypad stays open so that the players
    // can go on typing.
    for (const char* k : {"Key1", "Key2", "Key3", "Ok"}) Click(Key(k));
    EXPECT_EQ(AlertMessage(), "Type four digits.");
    EXPECT_TRUE(Shown(keypad()));
}

// The date rule belongs to adventure 7, so the number is changed on the loaded configuration. With
// today fixed at 5 March, "0503" is day then month and "0305" month then day. Both lead to code
// 8471, and the card shows that number instead of the digits typed.
TEST_F(KeypadTest, DateCodeAcceptsBothOrdersOfToday) {
    ASSERT_TRUE(StartGame());
    adv->cfg->number = 7;
    NumberInput::today = [] { return Day(5, 3); };
    for (const char* typed : {"0503", "0305"}) {
        TypeCode(typed);
        EXPECT_EQ(CardText(), "Today!") << typed;
        EXPECT_EQ(CardNumber(), "8471") << typed;
        card()->OnQuit();
    }
    // 31 May is not the fixed day in either order, so this counts as an ordinary wrong code and
    // costs the adventure's wrongCodePenaltyTime of 3 minutes.
    TypeCode("3105");
    EXPECT_EQ(CardText(), "Wrong code.\nYou lose 3 minutes.");
    EXPECT_EQ(CardNumber(), "3105");
}

// In adventure 3, 7567 becomes 75672 at -900 seconds, fifteen minutes into overtime, whatever the
// language; at -840 Russian gets 75671. In adventure 7, Dutch turns 5049 into 50491. The last row
// shows that adventure 8 has no such variant even with both conditions met.
TEST_F(KeypadTest, VariantNumbersOfAdventuresThreeAndSeven) {
    struct Case { int adventure; float time; const char* locale; const char* typed; int shown; };
    const Case cases[] = {
        {3, -840, "Russian", "7567", 75671}, {3, -900, "Russian", "7567", 75672},
        {3, -900, "English", "7567", 75672}, {3, 100, "English", "7567", 7567},
        {7, 100, "Dutch", "5049", 50491},    {7, 100, "English", "5049", 5049},
        {8, -900, "Russian", "7567", 7567},
    };
    ASSERT_TRUE(StartGame());
    for (const Case& c : cases) {
        // One game serves all the rows, so marks from earlier rows must go. Without this, the
        // 75672 used in the third row would still be found in the fourth, which expects 7567.
        for (int n : {7567, 75671, 75672, 5049, 50491}) adv->cfg->GetCode(n, false)->SetUsed(false);
        adv->cfg->number = c.adventure;
        adv->setTime(c.time);
        Step();
        // Only some rows bring up this alert, hence the check; it has to be gone before the code
        // is typed.
        if (AlertShown()) CloseAlert();  // the countdown went below zero
        Nolvarine::LocaleGlobals::SetLocale(c.locale);
        TypeCode(c.typed);
        // The card cannot tell which variant was taken, since it repeats the typed number, so the
        // Used mark is read instead. 0 matches no row and means that none was taken.
        int shown = 0;
        for (int n : {7567, 75671, 75672, 5049, 50491})
            if (adv->cfg->GetCode(n, false)->Used()) shown = n;
        EXPECT_EQ(shown, c.shown) << c.adventure << " " << c.locale << " " << c.time;
        EXPECT_EQ(CardNumber(), c.typed);  // a variant shows the number typed
        card()->OnQuit();
    }
}

// "07" loses its zero and asks for hint 7 again, so the count stays at 1. Card 8 is not among the
// adventure's hints and gets the refusal with its number filled in.
TEST_F(KeypadTest, AHintAskedTwiceCountsOnce) {
    ASSERT_TRUE(StartGame());
    Type(adv->ui.buttonHint.get(), "7");
    ASSERT_TRUE(Shown(adv->hintScreen()->gameObject()));
    adv->hintScreen()->OnQuit();
    Type(adv->ui.buttonHint.get(), "07");
    ASSERT_TRUE(Shown(adv->hintScreen()->gameObject()));
    adv->hintScreen()->OnQuit();
    EXPECT_EQ(adv->requestedHintCount(), 1);
    EXPECT_TRUE(adv->ui.buttonHintList->interactable);
    Type(adv->ui.buttonHint.get(), "8");
    EXPECT_EQ(AlertMessage(), "No hint for card 8.");
}

// Machine 21 has a message of its own in adventure 2, while 22 gets the usual one.
TEST_F(KeypadTest, MissingMachinesOfAdventureTwo) {
    ASSERT_TRUE(StartGame());
    adv->cfg->number = 2;
    Type(adv->ui.buttonMachine.get(), "21");
    EXPECT_EQ(AlertMessage(), "That machine is special.");
    EXPECT_TRUE(Shown(keypad()));
    EXPECT_EQ(Typed(), "");
    CloseAlert();
    // The keypad is still open and was emptied by the refusal, so the keys are pressed directly.
    // Digits left over from 21 would spoil the 22.
    Click(Key("Key2"));
    Click(Key("Key2"));
    Click(Key("Ok"));
    EXPECT_EQ(AlertMessage(), "No machine 22.");
}

// Adventure 8 keeps machine 12 shut until its last event: the refusal says
// why in the story's words where the adventure's table has them.
TEST_F(KeypadTest, ALockedMachineSaysWhyInTheStorysWords) {
    // 28 is the length of the text searched for, so the two must change together. If that text is
    // no longer in the adventure, find returns npos and replace throws.
    adventureJson.replace(adventureJson.find(R"("machines": [{"number": 14}])"), 28,
                          R"("machines": [{"number": 14}, {"number": 12}])");
    struct Case {
        const char* what;
        const char* text;  // the adventure's machine_12_locked, or none
        const char* shown;
    };
    const Case cases[] = {
        {"the adventure's own words", "The crane waits for the lighthouse to go dark.",
         "The crane waits for the lighthouse to go dark."},
        {"no words of its own", nullptr, "Do not touch."},
    };
    const std::string table = ReadAdventureTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string t = table;
        // The entry goes in front of "title" with its own trailing comma, which keeps the table
        // valid JSON. The text is not escaped, so a case must not contain quotes or backslashes.
        if (c.text) t.insert(t.find("\"title\""), std::string("\"machine_12_locked\": \"") + c.text + "\", ");
        WriteAdventureTable(t);
        ASSERT_TRUE(StartGame());
        Type(adv->ui.buttonMachine.get(), "12");
        EXPECT_EQ(AlertMessage(), c.shown);
        EXPECT_FALSE(adv->machineHost()->OpenMachineCfg()) << "the machine opened";
        // Each round needs a new game that reads the table just written. adv is cleared because it
        // pointed into the old one.
        gametest::FreshProcess();
        adv = nullptr;
    }
}

// Starts without play so that Space can be seen to begin the game, then follows one code from the
// first digit to the closed card using keys alone.
TEST_F(KeypadTest, KeyboardPlaysTypesClearsAndConfirms) {
    ASSERT_TRUE(StartGame(false));
    input->PressKey(engine::KeyCode::Space);
    EXPECT_TRUE(adv->playing());
    input->PressKey(engine::KeyCode::Alpha9);  // a digit opens the code keypad with it
    ASSERT_TRUE(Shown(keypad()));
    EXPECT_EQ(keypad()->type, NumberInput::InputType::Code);
    // The second 9 makes "99", and Backspace empties the whole entry: removing a single digit
    // would leave "9001" after the next three keys, not "001".
    for (auto k : {engine::KeyCode::Keypad9, engine::KeyCode::Backspace, engine::KeyCode::Alpha0,
                   engine::KeyCode::Keypad0, engine::KeyCode::Alpha1})
        input->PressKey(k);
    EXPECT_EQ(Typed(), "001");
    input->PressKey(engine::KeyCode::Return);
    EXPECT_TRUE(AlertShown());  // three digits
    input->PressKey(engine::KeyCode::Return);
    EXPECT_FALSE(AlertShown());  // Enter closed the alert, the digits stay
    EXPECT_TRUE(Shown(keypad()));
    input->PressKey(engine::KeyCode::Alpha3);
    input->PressKey(engine::KeyCode::KeypadEnter);
    ASSERT_TRUE(Shown(card()));
    EXPECT_EQ(CardNumber(), "0013");
    input->PressKey(engine::KeyCode::Return);
    EXPECT_FALSE(Shown(card()));
    // With the card and the keypad closed, Space reaches the game again and pauses it.
    input->PressKey(engine::KeyCode::Space);
    EXPECT_FALSE(adv->playing());
    input->PressKey(engine::KeyCode::Escape);  // the back key asks before leaving
    EXPECT_TRUE(ChoiceShown());
    input->PressKey(engine::KeyCode::Return);  // the answer that loses nothing: stay
    EXPECT_FALSE(ChoiceShown());
    // Gives a quit time to happen, so that the check on the instance means something.
    RunFor(2);
    EXPECT_EQ(kavrin::Adventure::instance(), adv) << "Enter never quits a game";
}

// Behind a panel the keys stay with it: Escape closes the hint screen and
// the hint list one at a time and never asks to leave; their headers show
// the countdown, small, while the game screen shows it.
TEST_F(KeypadTest, KeyboardEscapeClosesTheHintPanelsAndTheirHeadersShowTheCountdown) {
    ASSERT_TRUE(StartGame());
    Click(adv->ui.buttonHint.get());
    input->PressKey(engine::KeyCode::Alpha7);
    input->PressKey(engine::KeyCode::Return);
    auto* hints = adv->hintScreen();
    ASSERT_TRUE(Shown(hints));
    // Takes any component, so it serves both panels. It returns null when the panel has no such
    // header, which is why the callers assert before using it.
    auto header = [](engine::Component* panel) {
        engine::Transform* t = panel->transform()->Find("HeaderCountdown");
        return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
    };
    engine::Text* small = header(hints);
    ASSERT_NE(small, nullptr);
    // Lets a frame pass before the header is compared with the main timer in text and colour.
    Step();
    EXPECT_TRUE(small->isActiveAndEnabled());
    EXPECT_EQ(small->text, adv->ui.timerText->text);
    EXPECT_EQ(small->color, adv->ui.timerText->color);
    input->PressKey(engine::KeyCode::Escape);
    EXPECT_FALSE(Shown(hints));
    EXPECT_FALSE(ChoiceShown());

    adv->OnButtonHintList();
    Step();
    ASSERT_TRUE(Shown(adv->hintList()));
    adv->EnableTimer(false);  // the players hide the countdown: the header hides it too
    Step();
    ASSERT_NE(header(adv->hintList()), nullptr);
    EXPECT_FALSE(header(adv->hintList())->isActiveAndEnabled());
    input->PressKey(engine::KeyCode::Escape);
    EXPECT_FALSE(Shown(adv->hintList()));
    EXPECT_FALSE(ChoiceShown());
    input->PressKey(engine::KeyCode::Escape);
    EXPECT_TRUE(ChoiceShown()) << "from the game screen itself, Escape asks";
}

// Code 1105 names event 5, but the adventure lists only event 9. Its own text "An event." is
// therefore not shown, and the 3 minute penalty applies: 180 seconds, with 1 second of slack for
// the time that runs while typing.
TEST_F(KeypadTest, AnEventCodeWithoutItsEventReadsAsWrong) {
    ASSERT_TRUE(StartGame());
    const float t0 = adv->time();
    TypeCode("1105");
    ASSERT_TRUE(Shown(card()));
    EXPECT_EQ(CardNumber(), "1105");
    EXPECT_EQ(CardText(), "Wrong code.\nYou lose 3 minutes.");
    EXPECT_NEAR(t0 - adv->time(), 180, 1);
}

// Runs under Talmor's code rules, where the answer to a code depends on which codes were taken
// before it.
class TalmorTest : public KeypadTest {
protected:
    void SetUp() override {
        KeypadTest::SetUp();
        // Replaced after the base SetUp and before StartGame writes it to disk. The file is still
        // Bruv.json, so the card texts come from Bruv's table. Code 12 is there as one that stands
        // outside the rules.
        adventureJson = R"({"ID": "Talmor", "number": 3, "maxTime": 3600, "wrongCodePenaltyTime": 2,
          "codes": [{"number": 202}, {"number": 303}, {"number": 403}, {"number": 604}, {"number": 3813},
                    {"number": 3873}, {"number": 707}, {"number": 802}, {"number": 12}]})";
    }
};

TEST_F(TalmorTest, CodeRulesFollowTheCodesTaken) {
    ASSERT_TRUE(StartGame());
    ASSERT_NE(adv->GetComponentInChildren<kavrin::Talmor>(true), nullptr) << "the adventure's template is placed";
    struct Entry { const char* typed; const char* text; };
    // The order of the steps is the test, since each one builds on the codes accepted before it.
    // 3873 stands in for 3813: after it, 707 and 802 are accepted. Their empty text is proof of
    // that, because a refusal has words.
    const Entry steps[] = {
        {"0403", "Not yet!"},        // 202 not taken: the error version
        {"0604", "Not yet!"},        // needs 202
        {"0802", "Not yet!"},        // needs 3813 or 3873
        {"0202", "Two-oh-two."},
        {"0403", "Too soon."},       // 202 taken: the early version
        {"0303", "Three-oh-three."},
        {"0403", "Four-oh-three."},  // right after 303
        {"0303", "Three-oh-three."},
        {"0012", "The door opens."},  // any other code in between...
        {"0403", "Too soon."},       // ...and 403 is early again
        {"0707", "Wait for it."},    // in both lists, 3813 not taken: early
        {"3873", ""},
        {"0707", ""},
        {"0802", ""},
    };
    for (const Entry& s : steps) {
        TypeCode(s.typed);
        ASSERT_TRUE(Shown(card())) << s.typed;
        EXPECT_EQ(CardText(), s.text) << s.typed;  // codes 707, 802, 3873 have no text here
        // The card is closed before the next code, as a player would do.
        card()->OnQuit();
    }
    // The substitutes never mark the real code as taken.
    EXPECT_FALSE(adv->cfg->GetCode(604, false)->Used());
    // 707 was refused once and accepted later, so it is marked; 604 was only ever refused.
    EXPECT_TRUE(adv->cfg->GetCode(707, false)->Used());
}

}  // namespace
}  // namespace screentest
