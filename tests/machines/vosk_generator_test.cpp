// Vosk's generator through its real template.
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
#include "machines/MachineVosk_41.h"

namespace machinetest {
namespace {

const char* kVosk = R"({"ID": "Vosk", "number": 6, "maxTime": 3600, "totalTime": 3600,
  "codes": [{"number": 1, "type": "Code", "cardsToTake": "42,43"}],
  "hints": [{"number": 41}], "answers": [{"hintNumber": 41}],
  "machines": [{"number": 41}]})";

class Generator : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        StartGame("Vosk", kVosk, R"("code_1": "The lights come on.")");
        OpenMachine(41);
    }
    engine::Toggle* Switch(const char* n) { return Toggle(std::string("Switch") + n); }
    bool Locked() { return !Object("Switches")->GetComponent<engine::CanvasGroup>()->interactable; }
};

TEST_F(Generator, SwitchesInOrderStartItAndShowTheFinalCode) {
    ASSERT_TRUE(MachineOpen());
    ClearHeard();
    for (const char* n : {"III", "I", "V", "II"}) {
        Click(Switch(n));
        EXPECT_TRUE(Switch(n)->isOn());
        EXPECT_FALSE(Switch(n)->interactable) << "a thrown switch stays locked on";
    }
    EXPECT_EQ(Heard("toggle"), 4);
    Click(Switch("IV"));
    EXPECT_TRUE(Locked());
    RunFor(0.4f);
    EXPECT_TRUE(MachineOpen());
    RunFor(0.2f);
    EXPECT_FALSE(Shown(host()->gameObject()));
    EXPECT_TRUE(CardShown());
    EXPECT_EQ(CardMessage(), "The lights come on.");
    EXPECT_FALSE(adv->cfg->GetMachine(41)->Succeeded());
}

TEST_F(Generator, ASwitchOutOfOrderResetsThePanel) {
    Click(Switch("III"));
    Click(Switch("II"));
    EXPECT_TRUE(Locked());
    RunFor(0.6f);
    ASSERT_TRUE(AlertShown());
    EXPECT_TRUE(Switch("III")->isOn()) << "the panel resets once the alert is closed";
    CloseAlert();
    for (const char* n : {"I", "II", "III", "IV", "V"}) {
        EXPECT_FALSE(Switch(n)->isOn()) << n;
        EXPECT_TRUE(Switch(n)->interactable) << n;
    }
    EXPECT_FALSE(Locked());
    EXPECT_EQ(machine<kavrin::MachineVosk_41>()->step(), 0);
    EXPECT_EQ(adv->machineErrorCount(), 1);
}

}  // namespace
}  // namespace machinetest
