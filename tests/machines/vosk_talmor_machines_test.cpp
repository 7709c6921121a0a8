// Vosk's generator and Talmor's bells and journal through their real templates.
#include <gtest/gtest.h>

#include "content/AdventureCfg.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Adventure.h"
#include "machine_fixture.h"
#include "machines/MachineScreen.h"
#include "machines/MachineTalmor_92.h"
#include "machines/MachineVosk_41.h"

namespace machinetest {
namespace {

// Code 1 is what the generator ends in: its text, code_1 below, is the card message expected once
// the last switch is thrown.
const char* kVosk = R"({"ID": "Vosk", "number": 6, "maxTime": 3600, "totalTime": 3600,
  "codes": [{"number": 1, "type": "Code", "cardsToTake": "42,43"}],
  "hints": [{"number": 41}], "answers": [{"hintNumber": 41}],
  "machines": [{"number": 41}]})";

class Generator : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        StartGame("Vosk", kVosk, R"("code_1": "The lights come on.")");
        // Both tests start with the panel already open and no switch thrown.
        OpenMachine(41);
    }
    engine::Toggle* Switch(const char* n) { return Toggle(std::string("Switch") + n); }
    // Reads the group around all the switches. This is separate from the lock on a single thrown
    // switch, which the tests check on the switch itself.
    bool Locked() { return !Object("Switches")->GetComponent<engine::CanvasGroup>()->interactable; }
};

TEST_F(Generator, SwitchesInOrderStartItAndShowTheFinalCode) {
    ASSERT_TRUE(MachineOpen());
    // Drops the sounds made while opening, so the count of four toggles below covers just these
    // clicks.
    ClearHeard();
    for (const char* n : {"III", "I", "V", "II"}) {
        Click(Switch(n));
        EXPECT_TRUE(Switch(n)->isOn());
        EXPECT_FALSE(Switch(n)->interactable) << "a thrown switch stays locked on";
    }
    EXPECT_EQ(Heard("toggle"), 4);
    // The full order is III, I, V, II, IV. The fifth switch completes it and locks the whole panel
    // at once.
    Click(Switch("IV"));
    EXPECT_TRUE(Locked());
    // The machine closes about half a second after the last switch: still open at 0.4 s, gone at
    // 0.6 s.
    RunFor(0.4f);
    EXPECT_TRUE(MachineOpen());
    RunFor(0.2f);
    EXPECT_FALSE(Shown(host()->gameObject()));
    EXPECT_TRUE(CardShown());
    EXPECT_EQ(CardMessage(), "The lights come on.");
    // Showing the final code does not mark the machine itself as succeeded.
    EXPECT_FALSE(adv->cfg->GetMachine(41)->Succeeded());
}

TEST_F(Generator, ASwitchOutOfOrderResetsThePanel) {
    Click(Switch("III"));
    Click(Switch("II"));
    EXPECT_TRUE(Locked());
    // The alert also comes after a delay; 0.6 s is enough to pass it.
    RunFor(0.6f);
    ASSERT_TRUE(AlertShown());
    EXPECT_TRUE(Switch("III")->isOn()) << "the panel resets once the alert is closed";
    CloseAlert();
    for (const char* n : {"I", "II", "III", "IV", "V"}) {
        EXPECT_FALSE(Switch(n)->isOn()) << n;
        EXPECT_TRUE(Switch(n)->interactable) << n;
    }
    EXPECT_FALSE(Locked());
    // Back at step 0 the whole order is needed again, beginning with III.
    EXPECT_EQ(machine<kavrin::MachineVosk_41>()->step(), 0);
    EXPECT_EQ(adv->machineErrorCount(), 1);
}

const char* kTalmor = R"({"ID": "Talmor", "number": 3, "maxTime": 3600, "totalTime": 3600,
  "codes": [{"number": 202}, {"number": 604}, {"number": 802}],
  "hints": [{"number": 92}, {"number": 99}], "answers": [{"hintNumber": 92}],
  "machines": [{"number": 92, "message": "machine_92", "cardsToTake": "93"}, {"number": 99}]})";

const char* kTalmorTexts = R"("machine_92": "The bells ring in harmony.",
  "machine_99_step_1": "Page one.", "machine_99_step_2": "Page two.", "machine_99_step_3": "Page three.",
  "machine_99_step_4": "Page four.", "machine_99_step_5": "Page five.")";

