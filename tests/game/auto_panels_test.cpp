// What opens by itself on the real game screen (a reminder, a timed event):
// it waits until nothing the players work on is open and they are between
// presses, and for its first moments it lets keys and presses through to the
// screen under it, so nothing typed or pressed then is lost; what the
// players open then comes in front of it.
#include <filesystem>
#include <string>

#include "shared_panels_fixture.h"

#include "engine/core/Prefs.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/KeyScope.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "frontend/Settings.h"
#include "game/Adventure.h"
#include "game/AlertDialog.h"
#include "game/AutoPanel.h"
#include "game/CodeScreen.h"
#include "game/EventScreen.h"
#include "game/MachineHost.h"
#include "game/NumberInput.h"

namespace panelstest {
namespace {

namespace fs = std::filesystem;
using engine::KeyCode;

// A reminder due a minute into the game and an event due half a minute after
// it is scheduled (the tests schedule it); one code with a card.
const char* kAuto = R"({
  "ID": "Panels", "number": 8, "useCode": true, "hiddenObjectMode": "Auto",
  "maxTime": 3600, "totalTime": 3600, "penaltyTime": 2, "wrongCodePenaltyTime": 3,
  "codes": [{"number": 1400, "type": "Code", "cardsToTake": "14"}],
  "hints": [{"number": 11}],
  "hiddenObjects": [{"number": 1, "hintName": "o1", "time": 60}],
  "events": [{"number": 2, "type": "Normal", "time": 30, "message": "event_2", "cardsToTake": "30"}]
})";

class AutoPanelsTest : public PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        gametest::WriteFile(content / "GameData/Panels/Panels.json", kAuto);
    }
    kavrin::NumberInput* keypad() const { return adv->ui.numberInput.get(); }
    std::string Typed() const { return keypad()->text ? keypad()->text->text : ""; }
    engine::Button* KeypadKey(const std::string& name) { return Key(name); }
    void PressKeys(const std::string& digits) {
        for (char d : digits) input->PressKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (d - '0')));
    }
    // The front panel for the keyboard is the one `c` belongs to.
    static bool KeysGoTo(const engine::Component* c) {
        return c && engine::KeyScope::Front() && engine::KeyScope::Front()->gameObject() == c->gameObject();
    }
};

// The players are typing a code as the reminder falls due: every digit goes
// to the keypad; the reminder waits for the keypad and the card to close and
// for a quiet moment, then comes once.
TEST_F(AutoPanelsTest, AReminderWaitsWhileTheKeypadAndTheCardAreOpen) {
    ASSERT_TRUE(StartGame());
    RunFor(59.8f);
    PressKeys("14");  // the keypad opens with the first digit
    ASSERT_TRUE(Shown(keypad()));
    RunFor(0.5f);  // the reminder is due now
    PressKeys("00");
    EXPECT_FALSE(AlertShown()) << "the reminder opened over the keypad";
    EXPECT_EQ(Typed(), "1400") << "digits were lost";
    input->PressKey(KeyCode::Return);
    ASSERT_TRUE(Shown(adv->codeScreen()));
    RunFor(3);
    EXPECT_FALSE(AlertShown()) << "the reminder opened over the code's card";
    Click(adv->codeScreen()->takeButtons[0].get());
    Step();
    EXPECT_FALSE(AlertShown()) << "not even a moment between the card and the reminder";
    RunFor(0.5f);
    ASSERT_TRUE(AlertShown());
    EXPECT_NE(AlertMessage().find("Look closely at card 12."), std::string::npos);
    RunFor(0.4f);
    CloseAlert();
    RunFor(5);
    EXPECT_FALSE(AlertShown()) << "the reminder came twice";
}

// Digits typed the moment the reminder appears still go where the player
// was typing: the keypad opens with them, in front of the reminder, which is
// there again once the keypad closes.
TEST_F(AutoPanelsTest, KeysTypedAsAReminderOpensGoWhereThePlayerWasTyping) {
    ASSERT_TRUE(StartGame());
    ASSERT_TRUE(RunUntil([this] { return AlertShown(); }, 62));
    PressKeys("14");
    ASSERT_TRUE(Shown(keypad())) << "the first digit went to the reminder";
    PressKeys("00");
    EXPECT_EQ(Typed(), "1400");
    EXPECT_TRUE(KeysGoTo(keypad())) << "the keypad is behind the reminder";
    EXPECT_TRUE(AlertShown()) << "the reminder is gone unread";
    input->PressKey(KeyCode::Return);
    ASSERT_TRUE(Shown(adv->codeScreen()));
    EXPECT_TRUE(KeysGoTo(adv->codeScreen())) << "the code's card opened behind the reminder";
    input->PressKey(KeyCode::Return);  // closes the card
    EXPECT_FALSE(Shown(adv->codeScreen()));
    RunFor(static_cast<float>(kavrin::AutoPanel::kGrace));  // past its first moments the reminder takes keys
    EXPECT_TRUE(KeysGoTo(adv->alertDialog())) << "the reminder is not in front again";
    input->PressKey(KeyCode::Return);
    EXPECT_FALSE(AlertShown());
}

