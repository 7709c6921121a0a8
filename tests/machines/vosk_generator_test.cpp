// Vosk's generator through its real template.
#include <gtest/gtest.h>

#include "content/AdventureCfg.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Adventure.h"
#include "machine_fixture.h"
#include "machines/MachineScreen.h"
#include "machines/MachineVosk_41.h"
#include "vosk_data.h"

namespace machinetest {
namespace {

// Throws the breakers of machine 41 as a player would, inside a small adventure given by this
// string, and checks both outcomes. The right order, III, I, V, II, IV, closes the machine and
// shows the card of code 1; a breaker out of turn locks the panel, raises an alert and counts an
// error. The fixture opens the machine before each test, and one test compares the built panel
// with its data file.
const char* kVosk = R"({"ID": "Vosk", "number": 6, "maxTime": 3600, "totalTime": 3600,
  "codes": [{"number": 1, "type": "Code", "cardsToTake": "10"}],
  "hints": [{"number": 41}], "answers": [{"hintNumber": 41}],
  "machines": [{"number": 41}]})";

class Generator : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        StartGame("Vosk", kVosk, R"("code_1": "The lights come on.", "ui_machine_41_wrong": "Wrong order.")");
        OpenMachine(41);
    }
    engine::Toggle* Switch(const char* n) { return Toggle(std::string("Switch") + n); }
    // Reads the lock from the group around all the switches. It is separate from a switch's own
    // interactable flag: a thrown breaker is locked by itself while the others can still be
    // clicked.
    bool Locked() { return !Object("Switches")->GetComponent<engine::CanvasGroup>()->interactable; }
};

// The panel is built from the data file the start-up sheet's card is drawn
// from: the same breakers, in the same places, in the same order.
TEST_F(Generator, BuiltFromTheDataFileItsCardsAreDrawnFrom) {
    const engine::JsonDocument data = VoskMachineData("Machine_Vosk_41");
    ASSERT_TRUE(data.ok() && data.root);
    const engine::JsonNode* breakers = data.root->Find("breakers");
    auto* m = machine<kavrin::MachineVosk_41>();
    ASSERT_EQ(static_cast<int>(m->toggles.size()), breakers->Count());
    for (int i = 0; i < breakers->Count(); ++i) {
        const engine::JsonNode* b = breakers->At(i);
        const std::string label = b->Find("label")->Text();
        engine::Toggle* t = m->toggles[static_cast<size_t>(i)].get();
        EXPECT_EQ(t->gameObject()->name, "Switch" + label);
        auto* rt = dynamic_cast<engine::RectTransform*>(t->transform());
        EXPECT_FLOAT_EQ(rt->anchoredPosition.x, static_cast<float>(b->Find("x")->Number())) << label;
        EXPECT_FLOAT_EQ(rt->anchoredPosition.y, static_cast<float>(b->Find("y")->Number())) << label;
    }
    const engine::JsonNode* order = data.root->Find("sequence");
    ASSERT_EQ(static_cast<int>(m->sequence.size()), order->Count());
    for (int i = 0; i < order->Count(); ++i) EXPECT_EQ(m->sequence[static_cast<size_t>(i)], order->At(i)->Number());

    const engine::JsonDocument deck = ReadSourceJson("assets/content/GameData/Vosk/Deck/deck.json");
    // A card that is absent from the deck, or whose art names no data file, gives an empty string,
    // so either one fails this comparison instead of crashing the test.
    for (int card : {7, 41}) EXPECT_EQ(VoskArtData(VoskCard(deck, card)), "Machine_Vosk_41") << "card " << card;
}

TEST_F(Generator, BreakersInOrderStartItAndShowItsCode) {
    ASSERT_TRUE(MachineOpen());
    ClearHeard();
    for (const char* n : {"III", "I", "V", "II"}) {
        Click(Switch(n));
        EXPECT_TRUE(Switch(n)->isOn());
        EXPECT_FALSE(Switch(n)->interactable) << "a thrown breaker stays locked on";
    }
    EXPECT_EQ(Heard("toggle"), 4);
    Click(Switch("IV"));
    EXPECT_TRUE(Locked());
    // The panel closes about half a second after the last breaker: still open at 0.4 seconds, gone
    // by 0.6.
    RunFor(0.4f);
    EXPECT_TRUE(MachineOpen());
    RunFor(0.2f);
    EXPECT_FALSE(Shown(host()->gameObject()));
    EXPECT_TRUE(CardShown());
    EXPECT_EQ(CardMessage(), "The lights come on.");
    // The way out is the code's card alone; the machine is not marked as succeeded.
    EXPECT_FALSE(adv->cfg->GetMachine(41)->Succeeded());
}

TEST_F(Generator, ABreakerOutOfOrderSaysSoAndResetsThePanel) {
    Click(Switch("III"));
    Click(Switch("II"));
    EXPECT_TRUE(Locked());
    EXPECT_FALSE(Shown(Object("Verdict"))) << "the trip comes half a second later";
    RunFor(0.6f);
    ASSERT_TRUE(AlertShown());
    EXPECT_TRUE(Shown(Object("Verdict")));
    EXPECT_EQ(TextOf("Verdict")->text, "Wrong order.");
    EXPECT_TRUE(Switch("III")->isOn()) << "the panel resets once the alert is closed";
    CloseAlert();
    for (const char* n : {"I", "II", "III", "IV", "V"}) {
        EXPECT_FALSE(Switch(n)->isOn()) << n;
        EXPECT_TRUE(Switch(n)->interactable) << n;
    }
    EXPECT_FALSE(Locked());
    EXPECT_EQ(machine<kavrin::MachineVosk_41>()->step(), 0);
    EXPECT_EQ(adv->machineErrorCount(), 1);
    EXPECT_TRUE(Shown(Object("Verdict"))) << "the word stays until the next try";
    // With the step back at 0, III is the right first breaker again.
    Click(Switch("III"));
    EXPECT_FALSE(Shown(Object("Verdict")));
}

}  // namespace
}  // namespace machinetest