class TalmorMachines : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        StartGame("Talmor", kTalmor, kTalmorTexts);
    }
    // Bells are numbered from 0 here but from 1 in the template, so 2 clicks "Bell3". The steps
    // after each click keep the touches in separate frames.
    void Ring(std::initializer_list<int> bells) {
        for (int b : bells) {
            Click("Bell" + std::to_string(b + 1));
            Step(2);
        }
    }
    // Opening the journal can turn it to a new page, so calling this changes the game. The order
    // and number of calls in a test matter.
    std::string Journal() {
        OpenMachine(99);
        std::string page = TextOf("Page")->text;
        Click("Quit");
        Step();
        return page;
    }
};

TEST_F(TalmorMachines, TheLastTouchesMustFormTheMelody) {
    OpenMachine(92);
    ASSERT_TRUE(MachineOpen());
    ClearHeard();
    // The melody is 2, 0, 1. These touches end in 0, 0, 1, so the doubled 0 spoils it.
    Ring({2, 0, 0, 1});
    RunFor(1.5f);
    EXPECT_FALSE(HostCardShown());
    EXPECT_FALSE(AlertShown()) << "wrong touches cost nothing";
    EXPECT_EQ(adv->machineErrorCount(), 0);

    // Each bell rings at its own pitch and glows while it sounds.
    const auto& heard = engine::AudioSystem::history();
    // Stops the test here if the count is wrong, since entries 0 and 3 are read next. They belong
    // to bell 2 and bell 1.
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_FLOAT_EQ(heard[0].pitch, 1.26f);
    EXPECT_FLOAT_EQ(heard[3].pitch, 1.12f);
    auto* glow = Object("Bell2")->transform()->Find("Glow")->gameObject()->GetComponent<engine::CanvasGroup>();
    // Index 1 is the object named "Bell2". The times below follow the clip's real length, so a
    // different sound file does not break them.
    const float length = machine<kavrin::MachineTalmor_92>()->bells[1].sound->length;
    Click("Bell2");
    RunFor(length / 2);
    EXPECT_GT(glow->alpha, 0.9f) << "brightest half-way through the sound";
    RunFor(length / 2 + 0.2f);
    EXPECT_LT(glow->alpha, 0.01f);
    EXPECT_FALSE(HostCardShown());

    Ring({2, 0});  // ... 1, 2, 0, then 1 completes 2, 0, 1
    Ring({1});
    // The bells lock on the touch that completes the melody, while the card comes about a second
    // later.
    EXPECT_TRUE(Object("Bells")->GetComponent<engine::CanvasGroup>()->interactable == false);
    RunFor(1.1f);
    EXPECT_TRUE(HostCardShown());
    EXPECT_EQ(HostCardMessage(), "The bells ring in harmony.");
    EXPECT_TRUE(adv->cfg->GetMachine(92)->Succeeded());
}

TEST_F(TalmorMachines, JournalMovesOnOnePageForEachNewMilestone) {
    EXPECT_EQ(Journal(), "Page one.");
    EXPECT_FALSE(adv->HasFlag("step_1"));
    EXPECT_EQ(adv->GetString("machine_99_last_step", ""), "");

    // Two milestones are reached before the journal is opened again, yet each opening shows one
    // page: first four, then five.
    adv->cfg->GetCode(604)->SetUsed(true);
    adv->cfg->GetCode(802)->SetUsed(true);
    EXPECT_EQ(Journal(), "Page four.");
    // Flags run one behind the pages: step_3 goes with page four, and the last step is stored as
    // "4" for page five.
    EXPECT_TRUE(adv->HasFlag("step_3"));
    EXPECT_EQ(Journal(), "Page five.");
    EXPECT_EQ(adv->currentMusicName(), "Mercure");
    EXPECT_EQ(Journal(), "Page five.") << "no new milestone: the last page again";
    EXPECT_EQ(adv->GetString("machine_99_last_step", ""), "4");

    // A milestone passed over earlier still gets its page, in order.
    adv->cfg->GetMachine(92)->SetSucceeded(true);
    EXPECT_EQ(Journal(), "Page two.");
    // The page repeated is the one shown last, not the furthest one reached: after page two it
    // stays there, although page five was read before.
    EXPECT_EQ(Journal(), "Page two.");
}

}  // namespace
}  // namespace machinetest