// A press the moment an event's card appears reaches the button under it;
// a press after that moment is the card's.
TEST_F(AutoPanelsTest, APressAsAnEventOpensReachesTheScreenUnderIt) {
    ASSERT_TRUE(StartGame());
    adv->SetNextEvent(2);
    ASSERT_TRUE(RunUntil([this] { return Shown(adv->eventScreen()); }, 31));
    EXPECT_FALSE(AlertShown());
    Click(adv->ui.buttonHint.get());  // meant for the game screen
    Step();
    ASSERT_TRUE(Shown(keypad())) << "the press went to the event";
    EXPECT_EQ(keypad()->type, kavrin::NumberInput::InputType::Hint);
    EXPECT_TRUE(KeysGoTo(keypad()));
    EXPECT_TRUE(Shown(adv->eventScreen())) << "the event is gone unread";
    Click(KeypadKey("Close"));
    Step();
    // Now the event's card takes its presses.
    kavrin::CodeScreen* card = adv->eventScreen()->GetComponentInChildren<kavrin::CodeScreen>();
    ASSERT_NE(card, nullptr);
    RunFor(static_cast<float>(kavrin::AutoPanel::kGrace));
    Click(card->takeButtons[0].get());
    Step(2);
    EXPECT_FALSE(Shown(adv->eventScreen()));
}

// A timed event waits while the keypad is open and comes once it closes.
TEST_F(AutoPanelsTest, ATimedEventWaitsForTheKeypad) {
    ASSERT_TRUE(StartGame());
    adv->SetNextEvent(2);
    RunFor(29);
    Click(adv->ui.buttonCode.get());
    RunFor(5);
    EXPECT_FALSE(Shown(adv->eventScreen())) << "the event opened over the keypad";
    Click(KeypadKey("Close"));
    RunFor(0.5f);
    EXPECT_TRUE(Shown(adv->eventScreen()));
}

// The real tutorial: its first reminder falls due while the players work
// the switches of machine 1; every click is the machine's, and the reminder
// comes once the machine is closed.
class AutoPanelsOnTheTutorial : public gametest::GameTest {
protected:
    AutoPanelsOnTheTutorial() : GameTest("autopanels") {}
    void SetUp() override {
        GameTest::SetUp();
        fs::copy(gametest::SourceRoot() / "assets/content", content, fs::copy_options::recursive);
    }
};

TEST_F(AutoPanelsOnTheTutorial, AReminderDueWhileAMachineIsWorkedWaitsForIt) {
    ASSERT_NE(OpenGame("Tuto", true), nullptr);
    ASSERT_EQ(adv->hiddenObjectNumber(), 1);
    RunFor(110);
    Type(adv->ui.buttonMachine.get(), "1");
    ASSERT_NE(adv->machineHost()->OpenMachineCfg(), nullptr) << "machine 1 did not open";
    if (AlertShown()) CloseAlert();  // the machine's own help
    engine::Toggle* a = nullptr;
    for (auto* t : adv->machineHost()->GetComponentsInChildren<engine::Toggle>())
        if (t->gameObject()->name == "SwitchA") a = t;
    ASSERT_NE(a, nullptr);
    const bool start = a->isOn();
    for (int i = 0; i < 9; ++i) {  // from 110 s to 137 s, across the reminder's 120 s
        RunFor(3);
        Click(a);
        ASSERT_FALSE(AlertShown()) << "the reminder opened over the machine at click " << i;
    }
    EXPECT_NE(a->isOn(), start) << "a click was lost";
    for (auto* b : adv->machineHost()->GetComponentsInChildren<engine::Button>())
        if (b->gameObject()->name == "Quit") {
            Click(b);
            break;
        }
    Step();
    ASSERT_EQ(adv->machineHost()->OpenMachineCfg(), nullptr);
    ASSERT_TRUE(RunUntil([this] { return AlertShown(); }, 1)) << "the reminder never came";
}

}  // namespace
}  // namespace panelstest
