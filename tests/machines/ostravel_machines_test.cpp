// Ostravel's machines through their real templates: the sluice levers, the
// symbol door, the last gate and the miners' phonograph.
#include <gtest/gtest.h>

#include <set>

#include "content/AdventureCfg.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Adventure.h"
#include "machine_fixture.h"
#include "machines/MachineOstravel_60.h"
#include "machines/MachineOstravel_81.h"
#include "machines/MachineOstravel_99.h"
#include "machines/MachineScreen.h"

namespace machinetest {
namespace {

// The machines end in different ways: 3 has only a message and uses the host's result card, 60 and
// 81 show a solution, and 99 has neither and finishes through code 1 of type "End".
const char* kOstravel = R"({"ID": "Ostravel", "number": 2, "maxTime": 3600, "totalTime": 3600,
  "musicFilename": "ostravel_theme",
  "codes": [{"number": 1, "type": "End", "extraNumber": 4}],
  "hints": [{"number": 3}, {"number": 81}, {"number": 99, "hasMoreHint": true}, {"number": 99}],
  "answers": [{"hintNumber": 3}, {"hintNumber": 81}, {"hintNumber": 99}],
  "machines": [{"number": 3, "message": "machine_3", "cardsToTake": "40", "cardsToDiscard": "3"},
               {"number": 60, "solutions": "61"}, {"number": 81, "solutions": "85"}, {"number": 99}]})";

// "machine_3" is read on the host's result card and "code_1" on the game's own card at the end of
// the adventure.
const char* kTexts = R"("code_1": "The mine is behind you.", "machine_3": "The tunnel drains away.")";

class OstravelMachines : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        StartGame("Ostravel", kOstravel, kTexts);
    }
    // Reads the flag of the whole CanvasGroup, not of single buttons. The named object must exist
    // and carry such a group, since both are used unchecked.
    bool Locked(const std::string& group) { return !Object(group)->GetComponent<engine::CanvasGroup>()->interactable; }
    // Slots count from 0, and a slot without a digit gives an empty text.
    std::string Digit(int i) { return TextOf("Digit" + std::to_string(i))->text; }
};

TEST_F(OstravelMachines, SluiceTestsTheLeversASecondAfterEachPull) {
    OpenMachine(3);
    ASSERT_TRUE(MachineOpen());
    ClearHeard();
    Click("Lever1");
    EXPECT_EQ(Heard("click"), 1);
    // The levers lock at the pull, so the positions cannot change in the second before they are
    // tested.
    EXPECT_TRUE(Locked("Levers"));
    RunFor(0.9f);
    EXPECT_FALSE(AlertShown()) << "the test comes one second after the pull";
    RunFor(0.2f);
    ASSERT_TRUE(AlertShown());
    EXPECT_TRUE(Toggle("Lever1")->isOn()) << "levers fall back once the alert is closed";
    CloseAlert();
    EXPECT_FALSE(Toggle("Lever1")->isOn());
    EXPECT_FALSE(Locked("Levers"));

    // Lever 3 pulled alone is the right setting. The levers unlock again after the success, which
    // lets the test go on with the same machine.
    Click("Lever3");
    RunFor(1.1f);
    EXPECT_TRUE(HostCardShown());
    EXPECT_EQ(HostCardMessage(), "The tunnel drains away.");
    EXPECT_FALSE(Locked("Levers"));
    CloseHostCard();

    // Pulling a lever back starts nothing; the right one with another is wrong.
    ClearHeard();
    // Lever 3 is still pulled from the success above, so this click pushes it back; only a pull
    // makes a sound and starts the one-second test.
    Click("Lever3");
    RunFor(1.5f);
    EXPECT_EQ(Heard("click"), 0);
    EXPECT_FALSE(AlertShown());
    Click("Lever3");
    RunFor(1.1f);
    CloseHostCard();
    // Lever 3 stays pulled after the second success, so adding lever 2 tests both together, and
    // that must fail.
    Click("Lever2");
    RunFor(1.1f);
    EXPECT_TRUE(AlertShown());
}

