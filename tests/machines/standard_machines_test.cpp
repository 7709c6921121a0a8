// The tutorial's switch-and-counter machine and code keypad, as the sample
// describes them in its Machines folder, registered at the start of the game
// and played on its screen (Bruvane's machines: bruvane_machines_test.cpp).
#include <gtest/gtest.h>

#include "content/AdventureCfg.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Adventure.h"
#include "machine_fixture.h"
#include "machines/MachineScreen.h"
#include "machines/MachineStandard.h"
#include "machines/MachineTuto21.h"

namespace machinetest {
namespace {

// Code 12 is the only code here, so the keypad test can use 12 as the known code and 1234 as an
// unknown one. Machine 1's solution, 27, is the text its solved screen must show.
const char* kTuto = R"({"ID": "Tuto", "number": 90, "maxTime": 1800, "totalTime": 1800,
  "codes": [{"number": 12, "type": "Code", "cardsToTake": "15,16"}],
  "machines": [{"number": 1, "solutions": "27"}, {"number": 21}]})";

class TutoMachines : public MachineTest {
protected:
    // The machine descriptions are copied before StartGame because they are registered as the game
    // starts.
    void SetUp() override {
        MachineTest::SetUp();
        CopySampleMachines("Tuto");
        StartGame("Tuto", kTuto, R"("code_12": "The door opens.")");
    }
    std::string Counter(int i) { return TextOf("Counter" + std::to_string(i))->text; }
    bool On(const char* name) { return Toggle(name)->isOn(); }
};

TEST_F(TutoMachines, SwitchesAndCountersOpenWithHelpAndSolve) {
    OpenMachine(1);
    ASSERT_TRUE(MachineOpen());
    Step();
    EXPECT_EQ(AlertMessage(), "Set every switch and counter, then press OK.");
    CloseAlert();
    EXPECT_EQ(Counter(0), "0");
    EXPECT_EQ(Counter(1), "10");
    EXPECT_FALSE(On("SwitchA"));

    // Forgets the sounds made so far, so the count below covers the two switches alone.
    ClearHeard();
    Click("SwitchA");
    Click("SwitchC");
    EXPECT_EQ(Heard("click"), 2) << "a switch touched by the players clicks";
    // Step0 adds 1 a press, so three presses take 0 to 3; Step1 adds 2, so one press takes 10 to
    // 12. With A and C on and B off, this is the accepted setting.
    for (int i = 0; i < 3; ++i) Click("Step0");
    Click("Step1");
    EXPECT_EQ(Counter(0), "3");
    EXPECT_EQ(Counter(1), "12");
    ClearHeard();
    Click("Ok");
    EXPECT_TRUE(SolutionShown());
    EXPECT_EQ(SolutionText(), "27");
    EXPECT_EQ(Heard("chime"), 1);
    EXPECT_EQ(Heard("click"), 0) << "OK makes no click of its own";
    EXPECT_TRUE(adv->cfg->GetMachine(1)->Succeeded());
    EXPECT_TRUE(On("SwitchA")) << "the controls stay as they were";
}

TEST_F(TutoMachines, WrongSettingCostsAMinuteAndClearsSilently) {
    OpenMachine(1);
    Step();
    CloseAlert();
    Click("SwitchA");
    Click("SwitchB");
    Click("Step1");
    // Read just before OK, so the difference is the 60 second penalty; the tolerance of 1 absorbs
    // any time that passes in between.
    const float before = adv->time();
    ClearHeard();
    Click("Ok");
    EXPECT_EQ(Heard("beep"), 1);
    EXPECT_EQ(AlertMessage(), "You lose one minute.");
    EXPECT_NEAR(adv->time(), before - 60, 1.0f);
    EXPECT_EQ(adv->machineErrorCount(), 1);
    // The alert is still open here: this machine resets at once, without waiting for CloseAlert.
    EXPECT_FALSE(On("SwitchA"));
    EXPECT_FALSE(On("SwitchB"));
    // A reset brings back the counter's starting value, 10, not zero.
    EXPECT_EQ(Counter(1), "10");
    EXPECT_EQ(Heard("click"), 0) << "switches reset by the machine stay silent";
    EXPECT_FALSE(SolutionShown());
}

TEST_F(TutoMachines, CountersAreWholeNumbersComparedAsText) {
    OpenMachine(1);
    Step();
    CloseAlert();
    auto* m = machine<kavrin::MachineStandard>();
    ASSERT_NE(m, nullptr);
    struct Case { const char* shown; int increment; const char* next; };
    // The rows cover a carry to two digits, a step below zero, a negative step from a negative
    // number, and text that is no number, which counts as 0, so "oops" + 2 gives 2.
    const Case cases[] = {{"9", 1, "10"}, {"0", -1, "-1"}, {"-1", -5, "-6"}, {"oops", 2, "2"}};
    for (const Case& c : cases) {
        // The label's text is the counter's state, so writing it directly makes each case
        // independent of the one before.
        m->labels[0].label->text = c.shown;
        m->labels[0].increment = c.increment;
        Click("Step0");
        EXPECT_EQ(Counter(0), c.next) << c.shown << " + " << c.increment;
    }
    // "03" is not "3": the card wants the text it shows.
    Click("SwitchA");
    Click("SwitchC");
    // Switches A and C and the 12 match the accepted setting, which leaves "03" as the only reason
    // for refusal.
    m->labels[0].label->text = "03";
    m->labels[1].label->text = "12";
    Click("Ok");
    EXPECT_TRUE(AlertShown());
    EXPECT_FALSE(SolutionShown());
}

TEST_F(TutoMachines, KeypadOpensAKnownCodeAndClosesItself) {
    OpenMachine(21);
    ASSERT_TRUE(MachineOpen());
    ClearHeard();
    Click("Ok");  // nothing typed: nothing happens
    EXPECT_FALSE(AlertShown());
    EXPECT_EQ(Heard("beep"), 0);

    // The display holds four digits, so 5 is dropped and 1234 stays.
    for (const char* k : {"Key1", "Key2", "Key3", "Key4", "Key5"}) Click(k);
    EXPECT_EQ(TextOf("Display")->text, "1234");
    EXPECT_EQ(Heard("click"), 5) << "the fifth digit is refused, with its click";

    Click("Ok");  // 1234 is no code of the adventure
    EXPECT_TRUE(AlertShown());
    EXPECT_EQ(adv->machineErrorCount(), 1);
    // The display empties while the alert is still open, so the next code starts from nothing.
    EXPECT_EQ(TextOf("Display")->text, "");
    CloseAlert();

    Click("Key1");
    Click("Key2");
    Click("Ok");
    Step();
    EXPECT_FALSE(Shown(host()->gameObject()));
    EXPECT_TRUE(CardShown());
    EXPECT_EQ(CardMessage(), "The door opens.");
    EXPECT_FALSE(adv->cfg->GetMachine(21)->Succeeded()) << "the keypad machine is never marked solved";
}

}  // namespace
}  // namespace machinetest
