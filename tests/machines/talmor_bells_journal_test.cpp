// Talmor's bells and journal through their real templates.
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

namespace machinetest {
namespace {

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
    void Ring(std::initializer_list<int> bells) {
        for (int b : bells) {
            Click("Bell" + std::to_string(b + 1));
            Step(2);
        }
    }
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
    Ring({2, 0, 0, 1});
    RunFor(1.5f);
    EXPECT_FALSE(HostCardShown());
    EXPECT_FALSE(AlertShown()) << "wrong touches cost nothing";
    EXPECT_EQ(adv->machineErrorCount(), 0);

    // Each bell rings at its own pitch and glows while it sounds.
    const auto& heard = engine::AudioSystem::history();
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_FLOAT_EQ(heard[0].pitch, 1.26f);
    EXPECT_FLOAT_EQ(heard[3].pitch, 1.12f);
    auto* glow = Object("Bell2")->transform()->Find("Glow")->gameObject()->GetComponent<engine::CanvasGroup>();
    const float length = machine<kavrin::MachineTalmor_92>()->bells[1].sound->length;
    Click("Bell2");
    RunFor(length / 2);
    EXPECT_GT(glow->alpha, 0.9f) << "brightest half-way through the sound";
    RunFor(length / 2 + 0.2f);
    EXPECT_LT(glow->alpha, 0.01f);
    EXPECT_FALSE(HostCardShown());

    Ring({2, 0});  // ... 1, 2, 0, then 1 completes 2, 0, 1
    Ring({1});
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

    adv->cfg->GetCode(604)->SetUsed(true);
    adv->cfg->GetCode(802)->SetUsed(true);
    EXPECT_EQ(Journal(), "Page four.");
    EXPECT_TRUE(adv->HasFlag("step_3"));
    EXPECT_EQ(Journal(), "Page five.");
    EXPECT_EQ(adv->currentMusicName(), "Mercure");
    EXPECT_EQ(Journal(), "Page five.") << "no new milestone: the last page again";
    EXPECT_EQ(adv->GetString("machine_99_last_step", ""), "4");

    // A milestone passed over earlier still gets its page, in order.
    adv->cfg->GetMachine(92)->SetSucceeded(true);
    EXPECT_EQ(Journal(), "Page two.");
    EXPECT_EQ(Journal(), "Page two.");
}

}  // namespace
}  // namespace machinetest