// The machines' parts are pictures of their own: a lever drawn in both
// positions (the "on" one over the "off" one while pulled), the door's own
// carvings, and a different icon on each card-hint button.
TEST_F(OstravelMachines, PartsShowTheirOwnPicturesAndStates) {
    // A missing object, image or sprite gives "none" instead of a crash, so the name checks below
    // fail with a readable value.
    auto spriteOf = [](engine::GameObject* go) {
        auto* img = go ? go->GetComponent<engine::Image>() : nullptr;
        return img && img->sprite ? img->sprite->name : std::string("none");
    };
    OpenMachine(3);
    ASSERT_TRUE(MachineOpen());
    engine::Toggle* lever = Toggle("Lever1");
    EXPECT_NE(spriteOf(lever->targetGraphic->gameObject()).find("lever_off"), std::string::npos);
    EXPECT_NE(spriteOf(lever->graphic->gameObject()).find("lever_on"), std::string::npos);
    // The three conditions together would mean a visible "on" picture over a lever that is off.
    EXPECT_FALSE(Shown(lever->graphic->gameObject()) && lever->graphic->enabled() && !lever->isOn());
    Click("Lever1");
    EXPECT_TRUE(lever->isOn());
    EXPECT_TRUE(lever->graphic->enabled() && Shown(lever->graphic->gameObject())) << "the pulled picture shows";
    // Lever 1 alone is wrong, so its alert comes up after a second and has to be closed before the
    // quit control is used.
    RunFor(1.2f);
    if (AlertShown()) CloseAlert();
    Click("Quit");
    Step();

    OpenMachine(81);
    ASSERT_TRUE(MachineOpen());
    // Sets drop duplicates, so five names for five keys prove that no two keys share a picture.
    std::set<std::string> symbols, hints;
    for (int i = 0; i < 5; ++i) {
        const std::string s = spriteOf(Object("Key" + std::to_string(i))->transform()->Find("Icon")->gameObject());
        EXPECT_NE(s.find("symbol_"), std::string::npos) << s;
        symbols.insert(s);
    }
    EXPECT_EQ(symbols.size(), 5u);
    for (int i = 0; i < 2; ++i)
        hints.insert(spriteOf(Object("CardHint" + std::to_string(i))->transform()->Find("Icon")->gameObject()));
    EXPECT_EQ(hints.size(), 2u) << "the hint and the second hint look different";
}

TEST_F(OstravelMachines, SymbolDoorChecksAFullRowHalfASecondLater) {
    OpenMachine(81);
    ASSERT_TRUE(MachineOpen());
    for (int k : {0, 0, 0}) Click("Key" + std::to_string(k));
    // The same symbol fills several slots.
    for (int slot = 0; slot < 3; ++slot) EXPECT_TRUE(Shown(Object("Slot" + std::to_string(slot))->transform()->GetChild(0)->gameObject()));
    EXPECT_FALSE(Locked("Keys"));
    // The row has four slots. Three presses leave the keys open, and the fourth locks them and
    // starts the half-second wait before the check.
    Click("Key2");
    EXPECT_TRUE(Locked("Keys")) << "the fourth press locks the keys at once";
    RunFor(0.4f);
    EXPECT_FALSE(AlertShown());
    RunFor(0.2f);
    ASSERT_TRUE(AlertShown());
    CloseAlert();
    EXPECT_FALSE(Locked("Keys"));
    // Every slot holds one child per symbol, so an empty row means that all 4 times 5 pictures are
    // hidden.
    for (int slot = 0; slot < 4; ++slot)
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE(Shown(Object("Slot" + std::to_string(slot))->transform()->GetChild(i)->gameObject()));

    ClearHeard();
    // The right row uses symbol 1 twice, so a key must stay usable after it has been pressed once.
    for (int k : {3, 1, 4, 1}) Click("Key" + std::to_string(k));
    EXPECT_EQ(Heard("key"), 4);
    // A right row is also judged only after the half-second delay, but then the solution appears
    // and the lock is not lifted.
    RunFor(0.6f);
    EXPECT_TRUE(SolutionShown());
    EXPECT_EQ(SolutionText(), "85");
    EXPECT_EQ(Heard("chime"), 1);
    EXPECT_TRUE(Locked("Keys")) << "a solved door stays locked";
}

TEST_F(OstravelMachines, LastGateStepsThroughItsLocksToTheFinalCode) {
    OpenMachine(99);
    ASSERT_TRUE(MachineOpen());
    // Opening the gate replaces the game's theme with its own music, which the end of this test
    // expects to be still playing.
    EXPECT_EQ(adv->currentMusicName(), "Mars_2");
    EXPECT_TRUE(Shown(Object("Step1")));
    EXPECT_FALSE(Shown(Object("Step2")));

    // A wrong code costs a minute and keeps the lock.
    Click("Key2");
    Click("Key8");
    Click("Ok");
    ASSERT_TRUE(AlertShown());
    EXPECT_EQ(Digit(0), "2") << "digits clear once the alert is closed";
    CloseAlert();
    EXPECT_EQ(Digit(0), "");
    // step() counts the locks already opened, so 0 means the first is still closed and a wrong
    // code did not move on.
    EXPECT_EQ(machine<kavrin::MachineOstravel_99>()->step(), 0);

    ClearHeard();
    // The first lock opens with 2 and 7. The 9 finds both slots taken and is dropped, so the code
    // under test is still 27.
    Click("Key2");
    Click("Key7");
    Click("Key9");  // a third digit: no place, no sound
    EXPECT_EQ(Heard("key"), 2);
    Click("Ok");
    EXPECT_EQ(Heard("chime"), 1);
    EXPECT_TRUE(Locked("Controls"));
    // The next panel replaces the solved one about a second after the chime, and the controls stay
    // locked until then.
    RunFor(1.1f);
    EXPECT_FALSE(Shown(Object("Step1")));
    EXPECT_TRUE(Shown(Object("Step2")));
    EXPECT_FALSE(Locked("Controls"));

    // The second lock wants one digit, whatever the second slot holds.
    Click("Key5");
    Click("Key9");
    Click("Ok");
    RunFor(1.1f);
    EXPECT_EQ(machine<kavrin::MachineOstravel_99>()->step(), 2);

    Click("Key1");
    Click("Key3");
    Click("Ok");
    // The third code, 13, ends the game within two frames, without the one-second pause between
    // the earlier locks. The machine closes itself and the game's own card takes over.
    Step(2);
    EXPECT_FALSE(Shown(host()->gameObject()));
    EXPECT_TRUE(CardShown());
    EXPECT_EQ(CardMessage(), "The mine is behind you.");
    EXPECT_FALSE(SolutionShown());
    // The gate ends the adventure through its final code and not through a machine solution, so
    // the success flag stays unset.
    EXPECT_FALSE(adv->cfg->GetMachine(99)->Succeeded());
    EXPECT_EQ(adv->currentMusicName(), "Mars_2") << "the gate's music goes on";
}

// The same gate from the keyboard: digits, Backspace and Enter work its keys,
// Enter closes the alert of a wrong code, Escape leaves the machine.
TEST_F(OstravelMachines, KeyboardWorksTheLastGatesKeypad) {
    OpenMachine(99);
    ASSERT_TRUE(MachineOpen());
    // Digits from the main row and from the number pad must both work, so one of each is used.
    input->PressKey(engine::KeyCode::Alpha2);
    input->PressKey(engine::KeyCode::Keypad8);
    EXPECT_EQ(Digit(0), "2");
    EXPECT_EQ(Digit(1), "8");
    // Backspace takes away only the last digit. Typing 8 again restores 28, a wrong code, which
    // brings up the alert for the next check.
    input->PressKey(engine::KeyCode::Backspace);
    input->PressKey(engine::KeyCode::Alpha8);
    input->PressKey(engine::KeyCode::Return);
    ASSERT_TRUE(AlertShown()) << "a wrong code";
    input->PressKey(engine::KeyCode::Return);
    EXPECT_FALSE(AlertShown()) << "Enter closes the alert in front";
    EXPECT_TRUE(MachineOpen());
    // Closing the alert with Enter has emptied the slots, so these digits start again at slot 0.
    input->PressKey(engine::KeyCode::Alpha2);
    input->PressKey(engine::KeyCode::Alpha7);
    EXPECT_EQ(Digit(0), "2");
    EXPECT_EQ(Digit(1), "7");
    // The Enter key of the number pad must confirm a code just as Return does.
    input->PressKey(engine::KeyCode::KeypadEnter);
    RunFor(1.1f);
    EXPECT_EQ(machine<kavrin::MachineOstravel_99>()->step(), 1);
    input->PressKey(engine::KeyCode::Escape);
    EXPECT_FALSE(MachineOpen());
    EXPECT_FALSE(ChoiceShown()) << "Escape in a machine never asks to leave the game";
}

class Phonograph : public OstravelMachines {
protected:
    kavrin::MachineOstravel_60* m() { return machine<kavrin::MachineOstravel_60>(); }
    // Each step panel has a control of its own called "Next", so it is looked up below its panel;
    // the bare name would not say which one is meant.
    bool NextShown(int step) { return Shown(Object("Step" + std::to_string(step))->transform()->Find("Next")->gameObject()); }
    void ClickNext(int step) {
        Click(Object("Step" + std::to_string(step))->transform()->Find("Next")->gameObject()->GetComponent<engine::Button>());
    }
    // Expects machine 60 to be open already and takes the shortest way to the main panel. Each
    // wait ends as soon as its condition holds, so the seconds given are upper limits.
    void ThroughTheIntro() {
        ASSERT_TRUE(RunUntil([&] { return NextShown(1); }, 6));
        ClickNext(1);
        // The panel fades in, so being shown is not enough; the voices are pressed once its alpha
        // has reached 1.
        ASSERT_TRUE(RunUntil([&] { return Shown(Object("Step2")) && CanvasAlpha("Step2") >= 1; }, 3));
        for (const char* v : {"Voice1", "Voice2", "Voice3"}) Click(v);
        ASSERT_TRUE(RunUntil([&] { return NextShown(2); }, 10));
        ClickNext(2);
        ASSERT_TRUE(RunUntil([&] { return NextShown(3); }, 6));
        ClickNext(3);
        ASSERT_TRUE(RunUntil([&] { return m()->inMain(); }, 3));
        RunFor(2.1f);
    }
    float CanvasAlpha(const std::string& name) { return Object(name)->GetComponent<engine::CanvasGroup>()->alpha; }
};

TEST_F(Phonograph, IntroShowsTheWayOnOnlyOnceEveryVoiceWasHeard) {
    OpenMachine(60);
    ASSERT_TRUE(MachineOpen());
    Step();
    EXPECT_FALSE(adv->audioSource()->isPlaying()) << "the game music pauses for the phonograph";
    EXPECT_FALSE(Shown(Object("Main")));
    // The control is still hidden after 4.5 seconds and must appear within the next one, which
    // covers the fade and the reading time together.
    RunFor(4.5f);
    EXPECT_FALSE(NextShown(1)) << "the first panel is read for three seconds";
    ASSERT_TRUE(RunUntil([&] { return NextShown(1); }, 1));
    ClickNext(1);
    ASSERT_TRUE(RunUntil([&] { return Shown(Object("Step2")) && CanvasAlpha("Step2") >= 1; }, 3));

    Click("Voice1");
    Click("Voice3");
    // Ten seconds with only two voices asked show that time alone does not open the way; the
    // missing voice does.
    RunFor(10);
    EXPECT_FALSE(NextShown(2));
    Click("Voice2");
    // The list counts from 0, so entry 1 is the clip of Voice2. Taking its length from the clip
    // keeps the timing right if the recording changes.
    const float voice = m()->answers[1]->length;
    // Stops 0.2 seconds before the voice ends; the next 0.4 seconds carry the test to 0.2 seconds
    // past the end.
    RunFor(voice - 0.2f);
    EXPECT_FALSE(NextShown(2)) << "not while the last voice speaks";
    RunFor(0.4f);
    EXPECT_TRUE(NextShown(2));
}

TEST_F(Phonograph, QuittingDuringTheIntroBringsTheMusicBack) {
    OpenMachine(60);
    RunFor(2);
    ASSERT_FALSE(adv->audioSource()->isPlaying());
    // The pause belongs to the machine, so leaving before the main panel must undo it; otherwise
    // the game would go on in silence.
    Click("Quit");
    Step();
    EXPECT_FALSE(Shown(host()->gameObject()));
    EXPECT_TRUE(adv->audioSource()->isPlaying());
}

TEST_F(Phonograph, CodeOfThreeDigitsPlaysItsOwnMusic) {
    OpenMachine(60);
    ThroughTheIntro();
    ASSERT_TRUE(Shown(Object("Main")));
    EXPECT_FALSE(Shown(Object("Intro")));

    Click("Key4");
    Click("Key1");
    // A code of two digits is treated as a wrong one: it raises the alert, and closing that
    // empties the slots.
    Click("Ok");  // one digit short
    ASSERT_TRUE(AlertShown());
    CloseAlert();
    EXPECT_EQ(Digit(0), "");

    ClearHeard();
    // 4, 1 and 7 fill the three slots. The second 7 is dropped, so Ok tests 417, the right code.
    for (const char* k : {"Key4", "Key1", "Key7", "Key7"}) Click(k);
    EXPECT_EQ(Heard("key"), 3) << "a fourth digit does nothing, not even a sound";
    Click("Ok");
    EXPECT_TRUE(SolutionShown());
    EXPECT_EQ(SolutionText(), "61");
    // Success ends the silence of the phonograph with a new track, not with the theme that was
    // paused on opening.
    EXPECT_EQ(adv->currentMusicName(), "Jupiter");
    EXPECT_TRUE(adv->audioSource()->isPlaying());
}

}  // namespace
}  // namespace machinetest
